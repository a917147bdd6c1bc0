// The request entry form of vorlinde.
#pragma once

#include "bbs/startup.h"
#include "console/console.h"

namespace entry {

constexpr console::ProgramIdentity kIdentity{"VORLINDE", "Vorlinde 1.0 - file request entry"};

// The whole program after the console services have started (a
// bbs::DoorLogic).
void run_vorlinde(console::Console& console, const bbs::DropFileReading& drop_file);

}  // namespace entry
