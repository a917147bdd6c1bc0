// The screens the byte comparison is about, as the programs draw them on a
// UTF-8 xterm: what each cost in bytes and the cell grid it left, read back
// through libvterm. Each is measured from the moment the program had shown
// the screen before it (or from its start) to the moment it waits again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/bbs_home.h"
#include "host/frame.h"

namespace bench {

struct MeasuredScreen {
  std::string name;
  std::string bytes;   // exactly what the program wrote for it
  host::Frame grid;    // what the terminal showed afterwards
  host::Frame before;  // and before (a first frame: a blank screen)
};

// vorlinde in English on the demo form: the first frame, as far as the
// first wait for a key (start-up sequences included), then one character
// typed at the end of a partly typed file name.
std::vector<MeasuredScreen> measure_form(const BbsHome& home);

// vorlesk in English on `home`'s request file (at least 24 lines): the
// first page as far as the wait for Enter, then the next page after Enter.
std::vector<MeasuredScreen> measure_listing(const BbsHome& home);

// One scroll of the print window, done by our renderer on its own: `page`
// is on the terminal with the cursor at row 24, then one more request line
// is printed there, which scrolls rows 1 to 24 up by one row.
struct ScrollMeasure {
  MeasuredScreen scrolled;     // bytes: the scroll alone, after the page
  std::size_t row_glyph_bytes;  // the glyph bytes of the printed row
  std::size_t row_draw_bytes;   // what drawing that row alone costs where it ends up, on a blank row
};
ScrollMeasure measure_scroll(const host::Frame& page, const std::string& line);

// What the renderer sends to take the terminal over, before any frame.
std::string renderer_start_sequences();

}  // namespace bench
