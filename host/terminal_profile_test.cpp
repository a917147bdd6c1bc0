// TERM to profile, through the terminfo database of this machine (Debian's
// ncurses-base and ncurses-term), and the sysop's extras.
#include "terminal/terminal_profile.h"

#include "host/terminfo.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct Expected {
  const char* term;
  terminal::ProfileSource source;
  terminal::Encoding encoding;
  bool background_erase;
  bool erase_characters;
  bool repeat;
  bool insert_delete_lines;
  bool scroll_region;
  bool bright_by_bold;
  bool autowrap_switch;
  bool cursor_hiding;
  bool cursor_shapes;
  bool cursor_addressing;
};

constexpr auto T = terminal::ProfileSource::Terminfo;
constexpr auto B = terminal::ProfileSource::AnsiBbs;
constexpr auto S = terminal::ProfileSource::SafeAnsi;
constexpr auto U = terminal::Encoding::Utf8;
constexpr auto C = terminal::Encoding::Cp437;

// In a UTF-8 locale.      source enc bce  ech  rep  il/dl csr  bold  awm  hide shape cup
const Expected kTable[] = {
    {"xterm-256color",      T, U, true,  true,  true,  true,  true,  false, true,  true,  true,  true},
    // Exactly 16 colours: bright foregrounds are SGR 90-97; 8 colours bold.
    {"xterm-16color",       T, U, true,  true,  true,  true,  true,  false, true,  true,  true,  true},
    {"xterm",               T, U, true,  true,  true,  true,  true,  true,  true,  true,  true,  true},
    {"screen",              T, U, false, false, false, true,  true,  true,  false, true,  false, true},
    {"tmux-256color",       T, U, false, false, false, true,  true,  false, false, true,  true,  true},
    {"linux",               T, U, true,  true,  false, true,  true,  true,  true,  true,  false, true},
    {"vt100",               T, U, false, false, false, false, true,  true,  true,  false, false, true},
    {"vt220",               T, U, false, true,  false, true,  true,  true,  true,  true,  false, true},
    {"dumb",                T, U, false, false, false, false, false, true,  false, false, false, false},
    // ANSI-BBS names: the BBS set in CP437 whatever their entries promise
    // (ansi's has REP, ECH and IL/DL; cons25's ECH and IL/DL).
    {"ansi",                B, C, true,  false, false, false, false, true,  true,  true,  false, true},
    {"pc3",                 B, C, true,  false, false, false, false, true,  true,  true,  false, true},
    {"cons25",              B, C, true,  false, false, false, false, true,  true,  true,  false, true},
    {"syncterm",            B, C, true,  false, false, false, false, true,  true,  true,  false, true},
    // Unknown to terminfo: the safe set, erases leaving the default background.
    {"no-such-terminal-xyz", S, U, false, false, false, false, false, true,  true,  true,  false, true},
    {"",                    S, U, false, false, false, false, false, true,  true,  true,  false, true},
};

TEST(TerminalProfile, EachTermGetsWhatItsEntryOrTheBbsSetAllows) {
  for (const Expected& e : kTable) {
    SCOPED_TRACE(e.term);
    terminal::TerminalProfile p = detect_terminal_profile("UTF-8", e.term, "");
    EXPECT_EQ(p.source, e.source);
    EXPECT_EQ(p.encoding, e.encoding);
    EXPECT_EQ(p.has(terminal::Capability::BackgroundErase), e.background_erase);
    EXPECT_EQ(p.has(terminal::Capability::EraseCharacters), e.erase_characters);
    EXPECT_EQ(p.has(terminal::Capability::Repeat), e.repeat);
    EXPECT_EQ(p.has(terminal::Capability::InsertDeleteLines), e.insert_delete_lines);
    EXPECT_EQ(p.has(terminal::Capability::ScrollRegion), e.scroll_region);
    EXPECT_EQ(p.bright_by_bold, e.bright_by_bold);
    EXPECT_EQ(p.has(terminal::Capability::AutowrapSwitch), e.autowrap_switch);
    EXPECT_EQ(p.has(terminal::Capability::CursorHiding), e.cursor_hiding);
    EXPECT_EQ(p.has(terminal::Capability::CursorShapes), e.cursor_shapes);
    EXPECT_EQ(p.has(terminal::Capability::CursorAddressing), e.cursor_addressing);
    EXPECT_EQ(p.ansi_bbs, e.source == B);
  }
}

TEST(TerminalProfile, TheLocaleChoosesTheEncodingExceptForBbsNames) {
  EXPECT_EQ(detect_terminal_profile("utf8", "xterm-256color", "").encoding, terminal::Encoding::Utf8);
  EXPECT_EQ(detect_terminal_profile("ANSI_X3.4-1968", "xterm-256color", "").encoding, terminal::Encoding::Cp437);
  EXPECT_EQ(detect_terminal_profile("ANSI_X3.4-1968", "no-such-terminal-xyz", "").encoding, terminal::Encoding::Cp437);
  EXPECT_EQ(detect_terminal_profile("UTF-8", "ansi-bbs", "").encoding, terminal::Encoding::Cp437);
}

TEST(TerminalProfile, TheSysopsExtrasCountForBbsNamesOnly) {
  terminal::TerminalProfile all = detect_terminal_profile("UTF-8", "pc3", " REP,Ech  csr,unknown");
  EXPECT_TRUE(all.has(terminal::Capability::Repeat));
  EXPECT_TRUE(all.has(terminal::Capability::EraseCharacters));
  EXPECT_TRUE(all.has(terminal::Capability::ScrollRegion));
  EXPECT_FALSE(all.has(terminal::Capability::InsertDeleteLines));  // CSI M is music to some clients

  terminal::TerminalProfile some = detect_terminal_profile("UTF-8", "ansi", "rep");
  EXPECT_TRUE(some.has(terminal::Capability::Repeat));
  EXPECT_FALSE(some.has(terminal::Capability::EraseCharacters));
  EXPECT_EQ(detect_terminal_profile("UTF-8", "ansi", "nonsense"), terminal::ansi_bbs_profile(""));

  // An xterm gets what terminfo says, whatever the sysop allows the callers.
  EXPECT_EQ(detect_terminal_profile("UTF-8", "screen", "rep,ech"), detect_terminal_profile("UTF-8", "screen", ""));
}

TEST(TerminalProfile, TheEntrysSizeIsKeptForLater) {
  terminal::TerminalProfile vt100 = detect_terminal_profile("UTF-8", "vt100", "");
  EXPECT_EQ(vt100.rows, 24);
  EXPECT_EQ(vt100.columns, 80);
}

}  // namespace
}  // namespace host
