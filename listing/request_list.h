// The request list of vorlesk.
#pragma once

#include "common/startup.h"
#include "console/console.h"

namespace listing {

constexpr console::ProgramIdentity kIdentity{"VORLESK ", "Vorlesk 1.0 - file request list"};

// The whole program after the console services have started.
void run_vorlesk(console::Console& console);

}  // namespace listing
