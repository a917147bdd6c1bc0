// The rows vorlinde and vorlesk print on over each screen image they load,
// from the programs' own layout, and the text an image puts there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

struct PrintedRow {
  int row;
  std::string purpose;  // "vorlinde asks for the file name"
};

// For the image file named `file_name` (the last part of a path; case does
// not matter, as in DOS names): the rows, top to bottom. Empty for a name
// the programs do not load.
std::vector<PrintedRow> rows_printed_over(std::string_view file_name);

// The file names the programs load, for the messages.
std::string program_image_names();

// A run of cells in one row that show a glyph (not a blank).
struct TextRun {
  int row;
  int first_column;
  int last_column;
};
// Where `screen` shows text on `row`, from its first to its last glyph;
// none when the row is blank.
std::optional<TextRun> text_on_row(const Screen& screen, int row);

}  // namespace vorscreen
