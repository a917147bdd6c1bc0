// The request entry form of vorlinde.
#pragma once

#include "common/startup.h"
#include "console/console.h"

namespace entry {

constexpr console::ProgramIdentity kIdentity{"VORLINDE", "Vorlinde 1.0 - file request entry"};

// The whole program after the console services have started (a
// common::DoorLogic).
void run_vorlinde(console::Console& console, const common::DropFileReading& drop_file);

}  // namespace entry
