// The key decoder: the table of terminal sequences matched against the bytes
// held (found, partial or none, as tmux does), the shape of CSI and SS3
// sequences for the ones no table row knows, UTF-8 for typed characters.
#include "terminal/key_decoder.h"

#include "terminal/cp437.h"
#include "terminal/pc_keys.h"

namespace terminal {

namespace {

using Step = KeyDecoder::Step;

constexpr char kEsc = '\x1b';
// A sequence longer than this is unknown whatever follows; only its shape
// is kept (see decode_pending), so memory stays bounded.
constexpr std::size_t kLongestSequence = 32;

enum class Match { Found, Partial, None };

struct TableMatch {
  Match kind = Match::None;
  const KeySequence* row = nullptr;
};

// Found: a row is the beginning of `bytes`; partial: `bytes` is the
// beginning of a row. No row is the beginning of another, so the first
// found is the only one.
TableMatch match_table(const std::vector<KeySequence>& sequences, std::string_view bytes) {
  TableMatch result;
  for (const KeySequence& row : sequences) {
    if (bytes.starts_with(row.bytes)) return TableMatch{Match::Found, &row};
    if (std::string_view(row.bytes).starts_with(bytes)) result.kind = Match::Partial;
  }
  return result;
}

bool within(char c, int low, int high) {
  auto byte = static_cast<std::uint8_t>(c);
  return byte >= low && byte <= high;
}

Step key_step(std::size_t length, KeyEvent key) { return Step{Step::Kind::Key, length, key}; }
Step drop_step(std::size_t length) { return Step{Step::Kind::Drop, length, {}}; }
constexpr Step kNeedMore{};

// Alt with the character after an ESC.
KeyEvent alt_of(char c, bool delete_127) {
  return modified_event(single_byte_key(static_cast<std::uint8_t>(c), delete_127), kAlt);
}

// A CSI or SS3 sequence no table row knows: how long it is, so that it is
// dropped whole. CSI: parameter bytes 0x30-0x3F, intermediates 0x20-0x2F,
// a final byte 0x40-0x7E; rxvt ends some with '$', the Linux console puts a
// second '[' before one more byte. SS3: parameter bytes, then a final byte.
Step unknown_sequence(std::string_view bytes, bool delete_127) {
  bool csi = bytes[1] == '[';
  if (csi && bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() == 3) return kNeedMore;
    return drop_step(within(bytes[3], 0x40, 0x7E) ? 4 : 3);
  }
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (within(c, 0x30, 0x3F) || (csi && within(c, 0x20, 0x2F) && c != '$')) continue;
    if (within(c, 0x40, 0x7E) || (csi && c == '$')) return drop_step(i + 1);
    // A byte outside the shape breaks the sequence off and is read afresh;
    // an introducer with nothing after it was Alt with '[' or 'O'.
    if (i == 2) return key_step(2, alt_of(bytes[1], delete_127));
    return drop_step(i);
  }
  return kNeedMore;
}

// UTF-8: the length a lead byte announces and the range its second byte
// must lie in (no overlong forms, no surrogates, nothing past U+10FFFF);
// length 0 for a byte that cannot begin a character.
struct Utf8Lead {
  std::size_t length;
  int second_low;
  int second_high;
};

Utf8Lead utf8_lead(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

KeyDecoder::KeyDecoder(DecoderOptions options)
    : options_(options), sequences_(with_more_sequences(terminal_key_sequences(), options_.terminal_keys)) {}

Step KeyDecoder::decode_character(std::string_view bytes) const {
  auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first < 0x80) return key_step(1, single_byte_key(first, options_.delete_127).plain);
  // The caller's terminal may send UTF-8 or the PC's own codes, whatever the
  // door sends: a byte that is not part of well-formed UTF-8 is its CP437
  // character, the rest is read afresh.
  KeyEvent as_cp437{first, 0};
  Utf8Lead lead = utf8_lead(first);
  if (lead.length == 0) return key_step(1, as_cp437);
  char32_t code_point = first & (0xFF >> (lead.length + 1));
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (i >= bytes.size()) return kNeedMore;
    bool fits = i == 1 ? within(bytes[i], lead.second_low, lead.second_high) : within(bytes[i], 0x80, 0xBF);
    if (!fits) return key_step(1, as_cp437);
    code_point = (code_point << 6) | (static_cast<std::uint8_t>(bytes[i]) & 0x3F);
  }
  // Byte 0 stands for no character on the PC; it is never a typed one.
  auto character = cp437_from_unicode(code_point);
  if (character && *character != 0) return key_step(lead.length, KeyEvent{*character, 0, true});
  return key_step(lead.length, kCharacterWithoutCode);
}

Step KeyDecoder::decode_escape(std::string_view bytes) const {
  if (bytes.size() == 1) return kNeedMore;
  TableMatch match = match_table(sequences_, bytes);
  if (match.kind == Match::Found) {
    return key_step(match.row->bytes.size(), modified_event(match.row->key, match.row->modifiers));
  }
  if (match.kind == Match::Partial) return kNeedMore;

  char second = bytes[1];
  if (second == kEsc) {
    // Alt as rxvt, PuTTY and the Linux console send it: ESC in front of the
    // key's own sequence.
    std::string_view inner = bytes.substr(1);
    if (inner.size() == 1) return kNeedMore;
    TableMatch alt_match = match_table(sequences_, inner);
    if (alt_match.kind == Match::Found) {
      return key_step(alt_match.row->bytes.size() + 1,
                      modified_event(alt_match.row->key, alt_match.row->modifiers | kAlt));
    }
    if (alt_match.kind == Match::Partial) return kNeedMore;
    if (inner[1] == '[' || inner[1] == 'O') {
      Step step = unknown_sequence(inner, options_.delete_127);
      if (step.kind == Step::Kind::NeedMore) return step;
      return drop_step(step.length + 1);
    }
    return key_step(2, alt_of(kEsc, options_.delete_127));
  }
  if (second == '[' || second == 'O') return unknown_sequence(bytes, options_.delete_127);
  // Alt with a character outside ASCII has no PC code: the character alone.
  if (within(second, 0x80, 0xFF)) return drop_step(1);
  return key_step(2, alt_of(second, options_.delete_127));
}

Step KeyDecoder::decode_front(std::string_view bytes) const {
  if (bytes[0] == kEsc) return decode_escape(bytes);
  return decode_character(bytes);
}

Step KeyDecoder::settle_front(std::string_view bytes) const {
  // Only an ESC with at most one byte after it can be a key of its own:
  // Esc, or Alt with that byte. Any longer unfinished sequence is dropped
  // whole. An unfinished UTF-8 character was none: its first byte is its
  // CP437 character, the rest is read afresh.
  if (bytes[0] == kEsc && bytes.size() == 1) return key_step(1, single_byte_key(27, options_.delete_127).plain);
  if (bytes[0] == kEsc && bytes.size() == 2) return key_step(2, alt_of(bytes[1], options_.delete_127));
  if (bytes[0] != kEsc) return key_step(1, KeyEvent{static_cast<std::uint8_t>(bytes[0]), 0});
  return drop_step(bytes.size());
}

void KeyDecoder::decode_pending() {
  while (!pending_.empty()) {
    Step step = decode_front(pending_);
    if (step.kind == Step::Kind::NeedMore) {
      // Over-long: only its shape matters from here on, its introducer (an
      // Alt ESC included) and one parameter byte, which no row begins with.
      if (pending_.size() > kLongestSequence) pending_.replace(pending_[1] == kEsc ? 3 : 2, std::string::npos, "0");
      return;
    }
    if (step.kind == Step::Kind::Key) ready_.push_back(step.key);
    pending_.erase(0, step.length);
  }
}

void KeyDecoder::settle() {
  if (pending_.empty()) return;
  Step step = settle_front(pending_);
  if (step.kind == Step::Kind::Key) ready_.push_back(step.key);
  pending_.erase(0, step.length);
  decode_pending();
}

void KeyDecoder::settle_if_expired(TimePoint now) {
  if (auto deadline = pending_deadline(); deadline && now >= *deadline) settle();
}

void KeyDecoder::feed(std::string_view bytes, TimePoint now) {
  settle_if_expired(now);  // what waited in vain came before these bytes
  if (bytes.empty()) return;
  pending_ += bytes;
  last_byte_at_ = now;
  decode_pending();
}

std::optional<KeyEvent> KeyDecoder::next(TimePoint now) {
  settle_if_expired(now);
  if (ready_.empty()) return std::nullopt;
  KeyEvent event = ready_.front();
  ready_.pop_front();
  return event;
}

std::optional<TimePoint> KeyDecoder::pending_deadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_byte_at_ + kEscapeWait;
}

void KeyDecoder::feed_characters(std::string_view bytes) {
  for (char b : bytes) {
    if (b != '\0') ready_.push_back(KeyEvent{static_cast<std::uint8_t>(b), 0});
  }
}

void KeyDecoder::end_of_input() { settle(); }

void KeyDecoder::clear() {
  pending_.clear();
  ready_.clear();
}

}  // namespace terminal
