// The sequences of xterm (normal and application cursor mode, with its
// modifier parameters), VTE, rxvt/urxvt, the Linux console, tmux and screen,
// PuTTY and ANSI-BBS clients, and the PC key events they become.
#include "host/key_table.h"

#include <array>
#include <string_view>

namespace host {

namespace {

constexpr KeyEvent extended(std::uint8_t scan) { return KeyEvent{0, scan}; }

// The gray keys: plain, Shift (as plain on the PC), Ctrl, Alt.
constexpr PcKey kUp{extended(72), 0, 141, 152};
constexpr PcKey kDown{extended(80), 0, 145, 160};
constexpr PcKey kRight{extended(77), 0, 116, 157};
constexpr PcKey kLeft{extended(75), 0, 115, 155};
constexpr PcKey kHome{extended(71), 0, 119, 151};
constexpr PcKey kEnd{extended(79), 0, 117, 159};
constexpr PcKey kPageUp{extended(73), 0, 132, 153};
constexpr PcKey kPageDown{extended(81), 0, 118, 161};
constexpr PcKey kInsert{extended(82), 0, 146, 162};
constexpr PcKey kDelete{extended(83), 0, 147, 163};

constexpr PcKey kTab{KeyEvent{9, 15}, 15, 148, 165};
constexpr PcKey kEnter{KeyEvent{13, 28}, 0, 0, 28};
constexpr PcKey kEscape{KeyEvent{27, 1}, 0, 0, 1};
constexpr PcKey kBackspace{KeyEvent{8, 14}, 0, 0, 14};

// F1 to F10 run in blocks of ten; F11 and F12 came later and sit apart.
constexpr PcKey function_key(int number) {
  if (number == 11) return PcKey{extended(133), 135, 137, 139};
  if (number == 12) return PcKey{extended(134), 136, 138, 140};
  auto offset = static_cast<std::uint8_t>(number - 1);
  return PcKey{extended(static_cast<std::uint8_t>(59 + offset)), static_cast<std::uint8_t>(84 + offset),
               static_cast<std::uint8_t>(94 + offset), static_cast<std::uint8_t>(104 + offset)};
}

// The keys xterm reports as CSI <letter> (or SS3 <letter>), and with
// modifiers as CSI 1;N <letter>.
struct LetterKey {
  char letter;
  PcKey key;
  bool csi_plain;  // also sent unmodified as CSI <letter>
};
constexpr std::array<LetterKey, 10> kLetterKeys = {{
    {'A', kUp, true},
    {'B', kDown, true},
    {'C', kRight, true},
    {'D', kLeft, true},
    {'H', kHome, true},
    {'F', kEnd, true},
    {'P', function_key(1), false},
    {'Q', function_key(2), false},
    {'R', function_key(3), false},
    {'S', function_key(4), false},
}};

// The keys reported as CSI <number>~, and with modifiers as CSI <number>;N~.
// 1 and 4 are Home and End of the VT220 family, 7 and 8 those of rxvt.
struct TildeKey {
  int number;
  PcKey key;
};
constexpr std::array<TildeKey, 18> kTildeKeys = {{
    {1, kHome},  {2, kInsert},  {3, kDelete},  {4, kEnd},  {5, kPageUp},  {6, kPageDown},
    {7, kHome},  {8, kEnd},  {11, function_key(1)},  {12, function_key(2)},  {13, function_key(3)},
    {14, function_key(4)},  {15, function_key(5)},  {17, function_key(6)},  {18, function_key(7)},
    {19, function_key(8)},  {20, function_key(9)},  {21, function_key(10)},
}};
constexpr TildeKey kF11{23, function_key(11)};
constexpr TildeKey kF12{24, function_key(12)};

// rxvt's Shift+F3 to Shift+F10 (Shift+F1 and F2 send F11's and F12's
// sequences and are taken as those).
constexpr std::array<TildeKey, 8> kRxvtShiftedFunctionKeys = {{
    {25, function_key(3)}, {26, function_key(4)}, {28, function_key(5)}, {29, function_key(6)},
    {31, function_key(7)}, {32, function_key(8)}, {33, function_key(9)}, {34, function_key(10)},
}};

// rxvt's gray keys with Shift (CSI n$) and Ctrl (CSI n^).
constexpr std::array<int, 6> kRxvtGrayNumbers = {2, 3, 5, 6, 7, 8};

const PcKey& tilde_key(int number) {
  for (const TildeKey& row : kTildeKeys) {
    if (row.number == number) return row.key;
  }
  return number == kF12.number ? kF12.key : kF11.key;
}

// Sequences of one family, written out plainly.
struct FixedSequence {
  std::string_view bytes;
  PcKey key;
  unsigned modifiers;
};
constexpr std::array<FixedSequence, 28> kFixedSequences = {{
    // xterm in application cursor mode; PuTTY sends these for Ctrl+arrows,
    // which cannot be told from the plain arrows.
    {"\x1bOA", kUp, kNoModifier},
    {"\x1bOB", kDown, kNoModifier},
    {"\x1bOC", kRight, kNoModifier},
    {"\x1bOD", kLeft, kNoModifier},
    {"\x1bOH", kHome, kNoModifier},
    {"\x1bOF", kEnd, kNoModifier},
    // F1 to F4 of xterm, VTE, tmux, screen and older ANSI-BBS clients.
    {"\x1bOP", function_key(1), kNoModifier},
    {"\x1bOQ", function_key(2), kNoModifier},
    {"\x1bOR", function_key(3), kNoModifier},
    {"\x1bOS", function_key(4), kNoModifier},
    // rxvt: Shift+arrows and Ctrl+arrows.
    {"\x1b[a", kUp, kShift},
    {"\x1b[b", kDown, kShift},
    {"\x1b[c", kRight, kShift},
    {"\x1b[d", kLeft, kShift},
    {"\x1bOa", kUp, kCtrl},
    {"\x1bOb", kDown, kCtrl},
    {"\x1bOc", kRight, kCtrl},
    {"\x1bOd", kLeft, kCtrl},
    // The Linux console's F1 to F5.
    {"\x1b[[A", function_key(1), kNoModifier},
    {"\x1b[[B", function_key(2), kNoModifier},
    {"\x1b[[C", function_key(3), kNoModifier},
    {"\x1b[[D", function_key(4), kNoModifier},
    {"\x1b[[E", function_key(5), kNoModifier},
    // ANSI-BBS clients (their Home is CSI H, as xterm's).
    {"\x1b[K", kEnd, kNoModifier},
    {"\x1b[@", kInsert, kNoModifier},
    {"\x1b[V", kPageUp, kNoModifier},
    {"\x1b[U", kPageDown, kNoModifier},
    // Shift+Tab, everywhere but on the Linux console.
    {"\x1b[Z", kTab, kShift},
}};

// The US layout's scan codes for the ASCII characters, row by row.
struct KeyRow {
  std::string_view characters;
  std::uint8_t first_scan;
};
constexpr std::array<KeyRow, 8> kKeyRows = {{
    {"1234567890-=", 2},
    {"!@#$%^&*()_+", 2},
    {"qwertyuiop[]", 16},
    {"QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", 30},
    {"ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", 43},
    {"|ZXCVBNM<>?", 43},
}};
constexpr std::uint8_t kSpaceScan = 57;

constexpr std::array<std::uint8_t, 128> make_scan_codes() {
  std::array<std::uint8_t, 128> scans{};
  for (const KeyRow& row : kKeyRows) {
    for (std::size_t i = 0; i < row.characters.size(); ++i) {
      scans[static_cast<std::uint8_t>(row.characters[i])] = static_cast<std::uint8_t>(row.first_scan + i);
    }
  }
  scans[' '] = kSpaceScan;
  return scans;
}
constexpr std::array<std::uint8_t, 128> kScanCodes = make_scan_codes();

// Alt with a character key: the letters and the punctuation keys give their
// own scan code, the digit row 1 to = gives 120 to 131; Alt+Space stays a
// space.
constexpr std::uint8_t alt_scan_of(std::uint8_t scan) {
  if (scan >= 2 && scan <= 13) return static_cast<std::uint8_t>(scan + 118);
  if (scan == kSpaceScan) return 0;
  return scan;
}

// Ctrl with \ ] 6 and - (bytes 28 to 31) carry those keys' scan codes.
constexpr std::array<std::uint8_t, 4> kHighControlScans = {43, 27, 7, 12};

void add(std::vector<KeySequence>& table, std::string bytes, const PcKey& key, unsigned modifiers) {
  table.push_back(KeySequence{std::move(bytes), key, modifiers});
}

// xterm's modifier parameter N runs from 2 (Shift) to 16; its Meta bit (8)
// has no PC counterpart and is ignored.
constexpr unsigned kFirstModifierParameter = 2;
constexpr unsigned kLastModifierParameter = 16;
constexpr unsigned modifiers_of_parameter(unsigned parameter) { return (parameter - 1) & (kShift | kAlt | kCtrl); }

}  // namespace

KeyEvent modified_event(const PcKey& key, unsigned modifiers) {
  if ((modifiers & kAlt) != 0 && key.alt != 0) return extended(key.alt);
  if ((modifiers & kCtrl) != 0 && key.ctrl != 0) return extended(key.ctrl);
  if ((modifiers & kShift) != 0 && key.shift != 0) return extended(key.shift);
  return key.plain;
}

std::vector<KeySequence> terminal_key_sequences() {
  std::vector<KeySequence> table;
  for (const LetterKey& row : kLetterKeys) {
    if (row.csi_plain) add(table, std::string("\x1b[") + row.letter, row.key, kNoModifier);
    for (unsigned n = kFirstModifierParameter; n <= kLastModifierParameter; ++n) {
      add(table, "\x1b[1;" + std::to_string(n) + row.letter, row.key, modifiers_of_parameter(n));
    }
  }
  auto add_tilde_key = [&](const TildeKey& row) {
    std::string number = std::to_string(row.number);
    add(table, "\x1b[" + number + "~", row.key, kNoModifier);
    for (unsigned n = kFirstModifierParameter; n <= kLastModifierParameter; ++n) {
      add(table, "\x1b[" + number + ";" + std::to_string(n) + "~", row.key, modifiers_of_parameter(n));
    }
  };
  for (const TildeKey& row : kTildeKeys) add_tilde_key(row);
  add_tilde_key(kF11);
  add_tilde_key(kF12);
  for (const TildeKey& row : kRxvtShiftedFunctionKeys) {
    add(table, "\x1b[" + std::to_string(row.number) + "~", row.key, kShift);
  }
  for (int number : kRxvtGrayNumbers) {
    add(table, "\x1b[" + std::to_string(number) + "$", tilde_key(number), kShift);
    add(table, "\x1b[" + std::to_string(number) + "^", tilde_key(number), kCtrl);
  }
  for (int number : {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24}) {
    add(table, "\x1b[" + std::to_string(number) + "^", tilde_key(number), kCtrl);
  }
  add(table, "\x1b[23$", kF11.key, kShift);
  add(table, "\x1b[24$", kF12.key, kShift);
  for (const FixedSequence& row : kFixedSequences) add(table, std::string(row.bytes), row.key, row.modifiers);
  return table;
}

PcKey single_byte_key(std::uint8_t byte, bool ansi_bbs) {
  switch (byte) {
    case 0: return PcKey{extended(3)};  // Ctrl+2, Ctrl+Space, Ctrl+@
    case 8: return kBackspace;          // Ctrl+H, and Backspace of ANSI-BBS clients
    case 9: return kTab;
    case 13: return kEnter;
    case 27: return kEscape;
    case 127: return ansi_bbs ? kDelete : kBackspace;  // Linux terminals' Backspace
    default: break;
  }
  if (byte < 27) return PcKey{KeyEvent{byte, kScanCodes['a' + byte - 1]}};  // Ctrl with a letter
  if (byte < 32) return PcKey{KeyEvent{byte, kHighControlScans[byte - 28]}};
  std::uint8_t scan = kScanCodes[byte & 0x7F];
  return PcKey{KeyEvent{byte, scan}, 0, 0, alt_scan_of(scan)};
}

}  // namespace host
