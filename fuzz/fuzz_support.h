// What the fuzz targets share: a console on the in-memory host, a file
// whose bytes the fuzzer chooses without touching the disk, and the way a
// broken promise is reported (abort, which libFuzzer records as a crash).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "tests/doubles/fake_host.h"

namespace fuzzing {

// A broken promise: the input that showed it is kept as a crash artifact.
[[noreturn]] inline void broken(const char* promise) {
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

inline void require(bool holds, const char* promise) {
  if (!holds) broken(promise);
}

inline constexpr console::ProgramIdentity kFuzzIdentity{"FUZZING ", "Fuzzing"};

// A console over a fresh in-memory host: a terminal on both sides.
struct FuzzConsole {
  host::FakeHost host;
  console::Console console{host, kFuzzIdentity, {}, {}};
};

// A file in memory reached through /proc/self/fd, so that the programs' own
// file operations (names, locks, buffers) run on it as on a disk file.
class MemoryFile {
 public:
  MemoryFile() : descriptor_(memfd_create("vorfuzz", MFD_CLOEXEC)) {
    if (descriptor_ < 0) broken("a memory file can be made");
    path_ = "/proc/self/fd/" + std::to_string(descriptor_);
  }
  ~MemoryFile() { close(descriptor_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // The name to hand to the file operations.
  const std::string& name() const { return path_; }

  void set(std::string_view bytes) const {
    if (ftruncate(descriptor_, 0) != 0) broken("a memory file can be emptied");
    if (pwrite(descriptor_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
      broken("a memory file can be written");
    }
  }

  std::string bytes() const {
    std::string all;
    char buffer[4096];
    for (off_t at = 0;;) {
      ssize_t got = pread(descriptor_, buffer, sizeof buffer, at);
      if (got <= 0) return all;
      all.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
  }

 private:
  int descriptor_;
  std::string path_;
};

}  // namespace fuzzing
