// The ncurses side of the byte comparison: runs the ncurses reference
// program on the same grids, in both its ways of setting the window's
// background, checks by replaying its bytes on a terminal that it drew
// exactly those grids, and takes for each grid the smaller count.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "terminal/frame.h"

namespace bench {

struct NcursesCosts {
  std::size_t startup = 0;          // written before the first refresh (newterm, colours)
  std::size_t setup = 0;            // of the first grid's bytes: the terminal set-up before its clear
  std::vector<std::size_t> grids;   // each grid's refresh, the first one's set-up included
  std::vector<std::string> bytes;   // what each grid's refresh wrote
  std::vector<std::string> ways;    // which way of the reference gave each count
  std::size_t total_first() const { return startup + grids.at(0); }
};

// Throws std::runtime_error when the reference fails or draws anything else.
// With `cp437` as TERM=ansi for a BBS client, else as a UTF-8 xterm.
NcursesCosts ncurses_costs(const std::vector<terminal::Frame>& grids, bool cp437 = false);

}  // namespace bench
