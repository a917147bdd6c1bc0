// vorscreen as a function: the command line in, text on two streams and an
// exit status out (0 success, 1 a file could not be used or an image cannot
// be loaded, 2 a wrong command line, 3 check warned about an image that
// loads).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsageFailure = 2;
constexpr int kWarnings = 3;

struct ToolIo {
  std::ostream& out;
  std::ostream& err;
  // Shows a screen on the terminal until a key is pressed; gives the exit status.
  std::function<int(const Screen&, std::ostream& err)> show;
};

int run_vorscreen(const std::vector<std::string>& arguments, ToolIo& io);

}  // namespace vorscreen
