// One run's console: the host, the records of the console services and what
// was noted at start. The program logic receives it and hands it to every
// console service.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/display_output.h"
#include "console/file_table.h"
#include "console/key_buffer.h"
#include "console/text_screen.h"
#include "console/time_limits.h"
#include "host/host.h"

namespace console {

// What tells the two programs apart inside the shared code.
struct ProgramIdentity {
  std::string_view module_name;   // 8 characters, blank-padded, for the error report
  std::string_view usage_banner;  // first line of the usage screen
};

struct Console {
  Console(host::Host& host_, ProgramIdentity identity_, std::vector<std::string> arguments_,
          std::vector<std::string> environment_);

  host::Host& host;
  ProgramIdentity identity;
  std::vector<std::string> arguments;    // after the program name
  std::vector<std::string> environment;  // NAME=value entries in stored order
  TextScreen screen;
  KeyBuffer keyboard;
  FileTable files;
  TimeLimits limits;  // none until the start-up sets them

  // Noted once at start.
  bool input_is_console;
  bool output_is_console;
  // What the user is given of the output, in the display mode chosen at
  // start (keep_to_text may turn full screen into text only).
  std::unique_ptr<DisplayOutput> output;
  // What the program's logic says the run did, in its own words, for the
  // record of the run (console/run_record.h); empty: it said nothing.
  std::string result_for_record;
  bool interactive() const { return input_is_console && output_is_console; }
  Display display() const { return output->mode(); }
  bool full_screen() const { return display() == Display::FullScreen; }
  bool text_only() const { return display() == Display::TextOnly; }
};

// From now on a terminal gets text lines only, as one that cannot address
// the cursor does. For the start-up, before anything is drawn (a caller
// whose BBS says the caller has no ANSI).
void keep_to_text(Console& console);

// Brings the host's display up to date with the text screen (full-screen
// mode draws a frame; the others have nothing to draw).
void refresh_display(Console& console);

}  // namespace console
