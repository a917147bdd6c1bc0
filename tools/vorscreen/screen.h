// The 80 x 25 colour text screen the tool works on is the programs' own
// frame: its cells in display-memory layout, row after row, character byte
// then attribute byte. The tool leaves the frame's cursor alone.
#pragma once

#include <cstdint>

#include "console/text_screen.h"
#include "terminal/frame.h"

namespace vorscreen {

using Screen = terminal::Frame;
using terminal::kColumns;
using terminal::kRows;

// What the programs print in: light grey on black.
constexpr std::uint8_t kDefaultAttribute = console::TextScreen{}.attribute;

// The screen as the programs clear it.
Screen blank_screen();

}  // namespace vorscreen
