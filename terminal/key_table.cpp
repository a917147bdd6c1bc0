// The sequences of xterm (normal and application cursor mode, with its
// modifier parameters), VTE, rxvt/urxvt, the Linux console, tmux and screen,
// PuTTY and ANSI-BBS clients, and the PC key events they become.
#include "terminal/key_table.h"

#include <array>
#include <string_view>

#include "terminal/pc_keys.h"

namespace terminal {

namespace {

// The gray keys: plain, Shift (as plain on the PC), Ctrl, Alt.
constexpr PcKey kUp{extended(scan::kUp), 0, scan::kCtrlUp, scan::kAltUp};
constexpr PcKey kDown{extended(scan::kDown), 0, scan::kCtrlDown, scan::kAltDown};
constexpr PcKey kRight{extended(scan::kRight), 0, scan::kCtrlRight, scan::kAltRight};
constexpr PcKey kLeft{extended(scan::kLeft), 0, scan::kCtrlLeft, scan::kAltLeft};
constexpr PcKey kHome{extended(scan::kHome), 0, scan::kCtrlHome, scan::kAltHome};
constexpr PcKey kEnd{extended(scan::kEnd), 0, scan::kCtrlEnd, scan::kAltEnd};
constexpr PcKey kPageUp{extended(scan::kPageUp), 0, scan::kCtrlPageUp, scan::kAltPageUp};
constexpr PcKey kPageDown{extended(scan::kPageDown), 0, scan::kCtrlPageDown, scan::kAltPageDown};
constexpr PcKey kInsert{extended(scan::kInsert), 0, scan::kCtrlInsert, scan::kAltInsert};
constexpr PcKey kDelete{extended(scan::kDelete), 0, scan::kCtrlDelete, scan::kAltDelete};

constexpr PcKey kTab{KeyEvent{9, scan::kTab}, scan::kShiftTab, scan::kCtrlTab, scan::kAltTab};
constexpr PcKey kEnter{KeyEvent{13, scan::kEnter}, 0, 0, scan::kEnter};
constexpr PcKey kEscape{KeyEvent{27, scan::kEscape}, 0, 0, scan::kEscape};
constexpr PcKey kBackspace{KeyEvent{8, scan::kBackspace}, 0, 0, scan::kBackspace};

constexpr PcKey function_key(int number) {
  using scan::With;
  return PcKey{extended(scan::function_key(number)), scan::function_key(number, With::Shift),
               scan::function_key(number, With::Ctrl), scan::function_key(number, With::Alt)};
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

// The key capabilities of terminfo that the PC keyboard has a key for: the
// cursor and editing keys, their shifted forms, the keypad's corners,
// F1 to F12, Shift+Tab and the keypad's Enter.
struct CapabilityKey {
  std::string_view capability;
  PcKey key;
  unsigned modifiers;
};
constexpr std::array<CapabilityKey, 36> kCapabilityKeys = {{
    {"kcuu1", kUp, kNoModifier},       {"kcud1", kDown, kNoModifier},      {"kcub1", kLeft, kNoModifier},
    {"kcuf1", kRight, kNoModifier},    {"khome", kHome, kNoModifier},      {"kend", kEnd, kNoModifier},
    {"kich1", kInsert, kNoModifier},   {"kdch1", kDelete, kNoModifier},    {"kpp", kPageUp, kNoModifier},
    {"knp", kPageDown, kNoModifier},   {"kcbt", kTab, kShift},             {"kent", kEnter, kNoModifier},
    {"kLFT", kLeft, kShift},           {"kRIT", kRight, kShift},           {"kHOM", kHome, kShift},
    {"kEND", kEnd, kShift},            {"kIC", kInsert, kShift},           {"kDC", kDelete, kShift},
    {"kPRV", kPageUp, kShift},         {"kNXT", kPageDown, kShift},        {"ka1", kHome, kNoModifier},
    {"ka3", kPageUp, kNoModifier},     {"kc1", kEnd, kNoModifier},         {"kc3", kPageDown, kNoModifier},
    {"kf1", function_key(1), kNoModifier},   {"kf2", function_key(2), kNoModifier},
    {"kf3", function_key(3), kNoModifier},   {"kf4", function_key(4), kNoModifier},
    {"kf5", function_key(5), kNoModifier},   {"kf6", function_key(6), kNoModifier},
    {"kf7", function_key(7), kNoModifier},   {"kf8", function_key(8), kNoModifier},
    {"kf9", function_key(9), kNoModifier},   {"kf10", function_key(10), kNoModifier},
    {"kf11", function_key(11), kNoModifier}, {"kf12", function_key(12), kNoModifier},
}};

bool clashes(const std::string& a, const std::string& b) {
  return std::string_view(a).starts_with(b) || std::string_view(b).starts_with(a);
}

constexpr std::array<std::uint8_t, 128> make_scan_codes() {
  std::array<std::uint8_t, 128> scans{};
  for (std::size_t byte = 0; byte < scans.size(); ++byte) scans[byte] = scan::of_character(static_cast<char>(byte));
  return scans;
}
constexpr std::array<std::uint8_t, 128> kScanCodes = make_scan_codes();

// Alt with a character key: the letters and the punctuation keys give their
// own scan code, the digit row codes of its own; Alt+Space stays a space.
constexpr std::uint8_t alt_scan_of(std::uint8_t key) {
  if (key >= scan::of_character('1') && key <= scan::of_character('=')) return scan::alt_of_digit_row(key);
  if (key == scan::kSpace) return 0;
  return key;
}

// Ctrl with \ ] 6 and - (bytes 28 to 31) carry those keys' scan codes.
constexpr std::array<std::uint8_t, 4> kHighControlScans = {scan::of_character('\\'), scan::of_character(']'),
                                                           scan::of_character('6'), scan::of_character('-')};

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

std::vector<std::string_view> key_capability_names() {
  std::vector<std::string_view> names;
  for (const CapabilityKey& row : kCapabilityKeys) names.push_back(row.capability);
  return names;
}

std::vector<KeySequence> capability_key_sequences(const std::vector<std::pair<std::string, std::string>>& capabilities) {
  std::vector<KeySequence> rows;
  for (const auto& [name, bytes] : capabilities) {
    if (bytes.size() < 2 || bytes[0] != '\x1b') continue;
    for (const CapabilityKey& row : kCapabilityKeys) {
      if (row.capability == name) rows.push_back(KeySequence{bytes, row.key, row.modifiers});
    }
  }
  return rows;
}

std::vector<KeySequence> with_more_sequences(std::vector<KeySequence> table, const std::vector<KeySequence>& more) {
  for (const KeySequence& row : more) {
    bool clash = false;
    for (const KeySequence& known : table) clash = clash || clashes(known.bytes, row.bytes);
    if (!clash) table.push_back(row);
  }
  return table;
}

PcKey single_byte_key(std::uint8_t byte, bool delete_127) {
  switch (byte) {
    case 0: return PcKey{extended(scan::kCtrl2)};  // Ctrl+2, Ctrl+Space, Ctrl+@
    case 8: return kBackspace;                     // Ctrl+H, and Backspace of ANSI-BBS clients
    case 9: return kTab;
    case 13: return kEnter;
    case 27: return kEscape;
    case 127: return delete_127 ? kDelete : kBackspace;  // most terminals send it for Backspace
    default: break;
  }
  if (byte < 27) return PcKey{KeyEvent{byte, kScanCodes['a' + byte - 1]}};  // Ctrl with a letter
  if (byte < 32) return PcKey{KeyEvent{byte, kHighControlScans[byte - 28]}};
  std::uint8_t scan = kScanCodes[byte & 0x7F];
  return PcKey{KeyEvent{byte, scan}, 0, 0, alt_scan_of(scan)};
}

}  // namespace terminal
