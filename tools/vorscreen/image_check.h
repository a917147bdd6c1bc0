// Checks a screen image file and says, in plain words, what vorlinde and
// vorlesk will show from it, where they will fail, and where their texts
// will run into the image's.
#pragma once

#include <string>
#include <string_view>

namespace vorscreen {

struct CheckReport {
  bool loads = false;   // the programs load it without a run-time error
  bool warned = false;  // it loads, but the screen will not show what it means to
  std::string text;     // lines for the user, each ending in '\n'
};

// `name` is the file's name as the user gave it; `file` its bytes. The rows
// the programs print on are checked for the images they load by that name.
CheckReport check_image(std::string_view name, std::string_view file);

}  // namespace vorscreen
