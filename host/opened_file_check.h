// The check between an open made without waiting and a file's first use,
// for every file the programs open where others may have planted a name:
// what was opened is looked at before anything can block on it.
#pragma once

#include <sys/types.h>

#include "host/file_system.h"

namespace host {

// Keeps the handle of an open made non-blocking (`descriptor`, or -1 with
// errno still set by the open) when `allowed` takes what it opened, blocking
// as usual from now on; else the error `refusal`.
OpenOutcome kept_if(int descriptor, bool (*allowed)(mode_t), int refusal);

bool is_regular(mode_t mode);

}  // namespace host
