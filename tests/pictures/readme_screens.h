// The screens the README shows: the demo BBS's request form in English and
// in Dutch with a caller's answers typed into it, and the sysop's list of
// requests, each as a caller's terminal shows it, read back cell by cell.
#pragma once

#include <string>
#include <vector>

#include "terminal/frame.h"

namespace pictures {

struct ReadmeScreen {
  std::string name;  // "form-english": the picture is docs/pictures/form-english.png
  terminal::Cells cells;
};

// Runs the built programs over the demo screens in a pseudo-terminal, each
// up to where it waits for the caller. Throws std::runtime_error, with the
// screen as it stood, when a program does not get there.
std::vector<ReadmeScreen> readme_screens();

}  // namespace pictures
