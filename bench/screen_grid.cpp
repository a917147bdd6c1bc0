// Turning terminal cells back into CP437 bytes and PC attributes.
#include "bench/screen_grid.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <stdexcept>

#include "host/cp437.h"
#include "host/pc_colours.h"

namespace bench {

namespace {

// A cell as the terminal shows it; colour -1 when the terminal's default.
void put_cell(host::Frame& grid, int row, int column, char32_t character, int foreground, int background,
              bool blink) {
  std::optional<std::uint8_t> byte = host::cp437_from_unicode(character);
  int index = host::Frame::index(row, column);
  grid.cells[static_cast<std::size_t>(index)] = byte ? *byte : '?';
  // The terminal's default colours stand for light grey on black.
  int fg = foreground < 0 ? 7 : foreground;
  int bg = background < 0 ? 0 : background & 7;
  grid.cells[static_cast<std::size_t>(index + 1)] = host::make_attribute(fg, bg, blink);
}

int pc_colour(const VTermColor& colour, bool is_default) {
  if (is_default || !VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return -1;
  return host::pc_from_ansi(colour.indexed.idx);
}

bool blank(std::uint8_t character) { return character == ' ' || character == 0; }

}  // namespace

host::Frame grid_of(const e2e::TerminalHarness& terminal) {
  host::Frame grid;
  for (int row = 1; row <= host::kRows; ++row) {
    for (int column = 1; column <= host::kColumns; ++column) {
      e2e::ScreenCell cell = terminal.cell(row, column);
      put_cell(grid, row, column, cell.character, cell.foreground, cell.background, cell.blink);
    }
  }
  e2e::CursorState cursor = terminal.cursor();
  grid.cursor_row = cursor.row;
  grid.cursor_column = cursor.column;
  grid.cursor_visible = cursor.visible;
  return grid;
}

struct ReplayScreen::State {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};
  bool cursor_visible = true;
  bool cp437 = false;

  static int on_termprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<State*>(user)->cursor_visible = value->boolean != 0;
    return 1;
  }
};

ReplayScreen::ReplayScreen(bool cp437) : state_(std::make_unique<State>()) {
  state_->cp437 = cp437;
  state_->vt = vterm_new(host::kRows, host::kColumns);
  if (state_->vt == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(state_->vt, 1);
  state_->screen = vterm_obtain_screen(state_->vt);
  state_->callbacks.settermprop = &State::on_termprop;
  vterm_screen_set_callbacks(state_->screen, &state_->callbacks, state_.get());
  vterm_screen_reset(state_->screen, 1);
}

ReplayScreen::~ReplayScreen() { vterm_free(state_->vt); }

void ReplayScreen::feed(std::string_view bytes) {
  if (!state_->cp437) {
    vterm_input_write(state_->vt, bytes.data(), bytes.size());
    return;
  }
  // A BBS client wraps as soon as the last column is written (terminfo's
  // am without xenl, as the ansi entry says), where libvterm waits for the
  // next character: each glyph goes in on its own and a wrap is made then.
  // REP is spelled out as its glyphs, so that it wraps the same way.
  VTermState* state = vterm_obtain_state(state_->vt);
  std::string last_glyph = " ";
  auto put_glyph = [&](const std::string& glyph) {
    VTermPos before{};
    vterm_state_get_cursorpos(state, &before);
    vterm_input_write(state_->vt, glyph.data(), glyph.size());
    if (before.col == host::kColumns - 1) vterm_input_write(state_->vt, "\r\n", 2);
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
        vterm_input_write(state_->vt, sequence.data(), sequence.size());
      }
      at = end;
    } else if (code < 32 || code == 127) {
      vterm_input_write(state_->vt, bytes.data() + at, 1);
      ++at;
    } else {
      put_glyph(code >= 128 ? std::string(host::cp437_utf8(code)) : std::string(1, bytes[at]));
      ++at;
    }
  }
}

host::Frame ReplayScreen::grid() const {
  host::Frame grid;
  for (int row = 1; row <= host::kRows; ++row) {
    for (int column = 1; column <= host::kColumns; ++column) {
      VTermScreenCell shown{};
      vterm_screen_get_cell(state_->screen, VTermPos{row - 1, column - 1}, &shown);
      std::uint32_t character = shown.chars[0];
      int foreground = pc_colour(shown.fg, VTERM_COLOR_IS_DEFAULT_FG(&shown.fg));
      int background = pc_colour(shown.bg, VTERM_COLOR_IS_DEFAULT_BG(&shown.bg));
      if (state_->cp437 && shown.attrs.bold != 0 && foreground >= 0 && foreground < 8) foreground |= 8;
      if (shown.attrs.reverse != 0) std::swap(foreground, background);
      put_cell(grid, row, column, character == 0 || character == 0xFFFFFFFFu ? U' ' : static_cast<char32_t>(character),
               foreground, background, shown.attrs.blink != 0);
    }
  }
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(state_->vt), &position);
  grid.cursor_row = position.row + 1;
  grid.cursor_column = position.col + 1;
  grid.cursor_visible = state_->cursor_visible;
  return grid;
}

std::string grid_differences(const host::Frame& shown, const host::Frame& wanted) {
  std::ostringstream out;
  int count = 0;
  for (int row = 1; row <= host::kRows; ++row) {
    for (int column = 1; column <= host::kColumns; ++column) {
      std::uint8_t a = shown.character(row, column);
      std::uint8_t b = wanted.character(row, column);
      bool same = blank(a) && blank(b) ? host::attribute_background(shown.attribute(row, column)) ==
                                               host::attribute_background(wanted.attribute(row, column))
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
