// What kind of terminal is on the other side: how cell bytes are encoded,
// whether it follows the ANSI-BBS conventions, and which sequences the
// renderer may send it. Built once at start from TERM and the terminfo
// database (docs/terminals.md says which terminal gets what).
#pragma once

#include <optional>
#include <string_view>

#include "terminal/terminfo_facts.h"

namespace terminal {

enum class Encoding { Utf8, Cp437 };

// Where a profile's capabilities come from.
enum class ProfileSource {
  Terminfo,  // the terminal's terminfo entry
  AnsiBbs,   // a BBS terminal name: what every ANSI-BBS client understands
  SafeAnsi,  // terminfo knows nothing of TERM
};

// Every capability names a sequence in its one standard form; the renderer
// sends nothing a profile leaves out. The defaults are a terminal that has
// all of them (a modern xterm without REP).
struct TerminalProfile {
  Encoding encoding = Encoding::Utf8;
  bool ansi_bbs = false;  // TERM names an ANSI-BBS client: CP437, 127 is Del
  ProfileSource source = ProfileSource::Terminfo;

  Capabilities capabilities = Capabilities::all().without(Capability::Repeat);
  bool bright_by_bold = false;       // 8 colours: bright foregrounds are bold, SGR 22/25 unknown
  bool last_column_wraps = false;    // without DECAWM: writing column 80 moves on at once
  int rows = 0;                      // terminfo's size; 0 when it gives none
  int columns = 0;

  bool has(Capability capability) const { return capabilities.has(capability); }
  bool operator==(const TerminalProfile&) const = default;
};

// What an ANSI-BBS client gets: cursor addressing and steps, ED, EL, SGR 0,
// 1, 5, 30-37 and 40-47 with erases in the current colours, DECAWM and
// DECTCEM; and of REP, ECH and DECSTBM those that `extras` names (the
// capability table's words "rep", "ech" and "csr", in any case, split by
// commas or blanks; others are ignored).
TerminalProfile ansi_bbs_profile(std::string_view extras);
// For a TERM that terminfo does not know: the ANSI-BBS set with erases that
// leave the terminal's default background, so every coloured blank is written.
TerminalProfile safe_ansi_profile(Encoding encoding);
// What the terminfo entry promises.
TerminalProfile terminfo_profile(const TerminfoFacts& facts, Encoding encoding);

// Whether TERM names an ANSI-BBS client (ansi-bbs, syncterm, pc3, ansi,
// pcansi, cons25), whose terminfo entry is never read.
bool names_ansi_bbs_client(std::string_view term);

// Whether a locale's character set is UTF-8 ("UTF-8", "utf8", "UTF_8", ...).
bool names_utf8(std::string_view codeset);

// The profile for `term`: an ANSI-BBS name (ansi-bbs, syncterm, pc3, ansi,
// pcansi, cons25) gets the ANSI-BBS set in CP437 whatever terminfo says;
// any other name its terminfo entry (`facts`, none: the safe profile) in
// UTF-8 when `codeset` is UTF-8, CP437 otherwise. `extras` is the sysop's
// VOR_TERM_EXTRAS and counts only for the ANSI-BBS names.
TerminalProfile choose_terminal_profile(std::string_view codeset, std::string_view term, std::string_view extras,
                                        const std::optional<TerminfoFacts>& facts);

}  // namespace terminal
