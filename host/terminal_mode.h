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
  // Puts back the settings found at start. Async-signal-safe.
  void restore() const;

 private:
  struct Saved {
    int fd;
    termios settings;
  };
  Saved saved_[2]{};
  int count_ = 0;
};

}  // namespace host
