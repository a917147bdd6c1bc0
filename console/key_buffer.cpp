// The keyboard buffer over the host's input events.
#include "console/key_buffer.h"

#include "console/console.h"
#include "console/ending.h"
#include "console/time_limits.h"
#include "terminal/pc_keys.h"

namespace console {

namespace {

// Files what the host reported; false for a timeout.
bool accept(Console& console, const host::InputEvent& event) {
  KeyBuffer& keyboard = console.keyboard;
  switch (event.kind) {
    case host::InputKind::Key:
      keyboard.waiting.push_back(event.key);
      return true;
    case host::InputKind::Break:
      // As the PC does on Ctrl+Break: the buffer is emptied and one key
      // event with both codes 0 is left in it.
      keyboard.waiting.clear();
      console.host.discard_typeahead();
      keyboard.waiting.push_back(terminal::kCtrlBreak);
      return true;
    case host::InputKind::Exhausted:
      keyboard.exhausted = true;
      return true;
    case host::InputKind::Signal:
      end_on_signal(console, event.signal_number);
    case host::InputKind::Timeout:
      return false;
  }
  return false;
}

// The host's one wait, until the earlier of `deadline` and the caller's time
// limits; the run ends there when a limit has passed.
bool wait_host(Console& console, std::optional<terminal::TimePoint> deadline) {
  host::InputEvent event = console.host.wait_input(limited_deadline(console, deadline));
  if (event.kind == host::InputKind::Key || event.kind == host::InputKind::Break) note_key_press(console);
  if (event.kind == host::InputKind::Timeout) end_when_time_is_up(console);
  return accept(console, event);
}

}  // namespace

bool key_waiting(Console& console) {
  if (!console.keyboard.waiting.empty()) return true;
  if (console.keyboard.exhausted) return false;
  // A look without waiting: the display is brought up to date only before a
  // real wait, so a burst of keys costs no frames of its own.
  wait_host(console, console.host.now());
  return !console.keyboard.waiting.empty();
}

void wait_until_key_waiting(Console& console) {
  while (console.keyboard.waiting.empty() && !console.keyboard.exhausted) {
    refresh_display(console);
    wait_host(console, std::nullopt);
  }
}

std::optional<terminal::KeyEvent> wait_for_key(Console& console) {
  wait_until_key_waiting(console);
  return take_key(console);
}

bool wait_for_activity(Console& console, std::optional<terminal::TimePoint> deadline) {
  if (console.keyboard.exhausted) return true;
  refresh_display(console);
  return wait_host(console, deadline);
}

void collect_ready_input(Console& console) {
  while (!console.keyboard.exhausted && wait_host(console, console.host.now())) {
  }
}

std::optional<terminal::KeyEvent> take_key(Console& console) {
  if (console.keyboard.waiting.empty()) return std::nullopt;
  terminal::KeyEvent key = console.keyboard.waiting.front();
  console.keyboard.waiting.pop_front();
  return key;
}

void empty_key_buffer(Console& console) {
  console.keyboard.waiting.clear();
  console.host.discard_typeahead();
}

}  // namespace console
