// The open files of a run: at most one OpenFile per file number 1..255.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/file_failure.h"
#include "console/text_file_marks.h"
#include "host/file_system.h"

namespace console {

enum class FileMode { Input, Append };

constexpr int kFileBufferSize = 512;

struct OpenFile {
  int number = 0;
  FileMode mode = FileMode::Input;
  host::FileHandle handle;
  std::string normalised_name;     // to recognise a second opening
  std::string host_path;           // what a failure names
  // kFileBufferSize bytes; an append file's grows to hold a longer line
  // whole (see store_line).
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kFileBufferSize);
  int count = 0;                   // valid bytes when reading
  int position = 0;                // next byte to read, or next free byte when writing
  bool data_remains = true;
  bool device = false;             // a character device rather than a disk file
  // An input file is locked (shared) only while its buffer is refilled, so a
  // reader that sits at a page pause never keeps an appender waiting.
  bool locks_each_read = false;

  // What undoes an append that cannot be written completely: the length the
  // file had and the bytes from the write start up to it (within the append
  // window), as they were before anything was written.
  std::int64_t original_length = 0;
  std::int64_t write_start = 0;
  // The byte in front of write_start, for a writer that must know whether
  // its first line starts a line of its own; none at the start of the file.
  std::optional<std::uint8_t> byte_before_write_start;
  std::array<std::uint8_t, kAppendWindow> overwritten{};
  int overwritten_count = 0;
  bool written = false;            // output reached the host during this opening
};

struct FileTable {
  std::map<int, std::unique_ptr<OpenFile>> open;
  // How long an open waits for another program's conflicting lock.
  std::chrono::milliseconds lock_wait{5000};
  // The host failure the last file error of the run came from; none when
  // no host operation failed.
  std::optional<FileFailure> last_failure;
};

}  // namespace console
