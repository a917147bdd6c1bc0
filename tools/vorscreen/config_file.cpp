// Writing GaLmOr.cfg.
#include "tools/vorscreen/config_file.h"

namespace vorscreen {

std::string config_text(std::string_view screen_directory) {
  std::string text;
  text += "; Written by vorscreen. The line after the marker names the screen directory.\r\n";
  text += ";VORLINDE\r\n";
  text += std::string(screen_directory) + "\r\n";
  return text;
}

}  // namespace vorscreen
