// Turning terminal cells back into CP437 bytes and PC attributes.
#include "bench/screen_grid.h"

#include <algorithm>
#include <sstream>

#include "terminal/cp437.h"
#include "terminal/pc_colours.h"

namespace bench {

namespace {

// A cell as the terminal shows it; colour -1 when the terminal's default.
void put_cell(terminal::Frame& grid, int row, int column, char32_t character, int foreground, int background,
              bool blink) {
  std::optional<std::uint8_t> byte = terminal::cp437_from_unicode(character);
  int index = terminal::Frame::index(row, column);
  grid.cells[static_cast<std::size_t>(index)] = byte ? *byte : '?';
  // The terminal's default colours stand for light grey on black.
  int fg = foreground < 0 ? 7 : foreground;
  int bg = background < 0 ? 0 : background & 7;
  grid.cells[static_cast<std::size_t>(index + 1)] = terminal::make_attribute(fg, bg, blink);
}

bool blank(std::uint8_t character) { return character == ' ' || character == 0; }

// The cells and cursor of a terminal harness or of a bare screen.
template <typename Screen>
terminal::Frame frame_of(const Screen& screen) {
  terminal::Frame grid;
  for (int row = 1; row <= terminal::kRows; ++row) {
    for (int column = 1; column <= terminal::kColumns; ++column) {
      e2e::ScreenCell cell = screen.cell(row, column);
      put_cell(grid, row, column, cell.character, cell.foreground, cell.background, cell.blink);
    }
  }
  e2e::CursorState cursor = screen.cursor();
  grid.cursor_row = cursor.row;
  grid.cursor_column = cursor.column;
  grid.cursor_visible = cursor.visible;
  return grid;
}

}  // namespace

terminal::Frame grid_of(const e2e::TerminalHarness& terminal) { return frame_of(terminal); }

struct ReplayScreen::State {
  explicit State(bool bbs_client)
      : cp437(bbs_client),
        screen(e2e::ScreenOptions{{}, bbs_client ? e2e::ScreenEncoding::Cp437 : e2e::ScreenEncoding::Utf8, bbs_client}) {}
  bool cp437;
  e2e::VtermScreen screen;
};

ReplayScreen::ReplayScreen(bool cp437) : state_(std::make_unique<State>(cp437)) {}

ReplayScreen::~ReplayScreen() = default;

void ReplayScreen::feed(std::string_view bytes) {
  e2e::VtermScreen& screen = state_->screen;
  if (!state_->cp437) {
    screen.feed(bytes);
    return;
  }
  // A BBS client wraps as soon as the last column is written (terminfo's
  // am without xenl, as the ansi entry says), where libvterm waits for the
  // next character: each glyph goes in on its own and a wrap is made then.
  // REP is spelled out as its glyphs, so that it wraps the same way.
  std::string last_glyph = " ";
  auto put_glyph = [&](const std::string& glyph) {
    bool in_last_column = screen.cursor().column == terminal::kColumns;
    screen.feed(glyph);
    if (in_last_column) screen.feed("\r\n");
    last_glyph = glyph;
  };
  for (std::size_t at = 0; at < bytes.size();) {
    auto code = static_cast<std::uint8_t>(bytes[at]);
    if (code == 0x1b) {
      std::size_t end = at + 1;
      if (end < bytes.size() && bytes[end] == '[') {
        ++end;
        while (end < bytes.size() && (static_cast<std::uint8_t>(bytes[end]) < 0x40 || bytes[end] > 0x7e)) ++end;
      }
      end = std::min(end + 1, bytes.size());
      std::string_view sequence = bytes.substr(at, end - at);
      if (sequence.size() >= 3 && sequence[1] == '[' && sequence.back() == 'b') {
        std::string count(sequence.substr(2, sequence.size() - 3));
        for (int n = count.empty() ? 1 : std::stoi(count); n > 0; --n) put_glyph(last_glyph);
      } else {
        screen.feed(sequence);
      }
      at = end;
    } else if (code < 32 || code == 127) {
      screen.feed(bytes.substr(at, 1));
      ++at;
    } else {
      put_glyph(std::string(1, bytes[at]));  // the screen turns it into its CP437 glyph
      ++at;
    }
  }
}

terminal::Frame ReplayScreen::grid() const { return frame_of(state_->screen); }

std::string grid_differences(const terminal::Frame& shown, const terminal::Frame& wanted) {
  std::ostringstream out;
  int count = 0;
  for (int row = 1; row <= terminal::kRows; ++row) {
    for (int column = 1; column <= terminal::kColumns; ++column) {
      std::uint8_t a = shown.character(row, column);
      std::uint8_t b = wanted.character(row, column);
      bool same = blank(a) && blank(b) ? terminal::attribute_background(shown.attribute(row, column)) ==
                                               terminal::attribute_background(wanted.attribute(row, column))
                                       : a == b && shown.attribute(row, column) == wanted.attribute(row, column);
      if (!same && count++ < 5) {
        out << "row " << row << " column " << column << ": shows " << int{a} << "/" << int{shown.attribute(row, column)}
            << ", wanted " << int{b} << "/" << int{wanted.attribute(row, column)} << "; ";
      }
    }
  }
  if (count > 5) out << count << " cells differ; ";
  if (shown.cursor_visible != wanted.cursor_visible) out << "cursor visibility differs; ";
  if ((shown.cursor_visible || wanted.cursor_visible) &&
      (shown.cursor_row != wanted.cursor_row || shown.cursor_column != wanted.cursor_column)) {
    out << "cursor at " << shown.cursor_row << "," << shown.cursor_column << ", wanted " << wanted.cursor_row << ","
        << wanted.cursor_column << "; ";
  }
  return out.str();
}

}  // namespace bench
