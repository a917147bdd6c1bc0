// Which run-time error a host failure of a file operation becomes.
#pragma once

namespace console {

enum class FileOperation { OpenInput, OpenAppend, Create, Read, Write, Seek, Close };

// The run-time error number for the host error `host_error` (an errno value)
// met during `operation`; on a character device every input or output
// failure is a device error.
int run_time_error_for(FileOperation operation, int host_error, bool device = false);

}  // namespace console
