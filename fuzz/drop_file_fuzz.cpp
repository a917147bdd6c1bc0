// Any bytes as a drop file, under each name that picks a layout and under
// none: parsing never crashes; what it gives back holds together (a socket
// only for telnet, a handle only from DOOR32.SYS, no negative handle, node
// or time left, a name with no blanks around it, taken from the file's own
// bytes); and a name that the form would take shows on the screen as glyphs
// and leaves no byte on a plain output that a terminal would obey.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bbs/drop_file.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "fuzz/fuzz_support.h"

using fuzzing::require;

namespace {

// The file names that steer the reading: none, the two that tell a number
// first apart, and DORINFOn.DEF's node.
constexpr std::array<std::string_view, 4> kNames = {"", "CHAIN.TXT", "door32.sys", "DORINFO.12"};

// The name as the file holds it; DORINFOn.DEF's is two lines joined by a blank.
bool from_the_file(std::string_view bytes, const bbs::DropFile& drop_file) {
  const std::string& caller = drop_file.caller;
  if (bytes.find(caller) != std::string_view::npos) return true;
  if (drop_file.format != bbs::DropFileFormat::DorinfoDef) return false;
  for (std::size_t blank = caller.find(' '); blank != std::string::npos; blank = caller.find(' ', blank + 1)) {
    if (bytes.find(caller.substr(0, blank)) != std::string_view::npos &&
        bytes.find(caller.substr(blank + 1)) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

void check(std::string_view bytes, std::string_view name) {
  bbs::DropFileReading reading = bbs::parse_drop_file(bytes, name);
  if (!reading.file) {
    require(reading.fault == bbs::DropFileFault::Malformed, "parsing alone never finds a file unreadable");
    require(reading.fault_line >= 1, "a fault names its line");
    return;
  }
  const bbs::DropFile& drop_file = *reading.file;
  if (auto socket = bbs::caller_socket(drop_file)) {
    require(drop_file.comm_type == bbs::CommType::Telnet, "a socket only for a telnet connection");
    require(*socket >= 0, "a socket is a descriptor");
  }
  if (drop_file.handle) {
    require(*drop_file.handle >= 0, "a handle is a descriptor");
    require(drop_file.format == bbs::DropFileFormat::Door32Sys, "only DOOR32.SYS hands down a descriptor");
  }
  if (drop_file.node) require(*drop_file.node >= 0, "a node is a count");
  if (drop_file.time_left) require(drop_file.time_left->count() >= 0, "time left is never negative");
  const std::string& caller = drop_file.caller;
  require(from_the_file(bytes, drop_file), "the name is the file's own bytes");
  require(caller.empty() || (caller.front() != ' ' && caller.back() != ' '), "no blanks around the name");
  require(caller.find('\n') == std::string::npos && caller.find('\x1a') == std::string::npos,
          "the name stays within its line and the data");

  if (!console::fits_line_as_typed(caller)) return;
  fuzzing::FuzzConsole shown;
  console::locate(shown.console, 15, 1);
  console::show_given_line(shown.console, " Mailbox-name: ", caller);
  require(shown.console.screen.column == 1, "the next output starts on a row of its own");

  host::FakeHost plain_host(true, false);
  console::Console plain(plain_host, fuzzing::kFuzzIdentity, {}, {});
  console::show_given_line(plain, ">", caller);
  std::string_view written(plain_host.plain_output);
  require(written == ">" + caller + "\r\n", "plain output is the prompt, the name and a line end");
  require(std::none_of(caller.begin(), caller.end(),
                       [](char c) { return static_cast<std::uint8_t>(c) < 32 || static_cast<std::uint8_t>(c) == 127; }),
          "no control byte of the name reaches a plain output");
  return;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::string_view name : kNames) check(bytes, name);
  return 0;
}
