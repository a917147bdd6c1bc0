// The ANSI art interpreter. Wrapping at column 80 is deferred until the next
// character or cursor-forward, as on a terminal, so that art with full
// 80-column lines reads the same with or without CR LF after them. Rows
// below 25 are counted but not kept: the canvas is never bigger than a
// screen.
#include "tools/vorscreen/ansi_art.h"

#include <algorithm>
#include <array>
#include <vector>

#include "terminal/pc_colours.h"

namespace vorscreen {

namespace {

constexpr char kEscape = 0x1B;
constexpr int kLargestParameter = 9999;  // larger numbers mean "as far as it goes"
constexpr int kTabWidth = 8;

using terminal::kSgrBackground;
using terminal::kSgrBrightBackground;
using terminal::kSgrBrightForeground;
using terminal::kSgrForeground;
using terminal::pc_from_ansi;

struct Parameters {
  std::vector<int> values;  // an empty field is -1
  int get(std::size_t i, int fallback) const { return i < values.size() && values[i] >= 0 ? values[i] : fallback; }
  // For cursor moves and positions, where 0 counts as 1.
  int count(std::size_t i) const { return std::max(1, get(i, 1)); }
};

// The colours and modes that SGR sets.
struct Rendition {
  int foreground = 7;  // 0 to 15
  int background = 0;  // 0 to 7
  bool bold = false;
  bool blink = false;
  bool bright_background = false;
  bool reverse = false;
};

struct SgrRule {
  int first;
  int last;
  void (*apply)(Rendition&, int code);
};

constexpr SgrRule kSgrRules[] = {
    {0, 0, [](Rendition& r, int) { r = Rendition{}; }},
    {1, 1, [](Rendition& r, int) { r.bold = true; }},
    {2, 2, [](Rendition& r, int) { r.bold = false; }},
    {22, 22, [](Rendition& r, int) { r.bold = false; }},
    {5, 6, [](Rendition& r, int) { r.blink = true; }},
    {25, 25, [](Rendition& r, int) { r.blink = false; }},
    {7, 7, [](Rendition& r, int) { r.reverse = true; }},
    {27, 27, [](Rendition& r, int) { r.reverse = false; }},
    {kSgrForeground, kSgrForeground + 7, [](Rendition& r, int code) { r.foreground = pc_from_ansi(code - kSgrForeground); }},
    {39, 39, [](Rendition& r, int) { r.foreground = 7; }},
    {kSgrBackground, kSgrBackground + 7,
     [](Rendition& r, int code) { r.background = pc_from_ansi(code - kSgrBackground), r.bright_background = false; }},
    {49, 49, [](Rendition& r, int) { r.background = 0, r.bright_background = false; }},
    {kSgrBrightForeground, kSgrBrightForeground + 7,
     [](Rendition& r, int code) { r.foreground = pc_from_ansi(code - kSgrBrightForeground) | terminal::kBrightColours; }},
    {kSgrBrightBackground, kSgrBrightBackground + 7,
     [](Rendition& r, int code) { r.background = pc_from_ansi(code - kSgrBrightBackground), r.bright_background = true; }},
};

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM): a string follows, up
// to its terminator, none of which is art.
constexpr bool is_control_string_opener(char c) { return c == ']' || c == 'P' || c == '_' || c == '^'; }

class Canvas {
 public:
  explicit Canvas(const AnsiOptions& options) : options_(options) { art_.screen = blank_screen(); }

  AnsiArt run(std::string_view art);

 private:
  using Handler = void (Canvas::*)(const Parameters&);
  struct Final {
    char letter;
    Handler handler;
  };

  void draw(std::uint8_t byte);
  void control(std::uint8_t byte);
  std::size_t control_sequence(std::string_view art, std::size_t at);
  static std::size_t control_string_end(std::string_view art, std::size_t at);
  void put(int row, int column, std::uint8_t character);
  void erase(int row, int from, int to);
  bool bright_background() const;
  std::uint8_t attribute() const;

  void cursor_up(const Parameters& p) { row_ = std::max(1, row_ - p.count(0)), pending_wrap_ = false; }
  void cursor_down(const Parameters& p) { row_ = std::min(kLargestParameter, row_ + p.count(0)), pending_wrap_ = false; }
  // Art made for DOS, which wraps as soon as column 80 is written, means the
  // next row by a move after a full row: the pending wrap is taken first.
  void cursor_forward(const Parameters& p) {
    if (pending_wrap_) control('\n');
    column_ = std::min(kColumns, column_ + p.count(0));
  }
  void cursor_back(const Parameters& p) { column_ = std::max(1, column_ - p.count(0)), pending_wrap_ = false; }
  void cursor_position(const Parameters& p) {
    row_ = std::min(kLargestParameter, p.count(0));
    column_ = std::min(kColumns, p.count(1));
    pending_wrap_ = false;
  }
  void save_cursor(const Parameters&) { saved_ = {row_, column_}; }
  void restore_cursor(const Parameters&) { row_ = saved_[0], column_ = saved_[1], pending_wrap_ = false; }
  void erase_display(const Parameters& p);
  void erase_line(const Parameters& p);
  void select_graphic_rendition(const Parameters& p);

  static constexpr std::array<Final, 11> kFinals = {{
      {'A', &Canvas::cursor_up},
      {'B', &Canvas::cursor_down},
      {'C', &Canvas::cursor_forward},
      {'D', &Canvas::cursor_back},
      {'H', &Canvas::cursor_position},
      {'f', &Canvas::cursor_position},
      {'s', &Canvas::save_cursor},
      {'u', &Canvas::restore_cursor},
      {'J', &Canvas::erase_display},
      {'K', &Canvas::erase_line},
      {'m', &Canvas::select_graphic_rendition},
  }};

  AnsiOptions options_;
  AnsiArt art_;
  int row_ = 1;
  int column_ = 1;
  bool pending_wrap_ = false;  // the last character went into column 80
  std::array<int, 2> saved_ = {1, 1};
  Rendition rendition_;
};

AnsiArt Canvas::run(std::string_view art) {
  for (std::size_t at = 0; at < art.size();) {
    auto byte = static_cast<std::uint8_t>(art[at]);
    if (byte == kEscape && at + 1 < art.size() && art[at + 1] == '[') {
      at = control_sequence(art, at + 2);
    } else if (byte == kEscape && at + 1 < art.size() && (art[at + 1] == '7' || art[at + 1] == '8')) {
      art[at + 1] == '7' ? save_cursor({}) : restore_cursor({});
      at += 2;
    } else if (byte == kEscape && at + 1 < art.size() && is_control_string_opener(art[at + 1])) {
      at = control_string_end(art, at + 2);
    } else if (byte == kEscape) {
      // A sequence ANSI.SYS does not know: intermediate bytes, then its final byte.
      ++at;
      while (at < art.size() && art[at] >= 0x20 && art[at] <= 0x2F) ++at;
      if (at < art.size()) ++at;
    } else {
      control(byte);
      ++at;
    }
  }
  return art_;
}

// Parameters, intermediates and the final byte; a byte that cannot be part
// of a sequence ends it unread and is taken as text.
std::size_t Canvas::control_sequence(std::string_view art, std::size_t at) {
  Parameters parameters;
  bool private_marker = at < art.size() && (art[at] == '?' || art[at] == '<' || art[at] == '=' || art[at] == '>');
  int value = -1;
  for (; at < art.size(); ++at) {
    char c = art[at];
    if (c >= '0' && c <= '9') {
      value = std::min(kLargestParameter, std::max(0, value) * 10 + (c - '0'));
    } else if (c == ';') {
      parameters.values.push_back(value);
      value = -1;
    } else if (c >= 0x20 && c <= 0x3F) {
      // other parameter and intermediate bytes: nothing ANSI.SYS uses
    } else if (c >= 0x40 && c <= 0x7E) {
      parameters.values.push_back(value);
      if (private_marker) return at + 1;
      for (const Final& final : kFinals) {
        if (final.letter == c) (this->*final.handler)(parameters);
      }
      return at + 1;
    } else {
      return at;
    }
  }
  return at;
}

// Past the string's terminator: BEL or ESC \\. Any other ESC ends the string
// too and begins a sequence of its own, as on a terminal.
std::size_t Canvas::control_string_end(std::string_view art, std::size_t at) {
  for (; at < art.size(); ++at) {
    if (art[at] == '\a') return at + 1;
    if (art[at] == kEscape) return at + 1 < art.size() && art[at + 1] == '\\' ? at + 2 : at;
  }
  return at;
}

void Canvas::control(std::uint8_t byte) {
  switch (byte) {
    case '\r':
      column_ = 1, pending_wrap_ = false;
      break;
    case '\n':
      row_ = std::min(kLargestParameter, row_ + 1), column_ = 1, pending_wrap_ = false;
      break;
    case '\t':
      if (pending_wrap_) control('\n');
      column_ = std::min(kColumns, (column_ - 1) / kTabWidth * kTabWidth + kTabWidth + 1);
      break;
    case '\b':
      column_ = std::max(1, column_ - 1), pending_wrap_ = false;
      break;
    case '\a':
      break;
    default:
      draw(byte);
  }
}

void Canvas::draw(std::uint8_t byte) {
  if (pending_wrap_) control('\n');
  put(row_, column_, byte);
  if (column_ == kColumns) {
    pending_wrap_ = true;
  } else {
    ++column_;
  }
}

void Canvas::put(int row, int column, std::uint8_t character) {
  art_.height = std::max(art_.height, row);
  if (row > kRows) return;
  art_.screen.character(row, column) = character;
  art_.screen.attribute(row, column) = attribute();
  if (bright_background()) ++art_.dimmed_cells;
}

void Canvas::erase(int row, int from, int to) {
  for (int column = from; column <= to; ++column) put(row, column, ' ');
}

bool Canvas::bright_background() const {
  return rendition_.bright_background || (rendition_.blink && options_.sgr5 == BlinkMeaning::BrightBackground);
}

// A bright background cannot be held apart from the blink bit, which the
// programs show as blinking: it is written in its normal shade.
std::uint8_t Canvas::attribute() const {
  const Rendition& r = rendition_;
  int bold = r.bold ? terminal::kBrightColours : 0;
  int foreground = r.foreground | bold;
  int background = r.background;
  if (r.reverse) {
    background = foreground & 7;
    foreground = r.background | bold;
  }
  bool blink_bit = r.blink && options_.sgr5 == BlinkMeaning::Blink;
  return terminal::make_attribute(foreground, background, blink_bit);
}

void Canvas::erase_display(const Parameters& p) {
  int mode = p.get(0, 0);
  if (mode == 2) {
    // As ANSI.SYS: everything goes and the cursor comes home.
    art_.screen = blank_screen();
    art_.height = 0;
    row_ = 1, column_ = 1, pending_wrap_ = false;
  } else if (mode == 0) {
    if (row_ <= kRows) erase(row_, column_, kColumns);
    for (int row = row_ + 1; row <= std::min(kRows, art_.height); ++row) erase(row, 1, kColumns);
  } else if (mode == 1) {
    for (int row = 1; row < std::min(row_, kRows + 1); ++row) erase(row, 1, kColumns);
    erase(row_, 1, column_);
  }
}

void Canvas::erase_line(const Parameters& p) {
  int mode = p.get(0, 0);
  if (mode == 0) erase(row_, column_, kColumns);
  if (mode == 1) erase(row_, 1, column_);
  if (mode == 2) erase(row_, 1, kColumns);
}

void Canvas::select_graphic_rendition(const Parameters& p) {
  for (std::size_t i = 0; i < p.values.size(); ++i) {
    int code = std::max(0, p.values[i]);  // an empty field is 0, a reset
    if ((code == 38 || code == 48) && i + 1 < p.values.size()) {
      // 256-colour (5;n) and direct (2;r;g;b) forms: the first 16 indexed
      // colours are the palette; other colours are skipped.
      int form = p.values[i + 1];
      int index = form == 5 && i + 2 < p.values.size() ? p.values[i + 2] : -1;
      if (index >= 0 && index < 16 && code == 38) rendition_.foreground = pc_from_ansi(index);
      if (index >= 0 && index < 16 && code == 48) {
        rendition_.background = pc_from_ansi(index & 7), rendition_.bright_background = terminal::is_bright(index);
      }
      i += form == 5 ? 2 : form == 2 ? 4 : 1;
      continue;
    }
    for (const SgrRule& rule : kSgrRules) {
      if (code >= rule.first && code <= rule.last) rule.apply(rendition_, code);
    }
  }
}

}  // namespace

AnsiArt convert_ansi(std::string_view art, const AnsiOptions& options) { return Canvas(options).run(art); }

}  // namespace vorscreen
