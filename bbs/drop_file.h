// The drop file a BBS writes for every door it starts: DOOR32.SYS, DOOR.SYS,
// DORINFOn.DEF or CHAIN.TXT, told apart by their opening lines, and by the
// file's name where those look alike. What the programs take from it: how the caller
// is connected (and, for a socket, its descriptor), whether the caller's
// terminal has ANSI, who the caller is, the node and the time left.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace bbs {

// The setting that names the drop file, a host path.
constexpr std::string_view kDropFileSetting = "VOR_DROPFILE";

enum class DropFileFormat {
  Door32Sys,   // 11 lines, a comm type number first
  DoorSys,     // 52 lines (31 in the short form), "COMn:" first
  DorinfoDef,  // 13 lines, the BBS's name first, "COMn" on line 4
  ChainTxt,    // 31 lines, the user number first, then the alias and the real name
};

// How the BBS is connected to the caller: DOOR32.SYS line 1 (0, 1, 2);
// DOOR.SYS line 1 and DORINFOn.DEF line 4 (COM0 local, any other port
// serial); CHAIN.TXT line 22 (COM port 0 local, any other serial).
enum class CommType { Local, Serial, Telnet };

struct DropFile {
  DropFileFormat format = DropFileFormat::Door32Sys;
  CommType comm_type = CommType::Local;
  // DOOR32.SYS line 2: the open descriptor the BBS handed down (the socket
  // for Telnet); DOOR.SYS names no descriptor.
  std::optional<int> handle;
  // DOOR32.SYS line 10 emulation 0 (ASCII), DOOR.SYS line 20 "NG",
  // DORINFOn.DEF line 10 graphics 0, CHAIN.TXT line 14 ANSI 0: the caller's
  // terminal understands no escape sequences.
  bool ansi = true;
  // The handle (alias), else the real name, blanks at both ends cut;
  // DORINFOn.DEF has no alias: its first and last name, one blank between.
  // Empty when the file names nobody. Bytes as the BBS wrote them (CP437).
  std::string caller;
  // The BBS's node the caller is on: DOOR32.SYS line 11, DOOR.SYS line 4,
  // the n of the name DORINFOn.DEF. None where the file does not tell
  // (CHAIN.TXT, DORINFO1.DEF under another name, a line that is no number).
  std::optional<int> node;
  // The caller's time left on the BBS as the door starts: DOOR32.SYS line 9
  // (minutes), DOOR.SYS line 18 (seconds; else line 19, minutes),
  // DORINFOn.DEF line 12 (minutes), CHAIN.TXT line 16 (seconds). None where
  // the line is missing, 0 or no count: no limit then.
  std::optional<std::chrono::seconds> time_left;
};

// The descriptor to talk to the caller on: the socket handle of a
// DOOR32.SYS with comm type 2. None for every other connection.
std::optional<int> caller_socket(const DropFile& drop_file);

// Why a reading holds no drop file.
enum class DropFileFault {
  NotNamed,    // VOR_DROPFILE is not set: the run goes without one
  Unreadable,  // missing, a directory, no permission, a read error
  Malformed,   // none of the layouts, too short, a bad number or value
};

// What the setting led to: the file read and understood, or why not.
struct DropFileReading {
  std::optional<DropFile> file;
  DropFileFault fault = DropFileFault::NotNamed;  // when there is no file
  int fault_line = 0;  // Malformed: the line that did not parse (1 on); 0: the file as a whole
};

// Larger files are no drop file (DOOR.SYS is about a kilobyte).
constexpr std::size_t kLargestDropFile = 16 * 1024;

// The layouts from the file's bytes: lines end in CR LF or LF, a Ctrl-Z ends
// the data, numbers are decimal digits with blanks around them allowed.
// The layout: "COMn:" first is DOOR.SYS; a port "COMn" on line 4 is
// DORINFOn.DEF; a number first is CHAIN.TXT or DOOR32.SYS as `file_name`
// (the last part of the path, any case) says, and under any other name
// CHAIN.TXT when it has more than 11 lines and no number on line 3.
// DORINFOn.DEF's node comes from its name (DORINFO1.DEF, or DORINFO.12 for
// nodes past 9).
DropFileReading parse_drop_file(std::string_view bytes, std::string_view file_name = {});

// Reads the file at the host path `path` (as the BBS names it, not a DOS
// name) through `files` and parses it.
DropFileReading read_drop_file(host::FileSystem& files, const std::string& path);

// The file VOR_DROPFILE names in `environment`, read through `files`.
// Once a run, by the start-up before the host is made (its socket handle
// decides where the caller is); the reading is handed to the program's
// logic as it is, and the logic's start-up judges it.
DropFileReading read_named_drop_file(host::FileSystem& files, const std::vector<std::string>& environment);

}  // namespace bbs
