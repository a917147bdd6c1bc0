// The start-up both programs share: language, home and screen directory.
#pragma once

#include <string>

#include "common/messages.h"
#include "console/console.h"

namespace common {

struct StartupState {
  Language language = Language::English;
  std::string home;              // ends in "\"
  std::string screen_directory;  // ends in "\"
};

// Command text, screen cleared, usage screen for an empty text, language,
// BBS home, screen directory. Returns only when all were found.
StartupState run_startup(console::Console& console);

}  // namespace common
