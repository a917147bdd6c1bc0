// Test helpers, in the unit tests' helper library.
#include "bbs/test_support.h"

#include "bbs/drop_file.h"

namespace bbs::testing {

console::testing::RunResult run_door(host::FakeHost& host, DoorLogic logic, std::vector<std::string> arguments,
                                     std::vector<std::string> environment) {
  // Has to come before the call below, which moves `environment` away.
  const DropFileReading drop_file = read_named_drop_file(host.files(), environment);
  // The lambda holds `drop_file` by reference, so it may only be called while this function's
  // frame is alive.
  return console::testing::run_logic(
      host, [logic, &drop_file](console::Console& console) { logic(console, drop_file); }, std::move(arguments),
      std::move(environment));
}

}  // namespace bbs::testing
