// Where in the program logic a failing console service was called: two
// 16-bit numbers, the code base (the source file) and the offset (the line),
// the same from run to run.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

// A call site, taken as a defaulted argument: `Where where = Where::current()`.
// (Like std::source_location, but also built by compilers whose library
// lacks it, such as the clang used for fuzzing.)
class Where {
 public:
  static constexpr Where current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return Where(file, line);
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }

 private:
  constexpr Where(const char* file, unsigned line) : file_(file), line_(line) {}
  const char* file_;
  unsigned line_;
};

struct ErrorLocation {
  std::uint16_t code_base = 0;
  std::uint16_t offset = 0;

  static constexpr ErrorLocation of(const Where& where) {
    std::string_view file = where.file_name();
    if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    // FNV-1a of the file's own name, folded to 16 bits: stable across builds
    // in different folders.
    std::uint32_t hash = 2166136261u;
    for (char c : file) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return ErrorLocation{static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF)),
                         static_cast<std::uint16_t>(where.line())};
  }
};

}  // namespace console
