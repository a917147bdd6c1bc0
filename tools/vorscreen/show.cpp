// The display goes through the programs' own host: the same renderer, raw
// mode and signal handling, so what show draws is what a caller sees.
#include "tools/vorscreen/show.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "host/host_file.h"
#include "host/linux_host.h"

namespace vorscreen {

namespace {

// The alternate screen keeps the shell's screen as it was under the image.
constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h\x1b[H\x1b[2J";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

void write_all(std::string_view bytes) { host::write_to_descriptor(STDOUT_FILENO, bytes); }

}  // namespace

int show_on_terminal(const Screen& screen, std::ostream& err) {
  if (isatty(STDOUT_FILENO) != 1) {
    err << "vorscreen: show needs a terminal on standard output; 'vorscreen print --ansi' writes the image to a file"
           " or pipe\n";
    return 1;
  }
  write_all(kEnterAlternateScreen);
  int status = 0;
  {
    host::LinuxHost terminal;
    terminal::Frame frame = screen;
    frame.cursor_row = kRows;
    frame.cursor_column = 1;
    frame.cursor_visible = false;
    terminal.draw(frame);
    host::InputEvent event = terminal.wait_input(std::nullopt);
    if (event.kind == host::InputKind::Signal) status = 128 + event.signal_number;
    terminal.finish();
  }
  write_all(kLeaveAlternateScreen);
  return status;
}

}  // namespace vorscreen
