// Host error numbers to run-time errors, one table per kind of operation.
#include "console/file_errors.h"

#include <cerrno>
#include <span>

namespace console {

namespace {

struct ErrorRow {
  int host_error;
  int run_time_error;
};

constexpr int kDeviceIoError = 57;

// Opening: a missing directory on the way is "Path not found"; access the
// host denies is "Path/File access error"; a lock held elsewhere or a
// read-only file system is "Permission denied" (a sharing violation or a
// write-protected disk).
constexpr ErrorRow kOpenErrors[] = {
    {ENOENT, 53}, {ENOTDIR, 76}, {ELOOP, 76},       {EACCES, 75}, {EPERM, 75},        {EISDIR, 75}, {EROFS, 70},
    {ETXTBSY, 70}, {EWOULDBLOCK, 70}, {EIO, 57}, {ENAMETOOLONG, 64}, {ENXIO, 68}, {ENODEV, 68},
};
// No room for another directory entry is "Too many files".
constexpr ErrorRow kCreateErrors[] = {
    {ENOENT, 53}, {ENOTDIR, 76}, {ELOOP, 76}, {ENOSPC, 67}, {EDQUOT, 67}, {EMLINK, 67},       {EACCES, 75},
    {EPERM, 75},  {EISDIR, 75},  {EROFS, 70}, {EIO, 57},    {ENAMETOOLONG, 64},
};
constexpr ErrorRow kReadErrors[] = {{EWOULDBLOCK, 70}, {EIO, 57}};
constexpr ErrorRow kWriteErrors[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EROFS, 70}, {EWOULDBLOCK, 70}, {EIO, 57}};
constexpr ErrorRow kCloseErrors[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EWOULDBLOCK, 70}, {EIO, 57}};

struct OperationErrors {
  FileOperation operation;
  std::span<const ErrorRow> rows;
  int otherwise;  // any host error without a row
};

constexpr OperationErrors kOperationErrors[] = {
    {FileOperation::OpenInput, kOpenErrors, 53},  {FileOperation::OpenAppend, kOpenErrors, 75},
    {FileOperation::Create, kCreateErrors, 75},   {FileOperation::Read, kReadErrors, 75},
    {FileOperation::Write, kWriteErrors, 75},     {FileOperation::Seek, {}, 63},
    {FileOperation::Close, kCloseErrors, 75},
};

bool is_input_or_output(FileOperation operation) {
  return operation == FileOperation::Read || operation == FileOperation::Write;
}

}  // namespace

int run_time_error_for(FileOperation operation, int host_error, bool device) {
  if (device && is_input_or_output(operation)) return kDeviceIoError;
  for (const OperationErrors& errors : kOperationErrors) {
    if (errors.operation != operation) continue;
    for (const ErrorRow& row : errors.rows) {
      if (row.host_error == host_error) return row.run_time_error;
    }
    return errors.otherwise;
  }
  return kDeviceIoError;
}

}  // namespace console
