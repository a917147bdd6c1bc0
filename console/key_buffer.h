// The keyboard buffer: key events taken from the host and not yet read by
// the program, and whether the input has run out.
#pragma once

#include <deque>
#include <optional>

#include "host/host.h"

namespace console {

struct Console;

struct KeyBuffer {
  std::deque<terminal::KeyEvent> waiting;
  bool exhausted = false;  // redirected input ran out, or the terminal hung up
  // A wait for a key found the input run out and ended the run there.
  bool ended_the_run = false;
};

// Takes what the host has ready, without waiting; true when a key is waiting.
bool key_waiting(Console& console);
// The next key event, waiting as long as it takes; none once input is exhausted.
std::optional<terminal::KeyEvent> wait_for_key(Console& console);
// Waits until the deadline (none: no limit) or until the host reports
// something new; true when it did (a key, a break, the end of input). Keys
// stay in the buffer.
bool wait_for_activity(Console& console, std::optional<terminal::TimePoint> deadline);
// Takes into the buffer every key the host already has, without waiting.
void collect_ready_input(Console& console);
// Sleeps until a key is waiting or the input has ended; no time limit.
void wait_until_key_waiting(Console& console);
// Takes the next waiting key event out of the buffer, if any.
std::optional<terminal::KeyEvent> take_key(Console& console);
// Empties the buffer and the keys typed ahead.
void empty_key_buffer(Console& console);

}  // namespace console
