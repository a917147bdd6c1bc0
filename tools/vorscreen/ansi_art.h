// ANSI art (code page 437 bytes with ANSI.SYS colour and cursor sequences)
// drawn onto an 80-column canvas, the top 25 rows of which are a screen.
#pragma once

#include <string_view>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

// What SGR 5 (blink) means in the art.
enum class BlinkMeaning {
  Blink,             // the blink bit, as DOS shows it
  BrightBackground,  // iCE colours: a bright background
};

struct AnsiOptions {
  BlinkMeaning sgr5 = BlinkMeaning::Blink;
};

struct AnsiArt {
  Screen screen;          // rows 1 to 25 of the art; the rest blank, light grey on black
  int height = 0;         // the lowest row anything was drawn on; 0 when nothing was
  int dimmed_cells = 0;   // cells drawn on a bright background, written in its normal shade
};

// Draws `art` (the art bytes only: see art_bytes in sauce.h). Never fails:
// sequences it does not know are skipped.
AnsiArt convert_ansi(std::string_view art, const AnsiOptions& options = {});

}  // namespace vorscreen
