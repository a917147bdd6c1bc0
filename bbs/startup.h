// The start-up both programs share: language, home and screen directory,
// and the BBS's drop file.
#pragma once

#include <optional>
#include <string>

#include "bbs/drop_file.h"
#include "bbs/messages.h"
#include "console/console.h"

namespace bbs {

struct StartupState {
  Language language = Language::English;
  std::string home;              // ends in "\"
  std::string screen_directory;  // ends in "\"
  std::optional<DropFile> drop_file;  // when VOR_DROPFILE names one
};

// A door's logic: the console, and the drop file as the process's start-up
// read it, once, before the host was made.
using DoorLogic = void (*)(console::Console& console, const DropFileReading& drop_file);

// Command text, screen cleared, usage screen for an empty text, language,
// BBS home, screen directory, the drop file judged when one is named.
// Returns only when all were found.
StartupState run_startup(console::Console& console, const DropFileReading& drop_file);

}  // namespace bbs
