// libvterm behind VtermScreen.
#include "tests/support/vterm_screen.h"

#include <vterm.h>

#include <stdexcept>
#include <utility>

#include "terminal/cp437.h"
#include "terminal/pc_colours.h"

namespace e2e {

namespace {

// Runs a libvterm terminal in memory and reads its cells and cursor back in PC terms. Bytes given
// to feed are first turned into UTF-8 if the screen is CP437, then parsed by libvterm, which
// changes its own cell grid and calls back into Terminal for cursor properties, bells and answers.
// Cells and the cursor position are read from libvterm on demand, while the rest comes from what
// the callbacks stored. The row and text readers are all built on cell(), so they share its
// treatment of blanks.
int pc_colour(const VTermColor& colour, bool is_default) {
  if (is_default || !VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return kNoPcColour;
  return terminal::pc_from_ansi(colour.indexed.idx);
}

// What libvterm is given: on a CP437 screen the bytes from 128 up become
// their glyphs, so that libvterm never takes them for C1 controls or UTF-8.
std::string terminal_input(std::string_view bytes, ScreenEncoding encoding) {
  if (encoding == ScreenEncoding::Utf8) return std::string(bytes);
  std::string converted;
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    // Bytes below 128 pass unchanged, so escape sequences still work on a CP437 screen.
    if (code < 128) {
      converted += byte;
    } else {
      converted += terminal::cp437_utf8(code);
    }
  }
  return converted;
}

}  // namespace

// Owns the libvterm instance and receives its callbacks. libvterm holds pointers to this object
// and to its callbacks member, so it must stay at one address: it is not copyable and lives behind
// a unique_ptr.
struct VtermScreen::Terminal {
  explicit Terminal(TerminalSize size) : vt(vterm_new(size.rows, size.columns)) {
    if (vt == nullptr) throw std::runtime_error("vterm_new failed");
    // UTF-8 is on for both encodings, because terminal_input has already converted CP437 bytes.
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    callbacks.settermprop = &Terminal::on_termprop;
    callbacks.bell = &Terminal::on_bell;
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_output_set_callback(vt, &Terminal::on_answer, this);
    // The reset comes after the callbacks are set, so that cursor properties it announces are
    // recorded too.
    vterm_screen_reset(screen, 1);
  }
  ~Terminal() { vterm_free(vt); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  static int on_termprop(VTermProp prop, VTermValue* value, void* user) {
    auto& self = *static_cast<Terminal*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self.cursor_visible = value->boolean != 0; break;
      case VTERM_PROP_CURSORBLINK: self.cursor_blinking = value->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE: self.cursor_shape = value->number; break;
      default: break;
    }
    // Returning 1 accepts the change, also for properties not tracked here; libvterm does not
    // store a property whose callback returns 0.
    return 1;
  }
  static int on_bell(void* user) {
    ++static_cast<Terminal*>(user)->bells;
    return 1;
  }
  static void on_answer(const char* bytes, std::size_t length, void* user) {
    static_cast<Terminal*>(user)->answers.append(bytes, length);
  }

  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};
  bool cursor_visible = true;
  bool cursor_blinking = true;
  int cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;
  int bells = 0;
  std::string answers;
};

VtermScreen::VtermScreen(ScreenOptions options)
    : options_(options), terminal_(std::make_unique<Terminal>(options.size)) {}

VtermScreen::~VtermScreen() = default;

void VtermScreen::feed(std::string_view bytes) {
  std::string input = terminal_input(bytes, options_.encoding);
  vterm_input_write(terminal_->vt, input.data(), input.size());
}

void VtermScreen::resize(TerminalSize size) {
  vterm_set_size(terminal_->vt, size.rows, size.columns);
  // The row readers loop over this size, so it must follow libvterm's own.
  options_.size = size;
}

ScreenCell VtermScreen::cell(int row, int column) const {
  VTermScreenCell shown{};
  // libvterm counts from 0: row 1, column 80 is position 0, 79.
  vterm_screen_get_cell(terminal_->screen, VTermPos{row - 1, column - 1}, &shown);
  ScreenCell cell;
  std::uint32_t character = shown.chars[0];
  // 0 marks an empty cell and 0xFFFFFFFF the right half of a double-width character. Both read as
  // a blank, so a row yields one character per column.
  cell.character = (character == 0 || character == 0xFFFFFFFFu) ? U' ' : static_cast<char32_t>(character);
  cell.default_foreground = VTERM_COLOR_IS_DEFAULT_FG(&shown.fg);
  cell.default_background = VTERM_COLOR_IS_DEFAULT_BG(&shown.bg);
  cell.foreground = pc_colour(shown.fg, cell.default_foreground);
  cell.background = pc_colour(shown.bg, cell.default_background);
  cell.bold = shown.attrs.bold != 0;
  cell.blink = shown.attrs.blink != 0;
  if (options_.bold_is_bright && cell.bold && cell.foreground >= 0) cell.foreground |= terminal::kBrightColours;
  // Done after the bold step, so a foreground that bold made bright becomes a bright background.
  // The default flags move with their colours.
  if (shown.attrs.reverse != 0) {
    std::swap(cell.foreground, cell.background);
    std::swap(cell.default_foreground, cell.default_background);
  }
  return cell;
}

CursorState VtermScreen::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_->vt), &position);
  CursorState state;
  state.row = position.row + 1;
  state.column = position.col + 1;
  state.visible = terminal_->cursor_visible;
  state.blinking = terminal_->cursor_blinking;
  switch (terminal_->cursor_shape) {
    case VTERM_PROP_CURSORSHAPE_UNDERLINE: state.shape = CursorShape::Underline; break;
    case VTERM_PROP_CURSORSHAPE_BAR_LEFT: state.shape = CursorShape::BarLeft; break;
    default: state.shape = CursorShape::Block; break;
  }
  return state;
}

int VtermScreen::bell_count() const { return terminal_->bells; }

// Leaves the store empty, so each answer is handed out once.
std::string VtermScreen::take_answers() { return std::exchange(terminal_->answers, {}); }

std::string VtermScreen::row_utf8(int row) const {
  std::string text;
  for (int column = 1; column <= options_.size.columns; ++column) append_utf8(text, cell(row, column).character);
  return text;
}

// Gives exactly one byte per column, so column n is at index n - 1; in row_utf8 a glyph may take
// several bytes.
std::string VtermScreen::row_cp437(int row) const {
  std::string text;
  for (int column = 1; column <= options_.size.columns; ++column) {
    auto code = terminal::cp437_from_unicode(cell(row, column).character);
    text += code ? static_cast<char>(*code) : '?';
  }
  return text;
}

std::string VtermScreen::text() const {
  std::string text;
  for (int row = 1; row <= options_.size.rows; ++row) {
    text += trim_right(row_utf8(row));
    text += '\n';
  }
  return text;
}

// The leading byte carries the top bits and each later byte six more: U+2500 becomes E2 94 80.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Cuts only spaces; a row of nothing but blanks gives an empty string.
std::string trim_right(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

}  // namespace e2e
