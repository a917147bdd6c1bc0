// Helpers for unit tests of the doors: a door's logic run on a FakeHost the
// way the start-up runs it on the real host.
#pragma once

#include <string>
#include <vector>

#include "bbs/startup.h"
#include "console/test_support.h"
#include "tests/doubles/fake_host.h"

namespace bbs::testing {

// Runs `logic` as a whole program: the drop file VOR_DROPFILE names in
// `environment` read first, through the host's files, and handed to it.
console::testing::RunResult run_door(host::FakeHost& host, DoorLogic logic, std::vector<std::string> arguments,
                                     std::vector<std::string> environment);

}  // namespace bbs::testing
