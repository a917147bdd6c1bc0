// The renderer read back through libvterm: whatever sequence of frames it
// is given, the terminal must end up showing exactly the last one, with no
// byte of a cell ever acting as a control, in as few bytes as it takes.
#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "terminal/cp437.h"
#include "terminal/pc_colours.h"
#include "tests/doubles/test_canvas.h"
#include "tests/support/vterm_screen.h"

namespace terminal {
namespace {

using host::testing::Canvas;

constexpr TerminalProfile kUtf8{Encoding::Utf8, false};
const TerminalProfile kCp437 = ansi_bbs_profile("");

TerminalProfile with_repeat(TerminalProfile profile) {
  profile.capabilities.set(Capability::Repeat, true);
  return profile;
}

// GNU screen's own entry: no BCE, no ECH, 8 colours, no DECAWM switch or
// cursor shapes; it wraps only at the next character.
TerminalProfile screen_like() {
  TerminfoFacts facts;
  facts.wraps_at_margin = true;
  facts.delays_wrap = true;
  facts.colours = 8;
  facts.capabilities = Capabilities{}
                           .with(Capability::CursorAddressing)
                           .with(Capability::InsertDeleteLines)
                           .with(Capability::ScrollRegion)
                           .with(Capability::CursorHiding);
  return terminfo_profile(facts, Encoding::Utf8);
}

struct Kind {
  const char* name;
  TerminalProfile profile;
};

const Kind kKinds[] = {
    {"Xterm", kUtf8},
    {"XtermWithRep", with_repeat(kUtf8)},
    {"Screen", screen_like()},
    {"AnsiBbs", kCp437},
    {"AnsiBbsWithExtras", ansi_bbs_profile("REP, ech csr")},
    {"UnknownTerm", safe_ansi_profile(Encoding::Utf8)},
};

// The glyph a cell byte should show as.
char32_t expected_glyph(std::uint8_t byte, Encoding encoding) {
  if (encoding == Encoding::Utf8) return cp437_glyph(byte);
  return cp437_glyph(cp437_stand_in(byte));
}

bool blank_glyph(char32_t glyph) { return glyph == U' '; }

// The length of the CSI sequence at the front of `bytes` (0: none).
std::size_t sequence_length(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != '\x1b' || bytes[1] != '[') return 0;
  std::size_t end = bytes.find_first_not_of("0123456789;? ", 2);
  return end == std::string_view::npos ? 0 : end + 1;
}

// A 25 x 80 libvterm screen taking the renderer's output as a UTF-8
// terminal or as a CP437 one (then every byte from 128 up is its CP437 glyph).
// libvterm fills erases with the current colours; for a profile without
// that, every erase (and every line feed, which may scroll) is made in the
// default colours, as such a terminal makes it.
class Terminal {
 public:
  explicit Terminal(const TerminalProfile& profile, TerminalSize size = {}) : Terminal(profile.encoding, size) {
    erases_in_default_colours_ = !profile.has(Capability::BackgroundErase);
  }
  explicit Terminal(Encoding encoding, TerminalSize size = {})
      : size(size),
        screen_(e2e::ScreenOptions{{size.rows, size.columns},
                                   encoding == Encoding::Cp437 ? e2e::ScreenEncoding::Cp437 : e2e::ScreenEncoding::Utf8,
                                   false}) {}

  void feed(std::string_view bytes) {
    std::string input;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto code = static_cast<std::uint8_t>(bytes[i]);
      std::size_t length = sequence_length(bytes.substr(i));
      if (length > 0) {
        std::string_view sequence = bytes.substr(i, length);
        char final_byte = sequence.back();
        bool erase = final_byte == 'J' || final_byte == 'K' || final_byte == 'X' || final_byte == 'L' || final_byte == 'M';
        if (final_byte == 'm') {
          // The pen is what the SGRs since the last reset made it.
          if (sequence.size() == 3 || sequence[2] == '0') pen_.clear();
          pen_ += sequence;
        }
        if (erase && erases_in_default_colours_) {
          input += "\x1b[0m" + std::string(sequence) + pen_;
        } else {
          input += sequence;
        }
        i += length - 1;
      } else if (code == '\n' && erases_in_default_colours_) {
        input += "\x1b[0m\n" + pen_;
      } else {
        input += bytes[i];
      }
    }
    screen_.feed(input);
  }

  // Bold is reported, not folded into the colour: the tests tell 90..97
  // from bold on 30..37.
  e2e::ScreenCell cell(int row, int column) const { return screen_.cell(row, column); }
  CursorPosition cursor() const {
    e2e::CursorState cursor = screen_.cursor();
    return CursorPosition{cursor.row, cursor.column};
  }
  bool cursor_visible() const { return screen_.cursor().visible; }
  bool cursor_blinking() const { return screen_.cursor().blinking; }
  e2e::CursorShape cursor_shape() const { return screen_.cursor().shape; }
  // As a terminal window does: what fits is kept.
  void resize(TerminalSize new_size) {
    size = new_size;
    screen_.resize({size.rows, size.columns});
  }

  TerminalSize size;

 private:
  bool erases_in_default_colours_ = false;
  std::string pen_;
  e2e::VtermScreen screen_;
};

// Every difference between what the terminal shows and the part of the
// frame it is to show (render_view.h), empty when there is none. A blank
// shows only its background; cells beyond the frame stay blank in the
// terminal's default colours.
std::string differences(const Terminal& terminal, const Frame& frame, const TerminalProfile& profile) {
  const Encoding encoding = profile.encoding;
  const ScreenView view = view_of(terminal.size, std::clamp(frame.cursor_row, 1, kRows),
                                  std::clamp(frame.cursor_column, 1, kColumns));
  std::ostringstream out;
  int reported = 0;
  for (int row = 1; row <= terminal.size.rows; ++row) {
    for (int column = 1; column <= terminal.size.columns; ++column) {
      e2e::ScreenCell cell = terminal.cell(row, column);
      char32_t shown = cell.character;
      int background = cell.background;
      bool bad = false;
      char32_t wanted = U' ';
      int attribute = -1;
      if (row > view.rows || column > view.columns) {
        bad = shown != U' ' || !cell.default_background;
      } else {
        int frame_row = row + view.top - 1;
        int frame_column = column + view.left - 1;
        wanted = expected_glyph(frame.character(frame_row, frame_column), encoding);
        attribute = frame.attribute(frame_row, frame_column);
        bad = shown != wanted || background != attribute_background(static_cast<std::uint8_t>(attribute));
        if (!blank_glyph(wanted)) {
          int foreground = cell.foreground;
          if (!profile.bright_by_bold) {
            bad = bad || cell.bold;
          } else if (foreground >= 0) {
            // Bright is bold on 30..37; 90..97 are not for 8-colour terminals.
            foreground = foreground >= 8 ? -1 : foreground | (cell.bold ? 8 : 0);
          }
          auto pc = static_cast<std::uint8_t>(attribute);
          bad = bad || foreground != attribute_foreground(pc) || cell.blink != attribute_blinks(pc);
        }
      }
      if (bad && reported++ < 8) {
        out << "row " << row << " column " << column << ": shows U+" << std::hex << static_cast<int>(shown)
            << " fg " << std::dec << cell.foreground << " bg " << background << " bold " << cell.bold
            << " blink " << cell.blink << "; wants U+" << std::hex << static_cast<int>(wanted) << " attribute "
            << attribute << std::dec << "\n";
      }
    }
  }
  CursorPosition cursor = terminal.cursor();
  CursorPosition wanted_cursor{std::clamp(frame.cursor_row - view.top + 1, 1, view.rows),
                               std::clamp(frame.cursor_column - view.left + 1, 1, view.columns)};
  if (cursor != wanted_cursor) {
    out << "cursor at " << cursor.row << "," << cursor.column << "; wants " << wanted_cursor.row << ","
        << wanted_cursor.column << "\n";
  }
  if (profile.has(Capability::CursorHiding) && terminal.cursor_visible() != frame.cursor_visible) {
    out << "cursor visibility " << terminal.cursor_visible() << "\n";
  }
  const int cursor_row = wanted_cursor.row + view.top - 1;
  const int cursor_column = wanted_cursor.column + view.left - 1;
  if (frame.cursor_visible && blank_glyph(expected_glyph(frame.character(cursor_row, cursor_column), encoding))) {
    // A block cursor takes the colour of the cell's foreground (erases keep no bold).
    int shown = terminal.cell(cursor.row, cursor.column).foreground;
    int wanted = frame.attribute(cursor_row, cursor_column) & 15;
    if (profile.bright_by_bold ? (shown & 7) != (wanted & 7) : shown != wanted) {
      out << "cursor cell foreground " << shown << "; wants " << wanted << "\n";
    }
  }
  if (frame.cursor_visible && profile.has(Capability::CursorShapes)) {
    e2e::CursorShape shape =
        frame.cursor_shape == CursorShape::Underline ? e2e::CursorShape::Underline : e2e::CursorShape::Block;
    if (terminal.cursor_shape() != shape) out << "cursor shape " << static_cast<int>(terminal.cursor_shape()) << "\n";
  }
  return out.str();
}

// Whether the profile allows the sequence with these parameters and final bytes.
bool allowed(const TerminalProfile& profile, std::string_view parameters, std::string_view final_bytes) {
  if (final_bytes == "X") return profile.has(Capability::EraseCharacters) && profile.has(Capability::BackgroundErase);
  if (final_bytes == "L" || final_bytes == "M") return profile.has(Capability::InsertDeleteLines);
  if (final_bytes == "r") return profile.has(Capability::ScrollRegion);
  if (final_bytes == "b") return profile.has(Capability::Repeat);
  if (final_bytes == " q") return profile.has(Capability::CursorShapes);
  if (final_bytes == "h" || final_bytes == "l") {
    if (parameters == "?25") return profile.has(Capability::CursorHiding);
    return parameters == "?7" && profile.has(Capability::AutowrapSwitch);
  }
  if (final_bytes == "m") {
    for (std::string_view rest = parameters; !rest.empty();) {
      std::size_t end = std::min(rest.find(';'), rest.size());
      int value = std::stoi(std::string(rest.substr(0, end)));
      if (profile.bright_by_bold && (value == 22 || value == 25 || value >= 90)) return false;
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return true;
  }
  static const std::set<std::string_view> kAlways = {"H", "A", "B", "C", "D", "K", "J"};
  return kAlways.contains(final_bytes);
}

// Reads the output as a terminal parses it; gives what is wrong with it:
// a control byte outside the sequences the renderer means to send, a
// sequence the profile does not allow, REP after anything but a glyph, or
// (UTF-8) a byte that is no glyph.
std::string stray_bytes(std::string_view bytes, const TerminalProfile& profile) {
  bool after_glyph = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == 0x1b) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return "ESC without [ at " + std::to_string(i);
      std::size_t j = i + 2;
      while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';' || bytes[j] == '?')) ++j;
      std::size_t final_start = j;
      while (j < bytes.size() && bytes[j] == ' ') ++j;
      if (j >= bytes.size()) return "unfinished sequence at " + std::to_string(i);
      std::string_view parameters = bytes.substr(i + 2, final_start - i - 2);
      std::string_view final_bytes = bytes.substr(final_start, j - final_start + 1);
      if (!allowed(profile, parameters, final_bytes)) return "sequence not allowed: " + std::string(bytes.substr(i + 1, j - i));
      if (final_bytes == "b" && !after_glyph) return "REP after no glyph at " + std::to_string(i);
      after_glyph = false;
      i = j;
    } else if (byte < 32 || byte == 127) {
      if (byte != '\r' && byte != '\n' && byte != '\b') return "raw control " + std::to_string(byte) + " at " + std::to_string(i);
      after_glyph = false;
    } else if (byte >= 128 && profile.encoding == Encoding::Utf8) {
      int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
      if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size()) return "broken UTF-8 at " + std::to_string(i);
      char32_t code = byte & (0x7F >> length);
      for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<std::uint8_t>(bytes[i + k]) & 0x3F);
      if (code < 0xA0) return "C1 control or overlong form at " + std::to_string(i);
      i += static_cast<std::size_t>(length - 1);
      after_glyph = true;
    } else {
      after_glyph = true;
    }
  }
  return {};
}

// A renderer wired to a libvterm screen, as the host wires it to a terminal.
// `cooked`: every LF reaches the terminal as CR LF, as it does through a
// terminal with output processing on or a BBS that cooks a door's output.
struct Rig {
  explicit Rig(TerminalProfile kind, TerminalSize size = {}) : renderer(kind), terminal(kind, size), profile(kind) {
    send(renderer.start());
    if (!(size == TerminalSize{})) resize(size);
  }
  void resize(TerminalSize size) {
    terminal.resize(size);
    std::string out;
    renderer.resize(size, out);
    send(out);
  }
  // Renders and gives the bytes it took.
  std::string draw(const Frame& frame) {
    std::string out;
    renderer.render(frame, out);
    send(out);
    return out;
  }
  void send(const std::string& bytes) {
    EXPECT_EQ(stray_bytes(bytes, profile), "");
    if (!cooked) {
      terminal.feed(bytes);
      return;
    }
    std::string translated;
    for (char byte : bytes) translated += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    terminal.feed(translated);
  }
  std::string differences_from(const Frame& frame) const { return differences(terminal, frame, profile); }

  Renderer renderer;
  Terminal terminal;
  TerminalProfile profile;
  bool cooked = false;
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class RendererTest : public ::testing::TestWithParam<Kind> {
 protected:
  const TerminalProfile& profile() const { return GetParam().profile; }
};

INSTANTIATE_TEST_SUITE_P(Terminals, RendererTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RendererTest, EveryByteAndEveryAttributeShowsAsItsGlyphAndColours) {
  Rig rig(profile());
  Canvas canvas;
  for (int i = 0; i < 256; ++i) {
    canvas.put(1 + i / 80, 1 + i % 80, static_cast<std::uint8_t>(i), 0x1E);           // every byte
    canvas.put(5 + i / 80, 1 + i % 80, static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(i));  // every attribute
    canvas.put(9 + i / 80, 1 + i % 80, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i));
  }
  canvas.cursor(25, 80);
  rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
}

TEST_P(RendererTest, TheBottomRightCellNeverScrollsTheTerminal) {
  Rig rig(profile());
  Canvas canvas;
  for (int row = 1; row <= kRows; ++row) canvas.text(row, 1, std::string(80, static_cast<char>('a' + row)), 0x17);
  canvas.put(25, 80, 0xDB, 0x4F);
  canvas.cursor(25, 80);
  rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  // Changing only the last cell leaves the cursor there where autowrap is
  // off; elsewhere it takes an absolute move.
  canvas.put(25, 80, 'Z', 0x4F);
  std::string bytes = rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  EXPECT_LE(bytes.size(), profile().has(Capability::AutowrapSwitch) ? 4u : 9u) << bytes;
}

TEST_P(RendererTest, AnUnchangedFrameCostsNothing) {
  Rig rig(profile());
  Canvas canvas;
  canvas.text(3, 10, "Name: ", 0x07);
  canvas.cursor(3, 16, true, CursorShape::HalfBlock);
  rig.draw(canvas.frame);
  EXPECT_EQ(rig.draw(canvas.frame), "");
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
}

TEST_P(RendererTest, ATypedCharacterAtTheCursorCostsItsGlyphOnly) {
  Rig rig(profile());
  Canvas canvas;
  canvas.fill(' ', 0x1F);
  canvas.text(13, 5, "File: ", 0x1E);
  canvas.text(13, 11, "READM", 0x1F);
  canvas.cursor(13, 16, true);
  rig.draw(canvas.frame);
  canvas.text(13, 16, "E", 0x1F);
  canvas.cursor(13, 17, true);
  EXPECT_EQ(rig.draw(canvas.frame), "E");
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  // Backspace: the cursor steps back over a blank.
  canvas.text(13, 16, " ", 0x1F);
  canvas.cursor(13, 16, true);
  EXPECT_LE(rig.draw(canvas.frame).size(), 3u);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
}

TEST_P(RendererTest, AScrollOfThePrintWindowIsSentAsAScroll) {
  Canvas canvas;
  for (int row = 1; row <= 24; ++row) canvas.text(row, 2, "Request line " + std::to_string(row) + " with its text", 0x07);
  canvas.text(25, 1, "Status line that never moves", 0x70);
  canvas.cursor(24, 1);
  Rig rig(profile());
  rig.draw(canvas.frame);
  Rig unscrolled(profile());
  unscrolled.draw(canvas.frame);

  // What drawing the new row costs on its own, where it is.
  std::string new_row = " FILE.ZIP  Some description  Mailbox";
  Canvas row_only = canvas;
  row_only.text(24, 1, new_row + std::string(80 - new_row.size(), ' '), 0x0F);
  std::size_t row_cost = unscrolled.draw(row_only.frame).size();

  canvas.scroll(1, 0x07);
  canvas.text(24, 1, new_row, 0x0F);
  std::string bytes = rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  // Deleting and inserting lines costs less than a scroll region; without
  // either, or where the rows brought in are not blank in a colour, the
  // rows are redrawn.
  std::size_t overhead = profile().has(Capability::InsertDeleteLines) ? 16 : 24;
  bool scrolls = profile().has(Capability::BackgroundErase) && (profile().has(Capability::InsertDeleteLines) || profile().has(Capability::ScrollRegion));
  if (scrolls) {
    EXPECT_LT(bytes.size(), row_cost + overhead) << bytes;
  }

  // Three rows at once, brought in on a blue background.
  canvas.scroll(3, 0x17);
  canvas.text(23, 1, "last but one", 0x1F);
  bytes = rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  if (scrolls) {
    EXPECT_LT(bytes.size(), 80u) << bytes;
  }
}

TEST_P(RendererTest, CursorShapeAndVisibilityFollowTheFrame) {
  Rig rig(profile());
  Canvas canvas;
  canvas.fill(' ', 0x1E);
  canvas.cursor(13, 20);
  rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  auto shape = [&](const char* sequence) { return profile().has(Capability::CursorShapes) ? std::string(sequence) : ""; };
  auto visibility = [&](const char* sequence) { return profile().has(Capability::CursorHiding) ? std::string(sequence) : ""; };

  // Shown for the first time: its blank written in its own foreground, once.
  canvas.cursor(13, 20, true, CursorShape::Underline);
  std::string bytes = rig.draw(canvas.frame);
  EXPECT_TRUE(bytes.ends_with(shape("\x1b[4 q") + visibility("\x1b[?25h"))) << bytes;
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  canvas.cursor(13, 20, true, CursorShape::HalfBlock);
  EXPECT_EQ(rig.draw(canvas.frame), shape("\x1b[2 q"));
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  if (profile().has(Capability::CursorShapes)) {
    EXPECT_FALSE(rig.terminal.cursor_blinking());
  }

  // Hidden and shown again in the same shape: only the visibility goes out.
  canvas.cursor(13, 20, false, CursorShape::HalfBlock);
  EXPECT_EQ(rig.draw(canvas.frame), visibility("\x1b[?25l"));
  canvas.cursor(13, 20, true, CursorShape::HalfBlock);
  EXPECT_EQ(rig.draw(canvas.frame), visibility("\x1b[?25h"));
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
}

// The cursor's blank shows the cell's own foreground, and typing on along
// a field of such blanks still costs only the typed glyphs.
TEST_P(RendererTest, TheCursorsBlankCarriesItsForeground) {
  Rig rig(profile());
  Canvas canvas;
  canvas.fill(' ', 0x17);
  canvas.text(5, 1, "Name:", 0x1F);
  for (int column = 7; column <= 40; ++column) canvas.put(5, column, ' ', 0x1E);
  canvas.cursor(5, 7, true);
  rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
  for (int column = 7; column < 12; ++column) {
    canvas.put(5, column, 'x', 0x1E);
    canvas.cursor(5, column + 1, true);
    std::string bytes = rig.draw(canvas.frame);
    // The first one may change the pen to the field's colours.
    if (column > 7) {
      EXPECT_EQ(bytes, "x") << "column " << column;
    }
    EXPECT_EQ(rig.differences_from(canvas.frame), "");
  }
  // Stepping onto blanks of another foreground gives the cell its own.
  canvas.cursor(5, 50, true);
  rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
}

TEST_P(RendererTest, FinishGivesTheTerminalBack) {
  Rig rig(profile());
  Canvas canvas;
  canvas.fill(' ', 0x1F);
  canvas.text(10, 1, "Blinking bright", 0x9E);
  canvas.cursor(12, 7, true, CursorShape::HalfBlock);
  rig.draw(canvas.frame);
  rig.send(rig.renderer.finish());
  EXPECT_TRUE(rig.terminal.cursor_visible());
  if (profile().has(Capability::CursorShapes)) {
    EXPECT_TRUE(rig.terminal.cursor_blinking());  // the terminal's default shape
    EXPECT_EQ(rig.terminal.cursor_shape(), e2e::CursorShape::Block);
  }
  EXPECT_EQ(rig.terminal.cursor(), (CursorPosition{12, 7}));
  // Colours are the default ones again and a full row wraps.
  rig.send("\x1b[12;1H" + std::string(81, 'x'));
  e2e::ScreenCell cell = rig.terminal.cell(13, 1);
  EXPECT_EQ(cell.character, U'x');
  EXPECT_TRUE(cell.default_foreground);
  EXPECT_TRUE(cell.default_background);
  EXPECT_FALSE(cell.blink);
  EXPECT_FALSE(cell.bold);
}

TEST_P(RendererTest, AfterInvalidateTheWholeScreenIsRedrawn) {
  Rig rig(profile());
  Canvas canvas;
  canvas.fill(' ', 0x17);
  canvas.text(1, 1, "Header", 0x1F);
  canvas.cursor(2, 1);
  rig.draw(canvas.frame);
  // Someone else scribbles on the terminal.
  rig.terminal.feed("\x1b[?7h\x1b[1;5;33;42m\x1b[5;5Hjunk\x1b[0m\x1b[?25h\x1b[2J\x1b[30;47m" + std::string(200, '#'));
  rig.renderer.invalidate();
  rig.draw(canvas.frame);
  EXPECT_EQ(rig.differences_from(canvas.frame), "");
}

// A frame's runs of one glyph: with REP the glyph and a count, without it
// every glyph; blanks in a colour written where erases would leave the
// terminal's default. REP follows only a glyph of one byte: in UTF-8 the
// box line is written out, its blanks and dashes repeated.
TEST(Renderer, RunsOfOneGlyphAreRepeatedWhereTheTerminalHasRep) {
  Canvas canvas;
  canvas.fill(' ', 0x17);
  canvas.text(2, 1, "\xC9" + std::string(78, '\xCD') + "\xBB", 0x1F);
  canvas.text(4, 1, std::string(80, '-'), 0x1E);
  canvas.cursor(3, 1);
  struct Case {
    const char* name;
    TerminalProfile profile;
    std::size_t at_most;
  };
  const Case cases[] = {
      {"REP", with_repeat(kUtf8), 300},
      {"no REP", kUtf8, 400},
      {"BBS extras", ansi_bbs_profile("rep"), 60},
      {"no BCE, REP", with_repeat(safe_ansi_profile(Encoding::Utf8)), 480},
  };
  for (const Case& test : cases) {
    Rig rig(test.profile);
    std::string bytes = rig.draw(canvas.frame);
    EXPECT_EQ(rig.differences_from(canvas.frame), "") << test.name;
    EXPECT_LE(bytes.size(), test.at_most) << test.name << ": " << bytes;
    if (test.profile.encoding == Encoding::Utf8) {
      for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = bytes.find_first_not_of("0123456789", at + 2);
        if (end == std::string::npos || bytes[end] != 'b') continue;
        EXPECT_LT(static_cast<unsigned char>(bytes[at - 1]), 0x80u) << test.name << ": REP after a UTF-8 sequence";
      }
    }
  }
}

// The parameters of every SGR sequence in `bytes`, in order.
std::vector<std::string> sgr_parameters(std::string_view bytes) {
  std::vector<std::string> found;
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end != std::string_view::npos && bytes[end] == 'm') found.emplace_back(bytes.substr(at + 2, end - at - 2));
  }
  return found;
}

// Bright foregrounds: 90..97 for UTF-8 terminals, bold for ANSI-BBS ones.
TEST(Renderer, BrightColoursAsEachTerminalKindExpects) {
  Canvas canvas;
  canvas.text(1, 1, "W", 0x0F);
  canvas.cursor(1, 2);
  std::string utf8;
  Renderer(kUtf8).render(canvas.frame, utf8);
  EXPECT_EQ(sgr_parameters(utf8), (std::vector<std::string>{"0;97;40"})) << utf8;
  std::string cp437;
  Renderer(kCp437).render(canvas.frame, cp437);
  EXPECT_EQ(sgr_parameters(cp437), (std::vector<std::string>{"0;1;37;40"})) << cp437;
}

// ANSI-BBS clients know SGR 0, 1, 5 and the colours: bold and blink go off
// with a reset, never with 22 or 25. UTF-8 terminals take 22 and 25.
TEST(Renderer, BoldAndBlinkGoOffAsEachTerminalKindExpects) {
  Canvas canvas;
  canvas.text(1, 1, "B", 0x8F);
  canvas.text(1, 2, "n", 0x07);
  std::string cp437;
  Renderer(kCp437).render(canvas.frame, cp437);
  EXPECT_EQ(sgr_parameters(cp437), (std::vector<std::string>{"0;1;5;37;40", "0;37;40"})) << cp437;
  std::string utf8;
  Renderer(kUtf8).render(canvas.frame, utf8);
  EXPECT_EQ(sgr_parameters(utf8), (std::vector<std::string>{"0;5;97;40", "25;37"})) << utf8;
}

// Random edits, scrolls, clears, colours and cursor changes from a fixed
// seed; after every frame the terminal must show exactly that frame.
// Random edits of a frame, drawn after each step on a terminal of `size`;
// with `resize_to`, the terminal changes to that size in the middle of each
// sequence. What the terminal shows must be the frame's view every time.
void check_random_frame_sequences(const TerminalProfile& profile, TerminalSize size, int sequences,
                                  std::optional<TerminalSize> resize_to = std::nullopt,
                                  bool cooked_line_feeds = false) {
  std::mt19937 random(20261223);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Small alphabets make runs of equal cells and attributes, as real screens have.
  auto attribute = [&] {
    static constexpr std::array<std::uint8_t, 6> kCommon = {0x07, 0x0F, 0x1F, 0x17, 0x4E, 0x70};
    return pick(3) == 0 ? static_cast<std::uint8_t>(pick(256)) : kCommon[static_cast<std::size_t>(pick(6))];
  };
  auto character = [&] {
    return pick(4) == 0 ? static_cast<std::uint8_t>(pick(256)) : static_cast<std::uint8_t>(" .aZ\xCD\xB3"[pick(6)]);
  };

  for (int sequence = 0; sequence < sequences; ++sequence) {
    Rig rig(profile, size);
    rig.cooked = cooked_line_feeds;
    Canvas canvas;
    for (int step = 0; step < 8; ++step) {
      if (resize_to && step == 4) rig.resize(*resize_to);
      int edits = 1 + pick(6);
      for (int edit = 0; edit < edits; ++edit) {
        switch (pick(7)) {
          case 0:
            canvas.put(1 + pick(kRows), 1 + pick(kColumns), character(), attribute());
            break;
          case 1: {
            int row = 1 + pick(kRows);
            int column = 1 + pick(kColumns);
            std::uint8_t a = attribute();
            for (int n = pick(81); n > 0 && column <= kColumns; --n) canvas.put(row, column++, character(), a);
            break;
          }
          case 2:
            canvas.scroll(1 + pick(pick(2) == 0 ? 3 : 23), attribute());
            break;
          case 3:
            if (pick(4) == 0) canvas.fill(pick(2) == 0 ? ' ' : character(), attribute());
            break;
          case 4: {
            int row = 1 + pick(kRows);
            std::uint8_t c = character();
            std::uint8_t a = attribute();
            for (int column = 1 + pick(kColumns); column <= kColumns; ++column) canvas.put(row, column, c, a);
            break;
          }
          case 5:
            canvas.cursor(1 + pick(kRows), 1 + pick(kColumns), pick(2) == 0,
                          pick(2) == 0 ? CursorShape::Underline : CursorShape::HalfBlock);
            break;
          default:
            if (pick(10) == 0) {
              rig.terminal.feed("\x1b[7;3H\x1b[1;5;31;46mjunk\x1b[?25h");
              rig.renderer.invalidate();
            }
            break;
        }
      }
      rig.draw(canvas.frame);
      std::string wrong = rig.differences_from(canvas.frame);
      ASSERT_EQ(wrong, "") << "sequence " << sequence << " step " << step;
      ASSERT_EQ(rig.draw(canvas.frame), "") << "sequence " << sequence << " step " << step;
    }
  }
}

TEST_P(RendererTest, RandomFrameSequencesAreShownExactly) { check_random_frame_sequences(profile(), {}, 300); }

// Smaller terminals show the part of the frame around the cursor (24 rows:
// the print window), larger ones the frame at their top left with nothing
// beyond it coloured; a resize in the middle redraws the view in full.
TEST_P(RendererTest, EveryTerminalSizeShowsItsViewOfTheFrame) {
  struct Case {
    TerminalSize size;
    std::optional<TerminalSize> resize_to;
  };
  const Case kCases[] = {
      {{24, 80}, std::nullopt},
      {{43, 132}, std::nullopt},
      {{20, 60}, std::nullopt},
      {{7, 13}, std::nullopt},
      {{25, 80}, TerminalSize{24, 80}},
      {{43, 132}, TerminalSize{20, 60}},
      {{20, 60}, TerminalSize{30, 100}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.size.rows) + " x " + std::to_string(c.size.columns) +
                 (c.resize_to ? " to " + std::to_string(c.resize_to->rows) + " x " + std::to_string(c.resize_to->columns)
                              : std::string()));
    check_random_frame_sequences(profile(), c.size, 40, c.resize_to);
    if (HasFatalFailure()) return;
  }
}

// No move relies on a line feed keeping the column.
TEST_P(RendererTest, RandomFrameSequencesAreShownExactlyWhenLineFeedsBecomeCrLf) {
  check_random_frame_sequences(profile(), {}, 300, std::nullopt, true);
}

}  // namespace
}  // namespace terminal
