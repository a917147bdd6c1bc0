// A picture of a screen as the PC shows it: 80 x 25 cells in the IBM VGA
// 8 x 16 font and the VGA palette, 640 x 400 pixels, drawn and written as
// PNG by libansilove.
#pragma once

#include <string>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

constexpr int kCellWidthPixels = 8;
constexpr int kCellHeightPixels = 16;

// The PNG bytes. Throws ToolError, with libansilove's reason, when it fails.
std::string png_picture(const Screen& screen);

}  // namespace vorscreen
