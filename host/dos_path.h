// DOS names on the host's file system: every drive letter stands for "/",
// "\" becomes "/", and each component is found ignoring the case of a to z,
// so that "FILEREQ.BBS" and "FileReq.bbs" reach the same file.
#pragma once

#include <string>
#include <string_view>

#include "terminal/ascii_case.h"  // equal_ignoring_case, which the lookup uses

namespace host {

// The host path for a DOS path such as "C:\BBS\FileReq.bbs" (the drive is
// optional; "\" and "/" both separate components). Each component is spelled
// as given where that entry exists, else as the first entry of its directory
// in byte order that matches it ignoring the case of a to z; a component that
// does not exist keeps the given spelling, so a new file is created as given.
std::string host_path_for(std::string_view dos_path);

}  // namespace host
