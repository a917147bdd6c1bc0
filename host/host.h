// The seam between the console services and the machine they run on: an
// output sink for frames and plain bytes, an input source with a timed wait,
// a monotonic clock, the file system and the console flags noted at start.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "terminal/clock.h"
#include "host/file_system.h"
#include "terminal/frame.h"
#include "terminal/key_event.h"

namespace host {

enum class InputKind {
  Key,        // a key press was decoded
  Break,      // Ctrl+Break (SIGINT) arrived
  Timeout,    // the deadline passed with nothing decoded
  Exhausted,  // end of input: a redirected file ran out or the terminal hung up
  Signal,     // SIGTERM, SIGHUP or SIGQUIT: the program is to end at once
};

struct InputEvent {
  InputKind kind = InputKind::Timeout;
  terminal::KeyEvent key{};
  int signal_number = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Noted once at start.
  virtual bool input_is_terminal() const = 0;
  virtual bool output_is_terminal() const = 0;

  // Noted at start: standard output is a terminal that cannot address the
  // cursor (TERM=dumb, or a terminfo entry without cup). It is given text
  // lines (write_glyphs, write_plain), never an escape sequence.
  virtual bool text_only() const { return false; }
  // From now on the terminal is treated as text-only whatever it is (a
  // caller whose BBS says the caller has no ANSI). Before the first frame.
  virtual void keep_to_text() {}

  // Full-screen mode: bring the terminal to show this frame (collected).
  virtual void draw(const terminal::Frame& frame) = 0;
  // Plain mode: bytes for standard output, unchanged (collected).
  virtual void write_plain(std::string_view bytes) = 0;
  // Text-only mode: cell bytes as their glyphs in the terminal's encoding,
  // none of them a control (collected). A host that knows no encoding
  // writes them unchanged.
  virtual void write_glyphs(std::string_view cell_bytes) { write_plain(cell_bytes); }
  // The console bell (collected).
  virtual void beep() = 0;
  // Write everything collected in one piece.
  virtual void flush() = 0;

  // Waits for the next input event until the deadline (none: no limit).
  // Collected output is flushed first. Never spins the processor.
  virtual InputEvent wait_input(std::optional<terminal::TimePoint> deadline) = 0;
  // Throws away keys typed ahead that have not been taken yet.
  virtual void discard_typeahead() = 0;

  virtual terminal::TimePoint now() const = 0;

  // The files the programs read and append to.
  virtual FileSystem& files() = 0;

  // SIGTERM, SIGHUP or SIGQUIT noted since the start: its number, else 0.
  // A wait it cut short (a lock wait, an open) may have ended the run
  // another way meanwhile; the signal's ending holds all the same.
  virtual int termination_signal() const { return 0; }

  // The last step of every ending: the terminal is given back as found,
  // with the cursor at the last frame's cursor. Idempotent.
  virtual void finish() = 0;
};

}  // namespace host
