// The screen's cells handed to libansilove's binary loader, whose format is
// the display memory itself: character and attribute byte, 80 cells a row.
#include "tools/vorscreen/png_picture.h"

#include <ansilove.h>
#include <sys/mman.h>

#include "terminal/pc_colours.h"
#include "tools/vorscreen/tool_error.h"

namespace vorscreen {

namespace {

// The programs show the blink bit as blinking text on the background's
// normal shade, never as a bright background. A still picture shows the
// text as it stands when it is lit, so the bit goes: libansilove without
// iCE colours would otherwise draw black under it as dark grey.
terminal::Cells cells_as_pictured(const Screen& screen) {
  terminal::Cells cells = screen.cells;
  for (std::size_t attribute = 1; attribute < cells.size(); attribute += 2) {
    cells[attribute] &= static_cast<std::uint8_t>(~terminal::kBlinkBit);
  }
  return cells;
}

}  // namespace

std::string png_picture(const Screen& screen) {
  terminal::Cells cells = cells_as_pictured(screen);
  ansilove_ctx context;
  ansilove_options options;
  if (ansilove_init(&context, &options) != 0) throw ToolError("libansilove could not start");
  options.font = ANSILOVE_FONT_CP437;
  options.bits = kCellWidthPixels;
  options.columns = kColumns;
  options.icecolors = false;
  context.buffer = cells.data();
  context.length = cells.size();

  std::string png;
  std::string failure;
  if (ansilove_binary(&context, &options) == 0 && context.png.buffer != nullptr) {
    png.assign(reinterpret_cast<const char*>(context.png.buffer), static_cast<std::size_t>(context.png.length));
  } else {
    const char* reason = ansilove_error(&context);
    failure = reason != nullptr ? reason : "no reason given";
  }
  // The cells are ours, not a mapping of a file: ansilove_clean must not unmap them.
  context.buffer = static_cast<std::uint8_t*>(MAP_FAILED);
  ansilove_clean(&context);
  if (!failure.empty()) throw ToolError("libansilove could not draw the picture: " + failure);
  return png;
}

}  // namespace vorscreen
