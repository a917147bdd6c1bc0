// Host error numbers to run-time errors, one table per kind of operation.
#include "console/file_errors.h"

#include <cerrno>
#include <span>

namespace console {

namespace {

struct ErrorRow {
  int host_error;
  RunTimeError run_time_error;
};

// Opening: a missing directory on the way is "Path not found"; access the
// host denies is "Path/File access error"; a lock held elsewhere, a lock the
// file system cannot give (ENOLCK: a network file system without its lock
// service) or a read-only file system is "Permission denied" (a sharing
// violation or a write-protected disk); no descriptor left, in this process
// or on the machine, is "Too many files", as no free handle is on DOS.
constexpr ErrorRow kOpenErrors[] = {
    {ENOENT, kFileNotFound},         {ENOTDIR, kPathNotFound},      {ELOOP, kPathNotFound},
    {EACCES, kPathFileAccessError},  {EPERM, kPathFileAccessError}, {EISDIR, kPathFileAccessError},
    {EROFS, kPermissionDenied},      {ETXTBSY, kPermissionDenied},  {EWOULDBLOCK, kPermissionDenied},
    {EIO, kDeviceIoError},           {ENAMETOOLONG, kBadFileName},  {ENXIO, kDeviceUnavailable},
    {ENODEV, kDeviceUnavailable},    {ENOLCK, kPermissionDenied},   {EMFILE, kTooManyFiles},
    {ENFILE, kTooManyFiles},
};
// No room for another directory entry, or no descriptor for the new file, is
// "Too many files".
constexpr ErrorRow kCreateErrors[] = {
    {ENOENT, kFileNotFound},        {ENOTDIR, kPathNotFound},      {ELOOP, kPathNotFound},
    {ENOSPC, kTooManyFiles},        {EDQUOT, kTooManyFiles},       {EMLINK, kTooManyFiles},
    {EACCES, kPathFileAccessError}, {EPERM, kPathFileAccessError}, {EISDIR, kPathFileAccessError},
    {EROFS, kPermissionDenied},     {EIO, kDeviceIoError},         {ENAMETOOLONG, kBadFileName},
    {EMFILE, kTooManyFiles},        {ENFILE, kTooManyFiles},
};
constexpr ErrorRow kReadErrors[] = {
    {EWOULDBLOCK, kPermissionDenied}, {ENOLCK, kPermissionDenied}, {EIO, kDeviceIoError}};
constexpr ErrorRow kWriteErrors[] = {
    {ENOSPC, kDiskFull},        {EDQUOT, kDiskFull},           {EFBIG, kDiskFull},
    {EROFS, kPermissionDenied}, {EWOULDBLOCK, kPermissionDenied}, {EIO, kDeviceIoError},
};
constexpr ErrorRow kCloseErrors[] = {
    {ENOSPC, kDiskFull}, {EDQUOT, kDiskFull}, {EFBIG, kDiskFull}, {EWOULDBLOCK, kPermissionDenied}, {EIO, kDeviceIoError},
};

struct OperationErrors {
  FileOperation operation;
  std::span<const ErrorRow> rows;
  RunTimeError otherwise;  // any host error without a row
};

constexpr OperationErrors kOperationErrors[] = {
    {FileOperation::OpenInput, kOpenErrors, kFileNotFound},
    {FileOperation::OpenAppend, kOpenErrors, kPathFileAccessError},
    {FileOperation::Create, kCreateErrors, kPathFileAccessError},
    {FileOperation::Read, kReadErrors, kPathFileAccessError},
    {FileOperation::Write, kWriteErrors, kPathFileAccessError},
    {FileOperation::Close, kCloseErrors, kPathFileAccessError},
};

bool is_input_or_output(FileOperation operation) {
  return operation == FileOperation::Read || operation == FileOperation::Write;
}

}  // namespace

RunTimeError run_time_error_for(FileOperation operation, int host_error, bool device) {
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
