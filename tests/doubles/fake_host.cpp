// In-memory host for tests.
#include "tests/doubles/fake_host.h"

namespace host {

// Plays scripted input back on a clock that stands still until wait_input moves it, so timed
// program flows run without real waiting. The scripting calls queue events through schedule, which
// never lets a time fall below the last queued one; the front of the queue is therefore the next
// event due.
void FakeHost::schedule(InputEvent event, terminal::Clock::duration delay) {
  terminal::TimePoint at = now_ + delay;
  if (!script_.empty() && script_.back().at > at) at = script_.back().at;  // keep arrival order
  script_.push_back({at, event});
}

void FakeHost::type_key(terminal::KeyEvent key, terminal::Clock::duration delay) { schedule({InputKind::Key, key, 0}, delay); }

void FakeHost::type_text(std::string_view characters, terminal::Clock::duration delay) {
  for (char c : characters) {
    type_key(terminal::KeyEvent{static_cast<std::uint8_t>(c), 0}, delay);
    // Only the first key carries the delay; schedule raises the rest to its time. With 50 ms and
    // "ab", both arrive at 50 ms.
    delay = {};
  }
}

void FakeHost::send_break(terminal::Clock::duration delay) { schedule({InputKind::Break, {}, 0}, delay); }

void FakeHost::send_signal(int signal_number, terminal::Clock::duration delay) {
  schedule({InputKind::Signal, {}, signal_number}, delay);
}

void FakeHost::end_input(terminal::Clock::duration delay) {
  terminal::TimePoint at = now_ + delay;
  if (!script_.empty() && script_.back().at > at) at = script_.back().at;
  exhausted_at_ = at;
}

void FakeHost::draw(const terminal::Frame& drawn) {
  frame = drawn;
  ++frames_drawn;
}

InputEvent FakeHost::wait_input(std::optional<terminal::TimePoint> deadline) {
  ++flushes;
  terminal::TimePoint started = now_;
  InputEvent result;
  // An event due exactly at the deadline is delivered, not timed out.
  if (!script_.empty() && (!deadline || script_.front().at <= *deadline)) {
    if (script_.front().at > now_) now_ = script_.front().at;
    result = script_.front().event;
    script_.pop_front();
  } else if (exhausted_at_ && (!deadline || *exhausted_at_ <= *deadline)) {
    // The end of input stays set, so later waits report it again; the clock must not run backwards
    // to it.
    if (*exhausted_at_ > now_) now_ = *exhausted_at_;
    result.kind = InputKind::Exhausted;
  } else if (deadline) {
    if (*deadline > now_) now_ = *deadline;
    result.kind = InputKind::Timeout;
  } else {
    // Nothing scripted and no limit: a real program would wait for ever.
    result.kind = InputKind::Exhausted;
  }
  waits.push_back(now_ - started);
  return result;
}

void FakeHost::discard_typeahead() {
  // Keys already typed (due now or earlier) are thrown away.
  while (!script_.empty() && script_.front().at <= now_ && script_.front().event.kind == InputKind::Key) {
    script_.pop_front();
  }
}

std::string FakeHost::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= terminal::kColumns; ++column) text += static_cast<char>(frame.character(row, column));
  return text;
}

}  // namespace host
