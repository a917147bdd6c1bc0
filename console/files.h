// Text files under small file numbers: DOS text-file conventions (CR LF line
// ends, Ctrl-Z as end of data, appending over a trailing Ctrl-Z) with
// 512-byte buffers. Every failure ends the run through fatal_error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/error_location.h"
#include "host/file_system.h"

namespace console {

void open_input(Console& console, std::string_view name, int number, Where where = Where::current());
void open_append(Console& console, std::string_view name, int number, Where where = Where::current());
bool at_end(Console& console, int number, Where where = Where::current());
std::string read_file_line(Console& console, int number, Where where = Where::current());
void write_file_line(Console& console, int number, std::string_view text, Where where = Where::current());
// The byte just before the place where an append file's writing started
// (after the append search); none at the start of the file or on a device.
// An append file only: else "Bad file mode".
std::optional<std::uint8_t> byte_before_append_point(Console& console, int number, Where where = Where::current());
std::uint32_t file_length(Console& console, int number, Where where = Where::current());
void close_file(Console& console, int number, Where where = Where::current());
void close_all_files(Console& console, Where where = Where::current());

// Opens `name` for reading as open_input does (the same name rules and
// failures, a shared lock while the handle lives), under no file number: for
// files read as bytes, such as the screen images, whose reads the caller
// makes through the host's file system.
host::FileHandle open_unnumbered_input(Console& console, std::string_view name, Where where = Where::current());

}  // namespace console
