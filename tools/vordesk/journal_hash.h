// The check of a journal: FNV-1a, 64 bits, over its bytes as they are
// written or read, a block at a time. It tells a whole journal from a
// damaged one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vordesk {

class JournalHash {
 public:
  void add(std::string_view bytes) {
    for (char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 1099511628211ull;
    }
  }
  std::string text() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace vordesk
