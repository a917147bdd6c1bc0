// Choosing a terminal's profile from the locale, TERM, terminfo and the
// sysop's extras.
#include "terminal/terminal_profile.h"

#include <array>
#include <string>

#include "terminal/ascii_case.h"

namespace terminal {

namespace {

// Set by BBS software for every caller alike, whatever client the caller
// uses: their terminfo entries promise more than many clients keep.
constexpr std::array<std::string_view, 6> kAnsiBbsTerms = {"ansi-bbs", "syncterm", "pc3", "ansi", "pcansi", "cons25"};

std::string folded(std::string_view text, bool drop_separators) {
  std::string out;
  for (char c : text) {
    if (drop_separators && (c == '-' || c == '_')) continue;
    out += ascii_lower(c);  // not the locale's tolower: TERM and codesets are ASCII
  }
  return out;
}


// The lower-case words of `text`, split by commas and blanks.
template <typename Each>
void for_each_word(std::string_view text, Each each) {
  std::string lowered = folded(text, false);
  std::size_t at = 0;
  while (at < lowered.size()) {
    std::size_t end = lowered.find_first_of(", \t", at);
    if (end == std::string::npos) end = lowered.size();
    if (end > at) each(std::string_view(lowered).substr(at, end - at));
    at = end + 1;
  }
}

// The sequences every ANSI-BBS client and every ANSI terminal keeps.
TerminalProfile common_ansi_set() {
  TerminalProfile profile;
  profile.capabilities = ansi_bbs_capabilities();
  profile.bright_by_bold = true;
  return profile;
}

}  // namespace

bool names_ansi_bbs_client(std::string_view term) {
  for (std::string_view name : kAnsiBbsTerms) {
    if (term == name) return true;
  }
  return false;
}

bool names_utf8(std::string_view codeset) { return folded(codeset, true) == "utf8"; }

TerminalProfile ansi_bbs_profile(std::string_view extras) {
  TerminalProfile profile = common_ansi_set();
  profile.encoding = Encoding::Cp437;
  profile.ansi_bbs = true;
  profile.source = ProfileSource::AnsiBbs;
  for_each_word(extras, [&](std::string_view word) {
    for (const CapabilityRow& row : capability_table()) {
      if (!row.extras_word.empty() && word == row.extras_word) profile.capabilities.set(row.capability, true);
    }
  });
  return profile;
}

TerminalProfile safe_ansi_profile(Encoding encoding) {
  TerminalProfile profile = common_ansi_set();
  profile.encoding = encoding;
  profile.source = ProfileSource::SafeAnsi;
  profile.capabilities.set(Capability::BackgroundErase, false);
  return profile;
}

TerminalProfile terminfo_profile(const TerminfoFacts& facts, Encoding encoding) {
  TerminalProfile profile;
  profile.encoding = encoding;
  profile.source = ProfileSource::Terminfo;
  profile.capabilities = facts.capabilities;
  // Fewer than 16 colours (none given included): the 8 with bold for bright.
  profile.bright_by_bold = facts.colours < 16;
  profile.last_column_wraps =
      !facts.capabilities.has(Capability::AutowrapSwitch) && facts.wraps_at_margin && !facts.delays_wrap;
  profile.rows = facts.height;
  profile.columns = facts.width;
  return profile;
}

TerminalProfile choose_terminal_profile(std::string_view codeset, std::string_view term, std::string_view extras,
                                        const std::optional<TerminfoFacts>& facts) {
  if (names_ansi_bbs_client(term)) return ansi_bbs_profile(extras);
  Encoding encoding = names_utf8(codeset) ? Encoding::Utf8 : Encoding::Cp437;
  return facts ? terminfo_profile(*facts, encoding) : safe_ansi_profile(encoding);
}

}  // namespace terminal
