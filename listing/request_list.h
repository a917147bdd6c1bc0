// The request list of vorlesk.
#pragma once

#include "bbs/startup.h"
#include "console/console.h"

namespace listing {

constexpr console::ProgramIdentity kIdentity{"VORLESK ", "Vorlesk 1.0 - file request list"};

// Everything after the start-up: header, lines, page pauses, final wait.
[[noreturn]] void list_requests(console::Console& console, const bbs::StartupState& state);

// The whole program after the console services have started (a
// bbs::DoorLogic).
void run_vorlesk(console::Console& console, const bbs::DropFileReading& drop_file);

}  // namespace listing
