// The checks of a screen image: header fields, data length against file
// length, where the data land on the screen, and text where the programs
// print over it.
#include "tools/vorscreen/image_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tools/vorscreen/image_file.h"
#include "tools/vorscreen/printed_rows.h"

namespace vorscreen {

namespace {

std::string hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
  return buffer;
}

// "row 3, column 7" for the cell that holds byte `position` of the screen.
std::string cell_at(std::size_t position) {
  std::size_t cell = position / 2;
  return "row " + std::to_string(cell / kColumns + 1) + ", column " + std::to_string(cell % kColumns + 1);
}

std::string describe_offset(std::uint16_t offset) {
  if (offset >= terminal::kCellBytes) return "past the end of the screen's " + std::to_string(terminal::kCellBytes) + " bytes";
  return (offset % 2 == 0 ? "" : "the colour byte of ") + cell_at(offset);
}

// Which cells the bytes [start, end) of the screen reach.
std::string describe_range(std::size_t start, std::size_t end) {
  constexpr std::size_t kRowBytes = kColumns * 2;
  if (start == 0 && end == static_cast<std::size_t>(terminal::kCellBytes)) return "rows 1 to 25, the whole screen";
  if (start % kRowBytes == 0 && end % kRowBytes == 0) {
    std::size_t first = start / kRowBytes + 1;
    std::size_t last = end / kRowBytes;
    return first == last ? "row " + std::to_string(first) : "rows " + std::to_string(first) + " to " + std::to_string(last);
  }
  std::size_t cells = (end - 1) / 2 - start / 2 + 1;
  return cell_at(start) + " to " + cell_at(end - 1) + " (" + std::to_string(cells) + (cells == 1 ? " cell)" : " cells)");
}

// The lines of the report between the header fields and the outcome.
struct Findings {
  std::string text;
  bool warned = false;
  void error(const std::string& line) { text += "  error: " + line + "\n"; }
  void warning(const std::string& line) { text += "  warning: " + line + "\n", warned = true; }
  void note(const std::string& line) { text += "  note: " + line + "\n"; }
};

// Text the image puts where the programs print: their texts overwrite it or
// run into it.
void check_printed_rows(std::string_view name, std::string_view file, Findings& findings) {
  std::string file_name = std::filesystem::path(std::string(name)).filename().native();
  std::vector<PrintedRow> rows = rows_printed_over(file_name);
  if (rows.empty()) {
    findings.note("the programs load no image of this name (" + program_image_names() +
                  "), so the rows they print on are not checked");
    return;
  }
  Screen shown = place_image(file, blank_screen()).screen;
  for (const PrintedRow& printed : rows) {
    std::optional<TextRun> text = text_on_row(shown, printed.row);
    if (!text) continue;
    std::string columns = text->first_column == text->last_column
                              ? "column " + std::to_string(text->first_column)
                              : "columns " + std::to_string(text->first_column) + " to " + std::to_string(text->last_column);
    findings.warning("row " + std::to_string(printed.row) + " has text in " + columns + ", where " + printed.purpose);
  }
}

}  // namespace

CheckReport check_image(std::string_view name, std::string_view file) {
  CheckReport report;
  std::string& out = report.text;
  std::string size = std::to_string(file.size()) + (file.size() == 1 ? " byte" : " bytes");
  std::optional<console::ScreenImageData> image = console::screen_image_data(file);
  if (!image) {
    out += std::string(name) + ": " + size + ", too short for the " + std::to_string(console::kScreenImageHeaderSize) +
           "-byte header of a screen image\n";
    out += "  error: the programs stop with the run-time error \"Bad file mode\" and show nothing of it\n";
    return report;
  }

  const console::ScreenImageHeader& header = image->header;
  out += std::string(name) + ": screen image of " + size + "\n";
  out += "  identification byte: " + hex(header.identification, 2);
  if (header.identification != console::kScreenImageIdentification) out += " (not 0xFD; the programs do not look at it)";
  out += "\n  segment: " + hex(header.segment, 4);
  out += header.segment == console::kTextScreenSegment
             ? " (the colour text screen)\n"
             : " (not the colour text screen, 0xB800; the programs put the data on the text screen at the offset all the same)\n";
  out += "  offset: " + std::to_string(header.offset) + " (" + describe_offset(header.offset) + ")\n";
  out += "  data length: " + std::to_string(header.length) + " bytes\n";

  std::size_t after_header = file.size() - console::kScreenImageHeaderSize;
  std::size_t available = image->data.size();
  report.loads = image->complete;
  std::size_t start = header.offset;
  std::size_t end = std::min<std::size_t>(start + available, terminal::kCellBytes);

  Findings findings;
  if (!report.loads) {
    findings.error("the header announces " + std::to_string(header.length) + " data bytes, but only " +
                   std::to_string(after_header) + " follow it");
  }
  if (start + header.length > static_cast<std::size_t>(terminal::kCellBytes) && start < static_cast<std::size_t>(terminal::kCellBytes)) {
    findings.warning("the data run to byte " + std::to_string(start + header.length) + ", past the screen's " +
                     std::to_string(terminal::kCellBytes) + "; the programs do not show the last " +
                     std::to_string(start + header.length - terminal::kCellBytes));
  }
  if (header.offset % 2 != 0 && header.length > 0) {
    findings.warning("the offset is odd, so every character byte lands in a colour place and every colour byte"
                     " in a character place");
  } else if (header.length % 2 != 0 && end > start) {
    findings.note("the data length is odd: the last cell gets its character and keeps the colour it had");
  }
  if (after_header > header.length) {
    std::size_t extra = after_header - header.length;
    findings.note(std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                  " the data; the programs ignore them");
  }
  if (report.loads) check_printed_rows(name, file, findings);
  report.warned = report.loads && findings.warned;
  out += findings.text;

  std::string shown;
  bool whole_screen = start == 0 && end == static_cast<std::size_t>(terminal::kCellBytes);
  if (header.length == 0) {
    shown = "nothing: with a data length of 0 the screen stays as it was";
  } else if (start >= static_cast<std::size_t>(terminal::kCellBytes)) {
    shown = "nothing: the data start past the end of the screen";
  } else if (end == start) {
    shown = "nothing";
  } else {
    shown = describe_range(start, end);
  }
  out += "  the programs show: " + shown;
  out += report.loads ? "\n" : ", and then stop with the run-time error \"Bad file mode\"\n";
  if (!whole_screen && end > start) out += "  the rest of the screen keeps what it showed before\n";
  out += report.loads ? "  result: the programs load this image\n" : "  result: the programs cannot load this image\n";
  return report;
}

}  // namespace vorscreen
