// Turns the bytes a terminal sends into PC key events. Pure: bytes and the
// time they arrived go in, key events come out; no clock, no I/O.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace host {

struct DecoderOptions {
  bool utf8 = true;       // typed characters outside ASCII arrive as UTF-8
  bool ansi_bbs = false;  // byte 127 is Del rather than Backspace
};

class KeyDecoder {
 public:
  explicit KeyDecoder(DecoderOptions options);

  // Bytes just read from the terminal, at time `now`.
  void feed(std::string_view bytes, TimePoint now);
  // The next complete key event; a partial sequence whose wait has expired by
  // `now` is settled first (a lone ESC becomes Esc, anything else is dropped).
  std::optional<KeyEvent> next(TimePoint now);
  // When the partial sequence now held will have expired; none if none held.
  std::optional<TimePoint> pending_deadline() const;
  // Redirected input: every byte is a character code, nothing is decoded.
  void feed_characters(std::string_view bytes);
  // The input has ended: settle whatever partial sequence is held.
  void end_of_input();
  // Forget everything held, decoded or not.
  void clear();

 private:
  DecoderOptions options_;
  std::string pending_;  // bytes not yet decoded
  std::optional<TimePoint> pending_since_;
  std::deque<KeyEvent> ready_;
};

}  // namespace host
