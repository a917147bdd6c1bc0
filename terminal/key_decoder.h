// Turns the bytes a terminal sends into PC key events. Pure: bytes and the
// time they arrived go in, key events come out; no clock, no I/O.
//
// Choices where a terminal and the PC do not meet:
// - A modified key the PC has no code for gives the plain key, as the PC
//   itself does for Shift with the gray keys (Shift+Up is Up). With several
//   modifiers held, Alt counts before Ctrl before Shift; Meta is ignored.
// - LF is Ctrl+J (10), as on the PC, so the keypad Enter that tmux sends as
//   LF is Ctrl+J too; CR is Enter.
// - PuTTY's Ctrl+arrows (ESC O A..D) are the plain arrows; rxvt's Shift+F1
//   and Shift+F2 are F11 and F12. Byte 0 is Ctrl+2 (0/3).
// - ESC before a character, a control or a known sequence is Alt with that
//   key (the PC's Alt code, else the plain key). An ESC with one byte after
//   it that waits in vain ("ESC [", "ESC O", "ESC ESC") is Alt with that
//   byte; any longer unfinished sequence is dropped. A byte that cannot
//   belong to a CSI or SS3 sequence breaks it off: the bytes before it are
//   dropped, it is read afresh. ESC before a character outside ASCII is
//   dropped and the character typed.
// - A typed character outside ASCII is its CP437 code, marked as typed as a
//   glyph: where that code is a control code (the glyph of 13), it is not
//   the key that sends the byte (Enter); what it is to a program is the
//   console's to say. Either encoding is taken, whatever the door sends:
//   well-formed UTF-8 of a character CP437 has is that character; any other
//   byte from 128 up is its own CP437 code, no glyph mark needed (a UTF-8
//   character split across reads waits for its rest as an escape sequence
//   does). Well-formed UTF-8 of a character CP437 lacks is the one event
//   kCharacterWithoutCode, in either encoding: its bytes were never
//   characters of their own.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/clock.h"
#include "terminal/key_event.h"
#include "terminal/key_table.h"

namespace terminal {

struct DecoderOptions {
  bool delete_127 = false;  // byte 127 is Del rather than Backspace
  // The terminal's own key sequences (from its terminfo entry), decoded
  // where the table of every family knows nothing of them.
  std::vector<KeySequence> terminal_keys = {};
};

// How long a partial sequence waits for its next byte.
inline constexpr std::chrono::milliseconds kEscapeWait{100};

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
  // Redirected input: every byte is a character code, nothing is decoded
  // (a NUL byte, which no character code can be, is dropped).
  void feed_characters(std::string_view bytes);
  // The input has ended: settle whatever partial sequence is held.
  void end_of_input();
  // Forget everything held, decoded or not.
  void clear();

  // What the front of some bytes decodes to.
  struct Step {
    enum class Kind { Key, Drop, NeedMore };
    Kind kind = Kind::NeedMore;
    std::size_t length = 0;  // bytes used up (Key and Drop)
    KeyEvent key{};
  };

 private:
  Step decode_front(std::string_view bytes) const;
  Step decode_escape(std::string_view bytes) const;
  Step decode_character(std::string_view bytes) const;
  // The sequence `bytes` was waiting for its next byte in vain.
  Step settle_front(std::string_view bytes) const;
  void decode_pending();
  void settle_if_expired(TimePoint now);
  void settle();

  DecoderOptions options_;
  std::vector<KeySequence> sequences_;
  std::string pending_;  // bytes not yet decoded: at most one partial sequence
  TimePoint last_byte_at_{};
  std::deque<KeyEvent> ready_;
};

}  // namespace terminal
