// For tests: this machine's files, except that writes at the file position
// fail with a chosen error once a budget of bytes is spent, as on a disk
// that fills (ENOSPC), a quota (EDQUOT) or a failing device (EIO).
#pragma once

#include <algorithm>
#include <cstddef>

#include "host/host_file.h"

namespace host::testing {

class FillingFileSystem : public PosixFileSystem {
 public:
  FillingFileSystem(std::size_t room, int error) : room_(room), error_(error) {}

  IoOutcome write_bytes(const FileHandle& handle, const std::uint8_t* data, std::size_t size) override {
    IoOutcome put = PosixFileSystem::write_bytes(handle, data, std::min(size, room_));
    room_ -= put.count;
    if (put.error == 0 && put.count < size) put.error = error_;
    return put;
  }

 private:
  std::size_t room_;
  int error_;
};

}  // namespace host::testing
