// The open files of a run: at most one OpenFile per file number 1..255.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace console {

enum class FileMode { Input, Append };

constexpr int kFileBufferSize = 512;

struct OpenFile {
  int number = 0;
  FileMode mode = FileMode::Input;
  int handle = -1;                 // host file descriptor
  std::string normalised_name;     // to recognise a second opening
  std::array<std::uint8_t, kFileBufferSize> buffer{};
  int count = 0;                   // valid bytes when reading
  int position = 0;                // next byte to read, or next free byte when writing
  bool data_remains = true;
  bool device = false;             // a character device rather than a disk file
};

struct FileTable {
  std::map<int, std::unique_ptr<OpenFile>> open;
};

}  // namespace console
