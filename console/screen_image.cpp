// Placeholder until the files can open an image: always "File not found".
#include "console/screen_image.h"

#include "console/termination.h"

namespace console {

void load_screen_image(Console& console, std::string_view, Where where) { fatal_error(console, 53, where); }

}  // namespace console
