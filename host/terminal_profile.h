// What kind of terminal is on the other side: how cell bytes are encoded and
// whether it follows the ANSI-BBS conventions.
#pragma once

#include <string_view>

namespace host {

enum class Encoding { Utf8, Cp437 };

struct TerminalProfile {
  Encoding encoding = Encoding::Utf8;
  bool ansi_bbs = false;  // TERM names an ANSI-BBS client: CP437, 127 is Del
};

// From the locale's character set and TERM, as the host decides at start.
TerminalProfile detect_terminal_profile(std::string_view codeset, std::string_view term);

}  // namespace host
