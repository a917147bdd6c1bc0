// The main routine's whole body: one program run on the real host over this
// process. The one place that builds host::LinuxHost for the programs, so
// that the console library knows the machine only through host::Host.
#pragma once

#include "bbs/startup.h"
#include "console/console.h"

namespace start {

// The arguments after the program name and the process environment go to
// the run, the drop file VOR_DROPFILE names to `logic`; returns the exit code.
int run_on_linux(console::ProgramIdentity identity, int argc, char** argv, bbs::DoorLogic logic);

}  // namespace start
