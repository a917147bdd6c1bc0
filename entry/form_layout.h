// Where vorlinde's form puts its texts over the screen image, and the
// image's file names. Every question stands at column 1 of its row; the
// result message lands two rows below the last question answered: the
// answer's line end, then one empty line. vorscreen warns about images that
// draw on these rows.
#pragma once

#include <string_view>

namespace entry {

constexpr std::string_view kDutchFormImage = "EntrFrNL.bsv";
constexpr std::string_view kEnglishFormImage = "EntrFrUK.bsv";

constexpr int kFileNameRow = 13;
constexpr int kDescriptionRow = 14;
constexpr int kMailboxRow = 15;

// The result message's row when the answer on `last_answered_row` fits on it.
constexpr int result_message_row(int last_answered_row) { return last_answered_row + 2; }

}  // namespace entry
