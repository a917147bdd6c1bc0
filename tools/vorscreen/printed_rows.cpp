// The rows come from the programs' layout headers; only the words are ours.
#include "tools/vorscreen/printed_rows.h"

#include <algorithm>

#include "console/text_screen.h"
#include "entry/form_layout.h"
#include "terminal/ascii_case.h"
#include "listing/list_layout.h"
#include "tools/vorscreen/program_images.h"

namespace vorscreen {

namespace {

std::vector<PrintedRow> form_rows() {
  std::vector<PrintedRow> rows = {
      {entry::kFileNameRow, "vorlinde asks for the file name"},
      {entry::kDescriptionRow, "vorlinde asks for the description"},
      {entry::kMailboxRow, "vorlinde asks for the mailbox name"},
      {entry::result_message_row(entry::kFileNameRow), "vorlinde says no request was placed when no file name is given"},
      {entry::result_message_row(entry::kMailboxRow), "vorlinde says whether the request was placed"},
  };
  // One line a row: purposes that share a row are joined.
  std::stable_sort(rows.begin(), rows.end(), [](const PrintedRow& a, const PrintedRow& b) { return a.row < b.row; });
  std::vector<PrintedRow> joined;
  for (const PrintedRow& row : rows) {
    if (!joined.empty() && joined.back().row == row.row) {
      joined.back().purpose += ", and " + row.purpose.substr(row.purpose.find(' ') + 1);
    } else {
      joined.push_back(row);
    }
  }
  return joined;
}

std::vector<PrintedRow> list_rows() {
  std::vector<PrintedRow> rows;
  for (int row = listing::kListRow; row <= console::kWindowBottom; ++row) {
    rows.push_back({row, "vorlesk lists the requests and asks for Enter"});
  }
  return rows;
}

// Bytes the PC shows as an empty cell.
bool is_blank(std::uint8_t character) { return character == ' ' || character == 0x00 || character == 0xFF; }

}  // namespace

std::vector<PrintedRow> rows_printed_over(std::string_view file_name) {
  if (terminal::equal_ignoring_case(file_name, entry::kDutchFormImage) ||
      terminal::equal_ignoring_case(file_name, entry::kEnglishFormImage)) {
    return form_rows();
  }
  if (terminal::equal_ignoring_case(file_name, listing::kHeaderImage)) return list_rows();
  return {};
}

std::string program_image_names() {
  std::string names;
  for (std::string_view name : kProgramImages) names += std::string(names.empty() ? "" : ", ") + std::string(name);
  return names;
}

std::optional<TextRun> text_on_row(const Screen& screen, int row) {
  std::optional<TextRun> run;
  for (int column = 1; column <= kColumns; ++column) {
    if (is_blank(screen.character(row, column))) continue;
    if (!run) run = TextRun{row, column, column};
    run->last_column = column;
  }
  return run;
}

}  // namespace vorscreen
