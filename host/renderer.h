// Turns frames into the bytes that bring a terminal from what it shows to
// what the frame holds. Pure: bytes out, no I/O. It remembers the frame it
// last drew and sends only what changed.
#pragma once

#include <optional>
#include <string>

#include "host/frame.h"
#include "host/terminal_profile.h"

namespace host {

class Renderer {
 public:
  explicit Renderer(TerminalProfile profile);

  // Sequences that take over the terminal: autowrap off, cursor hidden.
  std::string start();
  // Appends what brings the terminal to `frame`.
  void render(const Frame& frame, std::string& out);
  // The terminal's contents can no longer be trusted: the next render redraws all.
  void invalidate();
  // Sequences that give the terminal back: colours reset, autowrap on, cursor
  // shown in its default shape at the last frame's cursor.
  std::string finish();

 private:
  TerminalProfile profile_;
  std::optional<Frame> shown_;  // what the terminal shows; none: unknown
};

}  // namespace host
