// Helpers for unit tests of the console services: a Console on a FakeHost,
// and running a piece of program logic to its ending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/termination.h"
#include "tests/doubles/fake_host.h"

namespace console::testing {

constexpr ProgramIdentity kTestIdentity{"TESTPROG", "Test 1.0"};

// How one run of some program logic ended.
struct RunResult {
  int exit_code = 0;
  ProgramEnding ending;       // as caught, before the termination steps
  TextScreen screen;          // the text screen at the ending
  RunRecord record;           // as run_program hands it on, after the termination steps
};

// Runs `logic` on `host` as a whole program would run, noting the ending.
RunResult run_logic(host::FakeHost& host, const std::function<void(Console&)>& logic,
                    std::vector<std::string> arguments = {}, std::vector<std::string> environment = {});

// The text of one row of a text screen (80 bytes, trailing blanks kept).
std::string row_text(const TextScreen& screen, int row);

}  // namespace console::testing
