#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "terminal/pc_keys.h"
#include "host/terminfo.h"

#include <vector>

// Failures show key events as character/scan (found by argument-dependent
// lookup, so it lives with KeyEvent).
namespace terminal {
void PrintTo(const KeyEvent& key, std::ostream* out) {
  *out << int(key.character) << "/" << int(key.scan) << (key.glyph ? " (glyph)" : "");
}
}  // namespace terminal

namespace host {

namespace {

using namespace std::chrono_literals;
using Events = std::vector<terminal::KeyEvent>;

constexpr terminal::TimePoint kStart{};

using namespace terminal::scan;
// Extended keys by their scan codes.
template <typename... Scans>
Events keys(Scans... scans) {
  return Events{terminal::extended(scans)...};
}
std::uint8_t f(int number, With with = With::Nothing) { return function_key(number, with); }
// Alt with a letter or a punctuation key: that key's own scan code.
std::uint8_t alt(char key) { return of_character(key); }
terminal::KeyEvent chr(std::uint8_t character, std::uint8_t scan = 0) { return terminal::KeyEvent{character, scan}; }
// A character typed as its picture, in UTF-8.
terminal::KeyEvent glyph(std::uint8_t character) { return terminal::KeyEvent{character, 0, true}; }

// Everything the decoder gives for `bytes` once any escape wait has passed.
Events decode(std::string_view bytes, terminal::DecoderOptions options = {}) {
  terminal::KeyDecoder decoder(options);
  decoder.feed(bytes, kStart);
  Events events;
  while (auto event = decoder.next(kStart + 1s)) events.push_back(*event);
  return events;
}

struct Case {
  const char* what;
  std::string_view bytes;
  Events expected;
};

void expect_cases(const std::vector<Case>& cases, terminal::DecoderOptions options = {}) {
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes, options), c.expected) << c.what;
}

TEST(KeyDecoder, XtermAndVte) {
  expect_cases({
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", keys(kUp, kDown, kRight, kLeft)},
      {"arrows, application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", keys(kUp, kDown, kRight, kLeft)},
      {"Home End", "\x1b[H\x1b[F", keys(kHome, kEnd)},
      {"Home End, application mode", "\x1bOH\x1bOF", keys(kHome, kEnd)},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", keys(kInsert, kDelete, kPageUp, kPageDown)},
      {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", keys(f(1), f(2), f(3), f(4))},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       keys(f(5), f(6), f(7), f(8), f(9), f(10), f(11), f(12))},
      {"Shift+Tab", "\x1b[Z", keys(kShiftTab)},
  });
}

TEST(KeyDecoder, XtermModifierParameters) {
  expect_cases({
      {"Ctrl+Left Ctrl+Right", "\x1b[1;5D\x1b[1;5C", keys(kCtrlLeft, kCtrlRight)},
      {"Ctrl+Up Ctrl+Down", "\x1b[1;5A\x1b[1;5B", keys(kCtrlUp, kCtrlDown)},
      {"Ctrl+Home Ctrl+End", "\x1b[1;5H\x1b[1;5F", keys(kCtrlHome, kCtrlEnd)},
      {"Ctrl+PgUp Ctrl+PgDn", "\x1b[5;5~\x1b[6;5~", keys(kCtrlPageUp, kCtrlPageDown)},
      {"Ctrl+Ins Ctrl+Del", "\x1b[2;5~\x1b[3;5~", keys(kCtrlInsert, kCtrlDelete)},
      {"Alt+F1 Alt+F10 Alt+F12", "\x1b[1;3P\x1b[21;3~\x1b[24;3~",
       keys(f(1, With::Alt), f(10, With::Alt), f(12, With::Alt))},
      {"Shift+F1 Shift+F5 Shift+F11", "\x1b[1;2P\x1b[15;2~\x1b[23;2~",
       keys(f(1, With::Shift), f(5, With::Shift), f(11, With::Shift))},
      {"Ctrl+F4 Ctrl+F12", "\x1b[1;5S\x1b[24;5~", keys(f(4, With::Ctrl), f(12, With::Ctrl))},
      {"Alt+Up Alt+Del", "\x1b[1;3A\x1b[3;3~", keys(kAltUp, kAltDelete)},
      // The PC's Shift with a gray key gives the plain key.
      {"Shift+arrows and Shift+PgUp are plain", "\x1b[1;2A\x1b[1;2D\x1b[5;2~", keys(kUp, kLeft, kPageUp)},
      // Several held: Alt, then Ctrl, then Shift; Meta (8) is ignored.
      {"Ctrl+Shift+Left", "\x1b[1;6D", keys(kCtrlLeft)},
      {"Ctrl+Alt+Left", "\x1b[1;7D", keys(kAltLeft)},
      {"Meta+Ctrl+Right", "\x1b[1;13C", keys(kCtrlRight)},
      {"Meta alone", "\x1b[1;9A", keys(kUp)},
  });
}

TEST(KeyDecoder, Vt220FamilyLinuxConsoleTmuxAndPutty) {
  expect_cases({
      {"Home End (Linux console, tmux, screen, PuTTY)", "\x1b[1~\x1b[4~", keys(kHome, kEnd)},
      {"F1-F4 as tilde keys (rxvt, PuTTY)", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", keys(f(1), f(2), f(3), f(4))},
      {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", keys(f(1), f(2), f(3), f(4), f(5))},
      {"tmux Ctrl+Home as tilde key", "\x1b[1;5~", keys(kCtrlHome)},
      {"Alt as ESC before the sequence: Alt+Up, Alt+F1, Alt+End", "\x1b\x1b[A\x1b\x1bOP\x1b\x1b[4~",
       keys(kAltUp, f(1, With::Alt), kAltEnd)},
  });
}

TEST(KeyDecoder, Rxvt) {
  expect_cases({
      {"Home End", "\x1b[7~\x1b[8~", keys(kHome, kEnd)},
      {"Shift+arrows are plain", "\x1b[a\x1b[b\x1b[c\x1b[d", keys(kUp, kDown, kRight, kLeft)},
      {"Ctrl+arrows", "\x1bOa\x1bOb\x1bOc\x1bOd", keys(kCtrlUp, kCtrlDown, kCtrlRight, kCtrlLeft)},
      {"Shift with the gray keys", "\x1b[7$\x1b[8$\x1b[2$\x1b[3$\x1b[5$\x1b[6$",
       keys(kHome, kEnd, kInsert, kDelete, kPageUp, kPageDown)},
      {"Ctrl with the gray keys", "\x1b[7^\x1b[8^\x1b[2^\x1b[3^\x1b[5^\x1b[6^",
       keys(kCtrlHome, kCtrlEnd, kCtrlInsert, kCtrlDelete, kCtrlPageUp, kCtrlPageDown)},
      {"Ctrl+F1 Ctrl+F10 Ctrl+F12", "\x1b[11^\x1b[21^\x1b[24^",
       keys(f(1, With::Ctrl), f(10, With::Ctrl), f(12, With::Ctrl))},
      // Shift+F1 and F2 look like F11 and F12 and are taken as those.
      {"Shift+F1..F10", "\x1b[23~\x1b[24~\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       keys(f(11), f(12), f(3, With::Shift), f(4, With::Shift), f(5, With::Shift), f(6, With::Shift), f(7, With::Shift),
            f(8, With::Shift), f(9, With::Shift), f(10, With::Shift))},
      {"Shift+F11 Shift+F12", "\x1b[23$\x1b[24$", keys(f(11, With::Shift), f(12, With::Shift))},
  });
}

TEST(KeyDecoder, AnsiBbsClients) {
  terminal::DecoderOptions bbs{.delete_127 = true};
  expect_cases({
                   {"Home End Ins", "\x1b[H\x1b[K\x1b[@", keys(kHome, kEnd, kInsert)},
                   {"PgUp PgDn", "\x1b[V\x1b[U", keys(kPageUp, kPageDown)},
                   {"Backspace is 8, Del is 127", "\x08\x7f", {chr(8, 14), terminal::extended(kDelete)}},
                   {"function key with modifier", "\x1b[17;5~", keys(f(6, With::Ctrl))},
                   {"Alt+Del", "\x1b\x7f", keys(kAltDelete)},
               },
               bbs);
  expect_cases({{"both 8 and 127 are Backspace elsewhere", "\x08\x7f", {chr(8, 14), chr(8, 14)}}});
}

TEST(KeyDecoder, ControlsAndCharacterKeys) {
  expect_cases({
      {"Enter", "\r", {chr(13, 28)}},
      {"LF is Ctrl+J", "\n", {chr(10, 36)}},
      {"Tab Esc-less controls", "\t\x01\x03\x1a", {chr(9, 15), chr(1, 30), chr(3, 46), chr(26, 44)}},
      {"Ctrl+2 Ctrl+\\ Ctrl+] Ctrl+6 Ctrl+-", std::string_view("\0\x1c\x1d\x1e\x1f", 5),
       {terminal::extended(kCtrl2), chr(28, 43), chr(29, 27), chr(30, 7), chr(31, 12)}},
      {"letters digits space", "aQ1 0=", {chr('a', 30), chr('Q', 16), chr('1', 2), chr(' ', 57), chr('0', 11), chr('=', 13)}},
      {"punctuation", "[;,/~", {chr('[', 26), chr(';', 39), chr(',', 51), chr('/', 53), chr('~', 41)}},
  });
}

TEST(KeyDecoder, AltWithACharacter) {
  expect_cases({
      {"Alt+Q..P", "\x1bq\x1bp", keys(alt('q'), alt('p'))},
      {"Alt+A..L", "\x1b" "a\x1bl", keys(alt('a'), alt('l'))},
      {"Alt+Z..M, either case", "\x1bz\x1bM", keys(alt('z'), alt('m'))},
      {"Alt+1 Alt+0 Alt+- Alt+=", "\x1b" "1\x1b" "0\x1b-\x1b=",
       keys(kAlt1, alt_of_digit_row(of_character('0')), alt_of_digit_row(of_character('-')), kAltEquals)},
      {"Alt+Enter Alt+Tab Alt+Backspace", "\x1b\r\x1b\t\x1b\x7f", keys(kEnter, kAltTab, kBackspace)},
      {"Alt+Space stays a space", "\x1b ", {chr(' ', 57)}},
      {"Alt+Esc", "\x1b\x1bx", {terminal::extended(kEscape), chr('x', 45)}},
  });
}

TEST(KeyDecoder, LoneEscapeWaitsForItsNextByte) {
  terminal::KeyDecoder decoder({});
  decoder.feed("\x1b", kStart);
  EXPECT_EQ(decoder.pending_deadline(), kStart + 100ms);
  EXPECT_EQ(decoder.next(kStart + 99ms), std::nullopt);
  EXPECT_EQ(decoder.next(kStart + 100ms), chr(27, 1));
  EXPECT_EQ(decoder.pending_deadline(), std::nullopt);

  // A byte within the wait makes a sequence of it.
  decoder.feed("\x1b", kStart);
  decoder.feed("[", kStart + 60ms);
  EXPECT_EQ(decoder.pending_deadline(), kStart + 160ms);  // counted from the last byte
  decoder.feed("A", kStart + 120ms);
  EXPECT_EQ(decoder.next(kStart + 120ms), terminal::extended(kUp));
  EXPECT_EQ(decoder.next(kStart + 1s), std::nullopt);

  // A byte after the wait: Esc first, then the byte on its own.
  decoder.feed("\x1b", kStart);
  decoder.feed("x", kStart + 150ms);
  EXPECT_EQ(decoder.next(kStart + 150ms), chr(27, 1));
  EXPECT_EQ(decoder.next(kStart + 150ms), chr('x', 45));

  // The end of input does not wait.
  decoder.feed("\x1b", kStart);
  decoder.end_of_input();
  EXPECT_EQ(decoder.next(kStart), chr(27, 1));
}

TEST(KeyDecoder, SequencesSplitAcrossFeedsArePutTogether) {
  terminal::KeyDecoder decoder({});
  decoder.feed("ab\x1b[1", kStart);
  EXPECT_EQ(decoder.next(kStart), chr('a', 30));
  EXPECT_EQ(decoder.next(kStart), chr('b', 48));
  EXPECT_EQ(decoder.next(kStart), std::nullopt);
  decoder.feed(";5", kStart + 10ms);
  decoder.feed("Dc", kStart + 20ms);
  EXPECT_EQ(decoder.next(kStart + 20ms), terminal::extended(kCtrlLeft));
  EXPECT_EQ(decoder.next(kStart + 20ms), chr('c', 46));

  decoder.feed("\xc3", kStart);
  EXPECT_EQ(decoder.next(kStart + 50ms), std::nullopt);
  decoder.feed("\xa9", kStart + 50ms);
  EXPECT_EQ(decoder.next(kStart + 50ms), glyph(130));

  // The rest of a character that comes after the wait: each byte is its
  // CP437 code.
  decoder.feed("\xc3", kStart);
  decoder.feed("\xa9", kStart + 150ms);
  EXPECT_EQ(decoder.next(kStart + 150ms), chr(0xC3));
  EXPECT_EQ(decoder.next(kStart + 150ms), chr(0xA9));
}

TEST(KeyDecoder, ExpiredPartialsAfterAnEsc) {
  expect_cases({
      // ESC with one byte that could begin a sequence: Alt with that byte.
      {"Alt+O", "\x1bO", keys(alt('o'))},
      {"Alt+[", "\x1b[", keys(alt('['))},
      {"Alt+Esc", "\x1b\x1b", keys(kEscape)},
      // Anything longer that never ends is dropped whole.
      {"unfinished CSI", "\x1b[12;", {}},
      {"unfinished table sequence", "\x1b[1;5", {}},
      {"unfinished Linux console key", "\x1b[[", {}},
      {"unfinished Alt sequence", "\x1b\x1b[", {}},
  });
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  std::string overlong = "\x1b[" + std::string(200, '1') + "~b";
  expect_cases({
      {"unknown tilde key", "\x1b[99~a", {chr('a', 30)}},
      {"unknown final", "\x1b[1;5Xa", {chr('a', 30)}},
      {"private parameters and intermediates", "\x1b[?1;2 qa", {chr('a', 30)}},
      {"unknown SS3", "\x1bOza", {chr('a', 30)}},
      {"SS3 with a parameter", "\x1bO5Pa", {chr('a', 30)}},
      {"unknown rxvt $ form", "\x1b[9$a", {chr('a', 30)}},
      {"unknown Linux console key", "\x1b[[Za", {chr('a', 30)}},
      {"unknown after an Alt ESC", "\x1b\x1b[99~a", {chr('a', 30)}},
      {"over-long, memory bounded", overlong, {chr('b', 48)}},
      // A byte that cannot belong to a sequence breaks it off and counts.
      {"broken by a control byte", "\x1b[12\ra", {chr(13, 28), chr('a', 30)}},
      {"introducer broken off", "\x1b[\r", {terminal::extended(alt('[')), chr(13, 28)}},
  });
}

// Typed text in either encoding, whichever the terminal is taken to speak:
// well-formed UTF-8 of a character CP437 has is that character, marked as a
// glyph; any other byte from 128 up its own CP437 code.
TEST(KeyDecoder, TypedTextInEitherEncoding) {
  expect_cases({
      {"e acute in UTF-8", "\xc3\xa9", {glyph(130)}},
      {"box drawing and Greek in UTF-8", "\xe2\x95\x94\xce\xa3", {glyph(0xC9), glyph(0xE4)}},
      {"e acute and a box corner in CP437", "\x82\xc9", {chr(130), chr(0xC9)}},
      {"Cafe with a CP437 e acute", "Caf\x82", {chr('C', 46), chr('a', 30), chr('f', 33), chr(130)}},
      {"stray continuation byte", "\x80" "a", {chr(0x80), chr('a', 30)}},
      {"overlong form", "\xc0\xaf", {chr(0xC0), chr(0xAF)}},
      {"surrogate", "\xed\xa0\x80", {chr(0xED), chr(0xA0), chr(0x80)}},
      {"lead broken off by ASCII", "\xc3" "a", {chr(0xC3), chr('a', 30)}},
      {"lead broken off by another lead", "\xe2\xc3\xa9", {chr(0xE2), glyph(130)}},
      {"unfinished at the end of the wait", "a\xe2\x82", {chr('a', 30), chr(0xE2), chr(0x82)}},
      {"byte 255", "\xff", {chr(0xFF)}},
      {"Alt with a character outside ASCII: the character", "\x1b\xc3\xa9", {glyph(130)}},
      // The pictures of control codes are glyphs, not the keys of those codes.
      {"heart, note, inverse bullet, circle, left arrow, house", "\xe2\x99\xa5\xe2\x99\xaa\xe2\x97\x98\xe2\x97\x8b\xe2\x86\x90\xe2\x8c\x82",
       {glyph(3), glyph(13), glyph(8), glyph(9), glyph(27), glyph(127)}},
      // A character CP437 lacks is one event, never its bytes as codes.
      {"euro and o double acute", "\xe2\x82\xac\xc5\x91" "a", {terminal::kCharacterWithoutCode, terminal::kCharacterWithoutCode, chr('a', 30)}},
  });
}

TEST(KeyDecoder, RedirectedBytesAreCharacterCodesButNul) {
  terminal::KeyDecoder decoder({});
  decoder.feed_characters(std::string_view("\x1b[A\0\r\n\x7f", 7));
  Events events;
  while (auto event = decoder.next(kStart)) events.push_back(*event);
  EXPECT_EQ(events, (Events{chr(27), chr('['), chr('A'), chr(13), chr(10), chr(127)}));
}

TEST(KeyDecoder, ClearForgetsPartialAndReadyKeys) {
  terminal::KeyDecoder decoder({});
  decoder.feed("ab\x1b[", kStart);
  decoder.clear();
  EXPECT_EQ(decoder.pending_deadline(), std::nullopt);
  EXPECT_EQ(decoder.next(kStart + 1s), std::nullopt);
}

TEST(KeyTable, NoSequenceIsTheBeginningOfAnother) {
  auto sequences = terminal::terminal_key_sequences();
  for (const auto& a : sequences) {
    for (const auto& b : sequences) {
      if (&a == &b) continue;
      EXPECT_FALSE(b.bytes.starts_with(a.bytes)) << a.bytes.substr(1) << " / " << b.bytes.substr(1);
    }
  }
}

// ---- keys from terminfo

// The key capabilities of a terminal, as terminfo gives them, to the options
// its decoder gets.
terminal::DecoderOptions with_capabilities(const std::vector<std::pair<std::string, std::string>>& capabilities) {
  terminal::DecoderOptions options;
  options.terminal_keys = terminal::capability_key_sequences(capabilities);
  return options;
}

// A made-up terminal with sequences the table does not know, a few it knows
// already and a few that cannot be taken.
TEST(KeyDecoder, TheTerminalsOwnKeysFromItsTerminfoEntry) {
  terminal::DecoderOptions options = with_capabilities({
      {"kcuu1", "\x1b" "A"},            // VT52 style: otherwise Alt+A
      {"kf1", "\x1b[224z"},             // Sun style
      {"khome", "\x1b[214z"},
      {"kLFT", "\x1b[2D"},              // Shift+Left: the PC's plain Left
      {"kcbt", "\x1b[Z"},               // known already
      {"kend", "\x1b[4~"},              // known already
      {"kf2", "\x1b[1"},                // the beginning of known rows: not taken
      {"kcub1", "\x08"},                // a control byte: stays Backspace
      {"kf3", "\x1b[1;5P"},             // known already, as Ctrl+F1: the table wins
      {"kbs", "\x1b" "B"},              // no PC key: not taken
  });
  expect_cases({
      {"an ESC and a letter", "\x1b" "A", keys(kUp)},
      {"an unknown CSI form", "\x1b[224z\x1b[214z", keys(f(1), kHome)},
      {"a shifted key", "\x1b[2D", keys(kLeft)},
      {"rows the table has", "\x1b[Z\x1b[4~", keys(kShiftTab, kEnd)},
      {"a sequence that would shadow others", "\x1b[11~", keys(f(1))},
      {"a single control byte", "\x08", Events{chr(8, kBackspace)}},
      {"the table's meaning", "\x1b[1;5P", keys(f(1, With::Ctrl))},
      {"a capability with no PC key", "\x1b" "B", Events{terminal::extended(alt('b'))}},
  }, options);
  // Without the entry, the same bytes are what the table makes of them.
  expect_cases({{"an ESC and a letter, no entry", "\x1b" "A", Events{terminal::extended(alt('a'))}},
                {"an unknown CSI form, no entry", "\x1b[224z", Events{}}});
}

// Through this machine's terminfo: the entries of terminals whose keys no
// family of the table sends.
TEST(KeyDecoder, TerminfoEntriesOfOtherFamilies) {
  struct Entry {
    const char* term;
    std::string_view bytes;
    Events expected;
  };
  const Entry kEntries[] = {
      {"vt52", "\x1b" "A\x1b" "B\x1bP", keys(kUp, kDown, f(1))},
      {"sun", "\x1b[224z\x1b[214z\x1b[220z", keys(f(1), kHome, kEnd)},
      {"hpterm", "\x1bh\x1bp\x1bP", keys(kHome, f(1), kDelete)},
      {"xterm-256color", "\x1bOM\x1b[1;2D", Events{chr(13, kEnter), terminal::extended(kLeft)}},
  };
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.term);
    terminal::DecoderOptions options = with_capabilities(read_terminfo(e.term, terminal::key_capability_names()).value_or(terminal::TerminfoFacts{}).strings);
    EXPECT_EQ(decode(e.bytes, options), e.expected);
  }
}

}  // namespace
}  // namespace host
