// Placeholder decoder: every byte is a character key; to be replaced.
#include "host/key_decoder.h"

namespace host {

KeyDecoder::KeyDecoder(DecoderOptions options) : options_(options) {}

void KeyDecoder::feed(std::string_view bytes, TimePoint) {
  for (char b : bytes) ready_.push_back(KeyEvent{static_cast<std::uint8_t>(b), 0});
}

void KeyDecoder::feed_characters(std::string_view bytes) {
  for (char b : bytes) ready_.push_back(KeyEvent{static_cast<std::uint8_t>(b), 0});
}

std::optional<KeyEvent> KeyDecoder::next(TimePoint) {
  if (ready_.empty()) return std::nullopt;
  KeyEvent event = ready_.front();
  ready_.pop_front();
  return event;
}

std::optional<TimePoint> KeyDecoder::pending_deadline() const { return pending_since_; }

void KeyDecoder::end_of_input() {}

void KeyDecoder::clear() {
  pending_.clear();
  pending_since_.reset();
  ready_.clear();
}

}  // namespace host
