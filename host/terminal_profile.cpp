// Choosing the output encoding from the locale and TERM.
#include "host/terminal_profile.h"

#include <array>
#include <cctype>
#include <string>

namespace host {

namespace {

constexpr std::array<std::string_view, 6> kAnsiBbsTerms = {"ansi-bbs", "syncterm", "pc3", "ansi", "pcansi", "cons25"};

bool is_utf8(std::string_view codeset) {
  std::string folded;
  for (char c : codeset) {
    if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded == "utf8";
}

}  // namespace

TerminalProfile detect_terminal_profile(std::string_view codeset, std::string_view term) {
  TerminalProfile profile;
  for (std::string_view name : kAnsiBbsTerms) {
    if (term == name) profile.ansi_bbs = true;
  }
  profile.encoding = (is_utf8(codeset) && !profile.ansi_bbs) ? Encoding::Utf8 : Encoding::Cp437;
  return profile;
}

}  // namespace host
