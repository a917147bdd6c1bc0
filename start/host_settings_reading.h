// The sysop's settings for the real host, from the run's environment:
// VOR_CONNECTION (auto, terminal, plain, or tcp:HOST:PORT for a door that
// connects to its BBS), VOR_TELNET, VOR_CHARSET, VOR_KEY127, VOR_TERM_EXTRAS,
// VOR_OUTPUT_TIMEOUT and TERM.
// Read once at start.
#pragma once

#include <string>
#include <vector>

#include "host/host_settings.h"

namespace start {

struct HostSettingsReading {
  host::HostSettings settings;
  std::string error;  // empty when every value was understood
};

// Entries spelled exactly as the names count, the first one as getenv finds
// it (as for every VOR_ setting); an empty value is the default.
// VOR_TERM_EXTRAS is a list of words, never an error.
HostSettingsReading read_host_settings(const std::vector<std::string>& environment);

// The process takes its character handling (LC_CTYPE) from the environment's
// locale; the name of that locale's character set ("UTF-8", "ANSI_X3.4-1968").
std::string adopt_locale_codeset();

}  // namespace start
