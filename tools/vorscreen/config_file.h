// The configuration file GaLmOr.cfg as the programs read it: the line after
// the marker line ";VORLINDE" names the screen directory. DOS text: CR LF.
#pragma once

#include <string>
#include <string_view>

namespace vorscreen {

// A whole GaLmOr.cfg naming `screen_directory`: a comment, the marker line
// and the directory.
std::string config_text(std::string_view screen_directory);

}  // namespace vorscreen
