// The grammar of what the renderer sends, and a checker over it.
#include "tests/support/terminal_output_check.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace e2e {

namespace {

// Accepts a captured output only if each byte fits a fixed grammar of control sequences, cursor
// controls, glyphs and, where allowed, BEL. The loop in check_terminal_output hands an ESC to the
// sequence matcher and, in UTF-8, a high byte to the decoder, then moves on by the length it gets
// back; a length of 0 ends the check at that offset. The matcher turns the parameters into numbers
// and looks the sequence up in a table of forms. Nothing is kept between calls, so a sequence or
// character cut off at the end of the output is an offence.
constexpr char kEsc = '\x1b';
constexpr char kBel = '\a';

// The numbers of a parameter string "12;3"; none when it holds anything but
// digits and semicolons, or an empty field.
std::optional<std::vector<int>> numbers_of(std::string_view parameters) {
  std::vector<int> numbers;
  // An empty string gives an empty list, not none: ESC[H is a valid sequence whose parameters take
  // their defaults.
  if (parameters.empty()) return numbers;
  int value = 0;
  bool digits = false;
  for (char c : parameters) {
    if (c >= '0' && c <= '9') {
      // Tested before the multiplication, this keeps the value at 99999 or less, so a long run of
      // digits is refused before the int can overflow.
      if (value > 9999) return std::nullopt;
      value = value * 10 + (c - '0');
      digits = true;
    } else if (c == ';' && digits) {
      numbers.push_back(value);
      value = 0;
      digits = false;
    } else {
      return std::nullopt;
    }
  }
  // The last field has no semicolon after it and is stored here: "12;3" stores 12 in the loop and
  // 3 now, while "12;" ends without digits and is refused.
  if (!digits) return std::nullopt;
  numbers.push_back(value);
  return numbers;
}

// A missing count passes because terminals take it as 1; a written 0 is refused.
bool one_count(const std::vector<int>& n, int largest) { return n.empty() || (n.size() == 1 && n[0] >= 1 && n[0] <= largest); }

// ESC[H alone is the home position, and ESC[5H leaves the column at its default of 1.
bool cursor_position(const std::vector<int>& n) {
  if (n.empty()) return true;
  if (n[0] < 1 || n[0] > 25) return false;
  return n.size() == 1 || (n.size() == 2 && n[1] >= 1 && n[1] <= 80);
}

// SGR: reset, bold, blink and their offs, the 16 foregrounds, 8 backgrounds.
bool colours(const std::vector<int>& n) {
  // An empty list passes without entering the loop, since ESC[m is a plain reset.
  for (int p : n) {
    bool known = p == 0 || p == 1 || p == 5 || p == 22 || p == 25 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47) ||
                 (p >= 90 && p <= 97);
    if (!known) return false;
  }
  return true;
}

// Takes a single parameter only: with 7 and 25 allowed, ESC[?7h fits but ESC[?7;25h does not.
bool exactly(const std::vector<int>& n, std::initializer_list<int> allowed) {
  if (n.size() != 1) return false;
  for (int a : allowed) {
    if (n[0] == a) return true;
  }
  return false;
}

// One row of the grammar. The final byte, both flags and the parameter test must all match, so
// ESC[25h without its '?' is refused although 25 is an allowed mode.
struct SequenceForm {
  char final_byte;
  bool private_mode;   // '?' before the parameters
  bool space_before;   // ' ' between the parameters and the final byte
  bool (*parameters_fit)(const std::vector<int>&);
};

// Every CSI sequence the renderer and the host's last reset send.
const std::array<SequenceForm, 16> kForms = {{
    {'H', false, false, cursor_position},
    {'A', false, false, [](const std::vector<int>& n) { return one_count(n, 25); }},
    {'B', false, false, [](const std::vector<int>& n) { return one_count(n, 25); }},
    {'C', false, false, [](const std::vector<int>& n) { return one_count(n, 80); }},
    {'D', false, false, [](const std::vector<int>& n) { return one_count(n, 80); }},
    {'X', false, false, [](const std::vector<int>& n) { return one_count(n, 80); }},
    {'b', false, false, [](const std::vector<int>& n) { return one_count(n, 79); }},
    {'K', false, false, [](const std::vector<int>& n) { return n.empty(); }},
    {'J', false, false, [](const std::vector<int>& n) { return exactly(n, {2}); }},
    {'m', false, false, colours},
    {'M', false, false, [](const std::vector<int>& n) { return one_count(n, 24); }},
    {'L', false, false, [](const std::vector<int>& n) { return one_count(n, 24); }},
    {'r', false, false, [](const std::vector<int>& n) { return n.empty() || (n.size() == 2 && n[0] == 1 && n[1] == 24); }},
    {'h', true, false, [](const std::vector<int>& n) { return exactly(n, {7, 25}); }},
    {'l', true, false, [](const std::vector<int>& n) { return exactly(n, {7, 25}); }},
    {'q', false, true, [](const std::vector<int>& n) { return exactly(n, {0, 2, 4}); }},
}};

// The length of the CSI sequence at the front of `bytes` (which starts with
// ESC), or 0 when it is none the renderer sends.
std::size_t known_sequence_length(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[1] != '[') return 0;
  std::size_t at = 2;
  bool private_mode = bytes[at] == '?';
  if (private_mode) ++at;
  std::size_t parameters_start = at;
  while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) ++at;
  std::string_view parameters = bytes.substr(parameters_start, at - parameters_start);
  bool space_before = at < bytes.size() && bytes[at] == ' ';
  if (space_before) ++at;
  // The digits may run up to the end of the output, which leaves no final byte to read.
  if (at >= bytes.size()) return 0;
  char final_byte = bytes[at];
  std::optional<std::vector<int>> numbers = numbers_of(parameters);
  if (!numbers) return 0;
  for (const SequenceForm& form : kForms) {
    if (form.final_byte == final_byte && form.private_mode == private_mode && form.space_before == space_before &&
        form.parameters_fit(*numbers)) {
      // The index of the final byte plus one is the length: ESC[12;5H has its H at index 6 and
      // gives 7.
      return at + 1;
    }
  }
  return 0;
}

// UTF-8: the code point at the front and its length; length 0 when the
// bytes are no whole, shortest-form character.
struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 0;
};

// Needs at least one byte, as the lead is read before any size check.
Decoded decode_utf8(std::string_view bytes) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  std::uint8_t lead = byte(0);
  // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they get
  // length 0, as stray continuation bytes do.
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || bytes.size() < length) return {};
  // The mask keeps the lead's payload bits. For E2 82 AC the length is 3 and the mask 0x0F, so the
  // value starts at 2 and the loop builds it up to 0x20AC.
  char32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Catches what the lead byte alone cannot show: E0 80 80 decodes to 0, below the 0x800 that
  // three bytes must reach.
  if (code_point < kSmallest[length] || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return {};
  }
  return Decoded{code_point, length};
}

OutputVerdict offence(std::size_t offset, std::string reason) { return OutputVerdict{false, offset, std::move(reason), 0}; }

}  // namespace

OutputVerdict check_terminal_output(std::string_view output, terminal::Encoding encoding, BellRule bell) {
  OutputVerdict verdict;
  std::size_t at = 0;
  while (at < output.size()) {
    char c = output[at];
    auto byte = static_cast<std::uint8_t>(c);
    if (c == kEsc) {
      std::size_t length = known_sequence_length(output.substr(at));
      if (length == 0) return offence(at, "an escape sequence the renderer never sends");
      at += length;
    } else if (c == '\r' || c == '\n' || c == '\b') {
      ++at;
    } else if (c == kBel) {
      if (bell == BellRule::Refused) return offence(at, "BEL, which only the host's beep may send");
      ++verdict.bells;
      ++at;
    } else if (byte < 32 || byte == 127) {
      // CR, LF, BS, BEL and ESC were dealt with above, so tab, NUL and DEL are among those refused
      // here.
      return offence(at, "a control byte outside any sequence");
    } else if (byte < 128 || encoding == terminal::Encoding::Cp437) {
      ++at;
    } else {
      Decoded decoded = decode_utf8(output.substr(at));
      if (decoded.length == 0) return offence(at, "bytes that are no whole UTF-8 character");
      // These are well-formed UTF-8, so the decoder lets them through: C2 9B is U+009B, the
      // one-character form of CSI.
      if (decoded.code_point >= 0x80 && decoded.code_point <= 0x9F) return offence(at, "a C1 control in UTF-8");
      at += decoded.length;
    }
  }
  return verdict;
}

std::string describe(const OutputVerdict& verdict, std::string_view output) {
  if (verdict.clean) return "clean";
  // Shows up to 16 bytes before the offence; the comparison keeps the unsigned subtraction from
  // wrapping near the start.
  std::size_t from = verdict.offset >= 16 ? verdict.offset - 16 : 0;
  std::string shown;
  for (std::size_t i = from; i < output.size() && i < verdict.offset + 16; ++i) {
    auto byte = static_cast<std::uint8_t>(output[i]);
    if (i == verdict.offset) shown += ">>";
    // Escaped so that the message cannot drive the terminal it is printed on: an ESC appears as
    // \x1B.
    if (byte < 32 || byte >= 127) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return verdict.reason + " at byte " + std::to_string(verdict.offset) + ": " + shown;
}

}  // namespace e2e
