// What the keys of a terminal stand for on the PC keyboard: the sequences
// terminals send, the bytes of single keys, and the key events the PC gives
// for a key with Shift, Ctrl or Alt held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/key_event.h"

namespace terminal {

// The modifier bits of xterm's scheme: its parameter is 1 + these.
enum Modifier : unsigned {
  kNoModifier = 0,
  kShift = 1,
  kAlt = 2,
  kCtrl = 4,
};

// One key and the events it gives. A modifier with no PC code of its own
// (scan 0 here) gives the plain event.
struct PcKey {
  KeyEvent plain;
  std::uint8_t shift = 0;  // extended scan codes
  std::uint8_t ctrl = 0;
  std::uint8_t alt = 0;
};

// The event for `key` with `modifiers` held. The PC gives one code per
// press, so when several are held the strongest with a code of its own
// wins: Alt, then Ctrl, then Shift.
KeyEvent modified_event(const PcKey& key, unsigned modifiers);

// One sequence a terminal sends, and the key it stands for.
struct KeySequence {
  std::string bytes;
  PcKey key;
  unsigned modifiers = kNoModifier;
};

// Every escape sequence the decoder knows, of every terminal family; no
// sequence is the beginning of another.
std::vector<KeySequence> terminal_key_sequences();

// The terminfo key capabilities that name a PC key (kcuu1, khome, kf1, ...).
std::vector<std::string_view> key_capability_names();
// The rows for a terminal's key capabilities (name and the bytes the key
// sends, as terminfo gives them); only escape sequences count, since a key
// that sends a single control byte cannot be told from that control.
std::vector<KeySequence> capability_key_sequences(const std::vector<std::pair<std::string, std::string>>& capabilities);
// `table` with the rows of `more` that it does not know yet and that clash
// with none of its rows (no sequence the beginning of another).
std::vector<KeySequence> with_more_sequences(std::vector<KeySequence> table, const std::vector<KeySequence>& more);

// The key of one byte below 128 (controls and ASCII characters, with the
// scan codes of the US layout). Byte 127 is Del when `delete_127` (the
// ANSI-BBS clients' default, or VOR_KEY127), else Backspace.
PcKey single_byte_key(std::uint8_t byte, bool delete_127);

}  // namespace terminal
