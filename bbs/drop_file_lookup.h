// The BBS's drop file named by VOR_DROPFILE, judged at start-up (it was
// read before the console was made, and handed to the program's logic).
#pragma once

#include <optional>

#include "bbs/drop_file.h"
#include "bbs/messages.h"
#include "console/console.h"

namespace bbs {

// What `reading` found, or none when VOR_DROPFILE is not set. A file that
// cannot be read or does not parse ends the run with a message, a pause of
// one second and the normal end, before anything is asked or written.
std::optional<DropFile> find_drop_file(console::Console& console, const DropFileReading& reading,
                                                Language language);

}  // namespace bbs
