// The screens the byte comparison is about, as the programs draw them on a
// UTF-8 xterm or a CP437 BBS client: what each cost in bytes and the cell
// grid it left, read back through libvterm. Each is measured from the moment the program had shown
// the screen before it (or from its start) to the moment it waits again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/bbs_home.h"
#include "terminal/frame.h"
#include "terminal/terminal_profile.h"

namespace bench {

// The terminal the programs are run on.
struct BenchTerminal {
  const char* name;      // the benchmarks' name part: "" for the xterm
  const char* term;      // TERM
  const char* language;  // LANG
  const char* extras;    // VOR_TERM_EXTRAS
  bool cp437;            // a BBS client: CP437 bytes, bold for bright
};
// A UTF-8 xterm (its terminfo entry has REP); a BBS client as TERM=ansi,
// with the ANSI-BBS set only and with the sysop's REP and ECH.
inline constexpr BenchTerminal kXterm{"", "xterm-256color", "C.UTF-8", "", false};
inline constexpr BenchTerminal kBbsClient{"cp437/", "ansi", "C", "", true};
inline constexpr BenchTerminal kBbsClientWithExtras{"cp437_rep/", "ansi", "C", "rep,ech", true};

struct MeasuredScreen {
  std::string name;
  std::string bytes;   // exactly what the program wrote for it
  terminal::Frame grid;    // what the terminal showed afterwards
  terminal::Frame before;  // and before (a first frame: a blank screen)
};

// vorlinde in English on the demo form: the first frame, as far as the
// first wait for a key (start-up sequences included), then one character
// typed at the end of a partly typed file name.
std::vector<MeasuredScreen> measure_form(const BbsHome& home, const BenchTerminal& terminal = kXterm);

// vorlesk in English on `home`'s request file (at least 24 lines): the
// first page as far as the wait for Enter, then the next page after Enter.
std::vector<MeasuredScreen> measure_listing(const BbsHome& home, const BenchTerminal& terminal = kXterm);

// One scroll of the print window, done by our renderer on its own: `page`
// is on the terminal with the cursor at row 24, then one more request line
// is printed there, which scrolls rows 1 to 24 up by one row.
struct ScrollMeasure {
  MeasuredScreen scrolled;     // bytes: the scroll alone, after the page
  std::size_t row_glyph_bytes;  // the glyph bytes of the printed row
  std::size_t row_draw_bytes;   // what drawing that row alone costs where it ends up, on a blank row
};
ScrollMeasure measure_scroll(const terminal::Frame& page, const std::string& line);

// What the renderer sends to take the terminal over, before any frame.
std::string renderer_start_sequences();
// The profile the programs choose on the xterm.
terminal::TerminalProfile xterm_profile();

}  // namespace bench
