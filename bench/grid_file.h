// Cell grids as the bench hands them to the ncurses reference program: one
// record per screen, the 4000 cell bytes in display-memory layout followed
// by the cursor (row, column, visible), so both sides draw the same screens.
#pragma once

#include <string>
#include <vector>

#include "terminal/frame.h"

namespace bench {

// Throws std::runtime_error when the file cannot be written or read.
void write_grids(const std::string& path, const std::vector<terminal::Frame>& grids);
std::vector<terminal::Frame> read_grids(const std::string& path);

}  // namespace bench
