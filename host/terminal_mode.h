// Raw mode on the terminal: the settings found at start are saved and put
// back on every ending.
#pragma once

#include <termios.h>

#include <optional>

namespace host {

class TerminalMode {
 public:
  // Puts `fd` in raw mode if it is a terminal; remembers what it was.
  void enter_raw(int fd);
  // Puts raw mode back on where something has changed the settings since
  // (a telnet server does when its client refuses binary).
  void reassert() const;
  // Puts back the settings found at start. Async-signal-safe.
  void restore() const;
  // Whether raw mode was set on any terminal.
  bool active() const { return count_ > 0; }

 private:
  struct Saved {
    int fd;
    termios settings;  // as found
    termios raw;       // as set
  };
  Saved saved_[2]{};
  int count_ = 0;
};

}  // namespace host
