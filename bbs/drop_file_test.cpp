// DOOR32.SYS, DOOR.SYS, DORINFOn.DEF and CHAIN.TXT: telling them apart by
// name or content, the connection, the ANSI flag, the caller's name, the
// node and the time left; what does not parse and what cannot be read.
#include "bbs/drop_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host_file.h"
#include "tests/doubles/test_directory.h"

namespace bbs {
namespace {

using host::testing::TestDirectory;
using host::testing::write_file;

// A DOOR32.SYS of a telnet caller: socket 7, ANSI, alias "annadv".
std::vector<std::string> door32_sys() {
  return {"2", "7", "38400", "Test BBS 1.0", "42", "Anna de Vries", "annadv", "50", "60", "1", "3"};
}

// A 52-line DOOR.SYS of a caller on COM1 with graphics, alias "bertj".
std::vector<std::string> door_sys() {
  std::vector<std::string> lines(52, "0");
  std::map<int, std::string> known = {{1, "COM1:"},        {2, "38400"}, {6, "Y"},  {10, "Bert Jansen"},
                                      {11, "Utrecht, NL"}, {20, "GR"},   {21, "24"}, {35, "Sysop Name"},
                                      {36, "bertj"},       {37, "none"}};
  for (const auto& [number, text] : known) lines[static_cast<std::size_t>(number - 1)] = text;
  return lines;
}

// A DORINFO1.DEF of a caller on COM1 with ANSI and 45 minutes left.
std::vector<std::string> dorinfo_def() {
  return {"Test BBS", "Sysop", "Name", "COM1", "38400 BAUD,N,8,1", "0", "Carla", "Smit", "Leiden, NL",
          "1", "30", "45", "-1"};
}

// A CHAIN.TXT of a remote caller with ANSI, alias "dirkv", 1800 seconds left.
std::vector<std::string> chain_txt() {
  std::vector<std::string> lines(31, "0");
  std::map<int, std::string> known = {{1, "12"},        {2, "dirkv"},    {3, "Dirk Visser"}, {4, ""},
                                      {6, "M"},         {8, "01/01/27"}, {9, "80"},          {10, "25"},
                                      {11, "50"},       {14, "1"},       {15, "1"},          {16, "1800.000"},
                                      {17, "C:\\GF\\"}, {21, "38400"},  {22, "1"},          {23, "Test BBS"},
                                      {31, "8N1"}};
  for (const auto& [number, text] : known) lines[static_cast<std::size_t>(number - 1)] = text;
  return lines;
}

// Gives back a copy of `lines` with one line replaced. The vector is taken by value, so calls can
// be nested to change several lines. `number` counts from 1 and must lie within the vector, as the
// index is not checked.
std::vector<std::string> with(std::vector<std::string> lines, int number, std::string text) {
  lines[static_cast<std::size_t>(number - 1)] = std::move(text);
  return lines;
}

// Cuts the file after `count` lines. A count above the fixture's length would add empty lines
// instead of cutting, so the cases stay below it.
std::vector<std::string> first(std::vector<std::string> lines, std::size_t count) {
  lines.resize(count);
  return lines;
}

// Each line gets a line end, the last one too. A case that needs an unfinished last line therefore
// adds that text behind the result itself.
std::string joined(const std::vector<std::string>& lines, const std::string& line_end = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + line_end;
  return bytes;
}

// What a good file must yield. `socket` is compared with the result of caller_socket, not with a
// field of the drop file: a serial caller with handle 7 keeps the handle but has no socket.
struct Parsed {
  DropFileFormat format;
  CommType comm_type;
  std::optional<int> handle;
  bool ansi;
  std::string caller;
  std::optional<int> socket;
};

// `what` is the label shown with a failure, as all rows run through one loop.
struct GoodCase {
  const char* what;
  std::string bytes;
  Parsed expected;
};

// The bytes are parsed without a file name here, so the layout has to be told from the content
// alone.
TEST(ParseDropFile, TheLayoutsAndWhatTheyTell) {
  using enum DropFileFormat;
  using enum CommType;
  const std::vector<GoodCase> cases = {
      {"DOOR32.SYS, telnet: the socket and the alias", joined(door32_sys()),
       {Door32Sys, Telnet, 7, true, "annadv", 7}},
      {"LF line ends", joined(door32_sys(), "\n"), {Door32Sys, Telnet, 7, true, "annadv", 7}},
      {"no alias: the real name", joined(with(door32_sys(), 7, "   ")),
       {Door32Sys, Telnet, 7, true, "Anna de Vries", 7}},
      {"emulation 0: no ANSI", joined(with(door32_sys(), 10, "0")), {Door32Sys, Telnet, 7, false, "annadv", 7}},
      {"emulation 2 (Avatar) is not plain ASCII", joined(with(door32_sys(), 10, "2")),
       {Door32Sys, Telnet, 7, true, "annadv", 7}},
      {"local: no socket", joined(with(with(door32_sys(), 1, "0"), 2, "0")), {Door32Sys, Local, 0, true, "annadv", {}}},
      {"local, handle -1: no descriptor handed down", joined(with(with(door32_sys(), 1, "0"), 2, "-1")),
       {Door32Sys, Local, {}, true, "annadv", {}}},
      {"telnet with handle -1: no socket to talk on", joined(with(door32_sys(), 2, " -1")),
       {Door32Sys, Telnet, {}, true, "annadv", {}}},
      {"serial: a comm handle, no socket", joined(with(door32_sys(), 1, "1")),
       {Door32Sys, Serial, 7, true, "annadv", {}}},
      {"blanks around numbers and names", joined(with(with(door32_sys(), 2, " 12\t"), 7, "  anna dv  ")),
       {Door32Sys, Telnet, 12, true, "anna dv", 12}},
      {"the node line missing, no last line end, then Ctrl-Z",
       joined(first(door32_sys(), 9)) + "1\x1a" + "garbage\r\n", {Door32Sys, Telnet, 7, true, "annadv", 7}},
      {"names nobody", joined(with(with(door32_sys(), 6, ""), 7, "")), {Door32Sys, Telnet, 7, true, "", 7}},
      {"CP437 bytes kept", joined(with(door32_sys(), 7, "Ren\x82")), {Door32Sys, Telnet, 7, true, "Ren\x82", 7}},

      {"DOOR.SYS: serial, graphics, the alias", joined(door_sys()), {DoorSys, Serial, {}, true, "bertj", {}}},
      {"DOOR.SYS LF line ends", joined(door_sys(), "\n"), {DoorSys, Serial, {}, true, "bertj", {}}},
      {"NG: no ANSI", joined(with(door_sys(), 20, "NG")), {DoorSys, Serial, {}, false, "bertj", {}}},
      {"COM0: local", joined(with(door_sys(), 1, "COM0:")), {DoorSys, Local, {}, true, "bertj", {}}},
      {"port without the colon, any case", joined(with(door_sys(), 1, "com2")), {DoorSys, Serial, {}, true, "bertj", {}}},
      {"no alias: the name of line 10", joined(with(door_sys(), 36, "")), {DoorSys, Serial, {}, true, "Bert Jansen", {}}},
      {"a short DOOR.SYS without line 36", joined(first(door_sys(), 31)), {DoorSys, Serial, {}, true, "Bert Jansen", {}}},
  };
  for (const GoodCase& c : cases) {
    // Adds the label to every failure reported in this turn of the loop; without it the line
    // number would be the same for all rows.
    SCOPED_TRACE(c.what);
    DropFileReading reading = parse_drop_file(c.bytes);
    // The check must be an ASSERT: the next line dereferences the file, which is empty when
    // parsing failed. It also ends the test, so later rows are not run.
    ASSERT_TRUE(reading.file) << "line " << reading.fault_line;
    const DropFile& got = *reading.file;
    EXPECT_EQ(got.format, c.expected.format);
    EXPECT_EQ(got.comm_type, c.expected.comm_type);
    // Both sides are optionals, so an empty one equals just another empty one. A handle of "-1"
    // must come out as none and not as the number -1.
    EXPECT_EQ(got.handle, c.expected.handle);
    EXPECT_EQ(got.ansi, c.expected.ansi);
    EXPECT_EQ(got.caller, c.expected.caller);
    // The socket follows from comm type and handle together: telnet with 7 gives 7, while local
    // with 0 and telnet with -1 give none.
    EXPECT_EQ(caller_socket(got), c.expected.socket);
  }
}

// Here the file name is passed along with the bytes. Rows with a telling name and rows with an
// empty or unknown one must reach the same layout.
TEST(ParseDropFile, DorinfoAndChainTxtByNameOrContent) {
  using enum DropFileFormat;
  using enum CommType;
  struct Case {
    const char* what;
    std::string bytes;
    std::string name;
    DropFileFormat format;
    CommType comm_type;
    bool ansi;
    std::string caller;
  };
  // The first name " cs " with an empty last name must give "cs", without the blank that otherwise
  // joins the two names. The last row has 11 + 2 = 13 lines, as many as the DORINFO fixture, so
  // the number of lines alone cannot tell the layouts apart.
  const std::vector<Case> cases = {
      {"DORINFO1.DEF: first and last name", joined(dorinfo_def()), "DORINFO1.DEF", DorinfoDef, Serial, true,
       "Carla Smit"},
      {"told by content under another name", joined(dorinfo_def()), "dropfile", DorinfoDef, Serial, true,
       "Carla Smit"},
      {"graphics 0: no ANSI; COM0 local", joined(with(with(dorinfo_def(), 10, "0"), 4, "COM0")), "dorinfo1.def",
       DorinfoDef, Local, false, "Carla Smit"},
      {"an alias in the first name alone", joined(with(with(dorinfo_def(), 7, " cs "), 8, "")), "DORINFO1.DEF",
       DorinfoDef, Serial, true, "cs"},
      {"the short form without the last lines", joined(first(dorinfo_def(), 10)), "DORINFO2.DEF", DorinfoDef, Serial,
       true, "Carla Smit"},
      {"CHAIN.TXT: the alias", joined(chain_txt()), "CHAIN.TXT", ChainTxt, Serial, true, "dirkv"},
      {"told by content under another name", joined(chain_txt()), "", ChainTxt, Serial, true, "dirkv"},
      {"no alias: the real name; ANSI 0; port 0", joined(with(with(with(chain_txt(), 2, ""), 14, "0"), 22, "0")),
       "chain.txt", ChainTxt, Local, false, "Dirk Visser"},
      {"a DOOR32.SYS with extra lines stays one", joined(door32_sys()) + "extra\r\nlines\r\n", "",
       Door32Sys, Telnet, true, "annadv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DropFileReading reading = parse_drop_file(c.bytes, c.name);
    ASSERT_TRUE(reading.file) << "line " << reading.fault_line;
    const DropFile& got = *reading.file;
    EXPECT_EQ(got.format, c.format);
    EXPECT_EQ(got.comm_type, c.comm_type);
    EXPECT_EQ(got.ansi, c.ansi);
    EXPECT_EQ(got.caller, c.caller);
    // Just DOOR32.SYS carries a handle; the other layouts must leave it empty, even for a serial
    // caller. The one DOOR32.SYS row is left out because its handle is 7.
    if (got.format != Door32Sys) {
      EXPECT_EQ(got.handle, std::nullopt);
    }
  }
}

TEST(ParseDropFile, TheNodeAndTheTimeLeft) {
  using std::chrono::seconds;
  // `time_left` is in seconds whatever unit the layout uses, and none means that the file does not
  // tell it.
  struct Case {
    const char* what;
    std::string bytes;
    std::string name;
    std::optional<int> node;
    std::optional<seconds> time_left;
  };
  const std::vector<Case> cases = {
      {"DOOR32.SYS: lines 11 and 9", joined(door32_sys()), "door32.sys", 3, seconds(60 * 60)},
      {"DOOR32.SYS without the node line", joined(first(door32_sys(), 10)), "", {}, seconds(3600)},
      {"no count on those lines: not told, still a drop file",
       joined(with(with(door32_sys(), 9, "lots"), 11, "-1")), "", {}, {}},
      {"DOOR.SYS: line 4, the seconds of line 18", joined(with(with(with(door_sys(), 4, "2"), 18, "95"), 19, "1")),
       "DOOR.SYS", 2, seconds(95)},
      {"DOOR.SYS: the minutes of line 19 when 18 is no count",
       joined(with(with(door_sys(), 18, ""), 19, "7")), "", 0, seconds(7 * 60)},
      {"no time left at all", joined(with(with(door_sys(), 18, "x"), 19, "")), "", 0, {}},
      {"0 tells nothing either: the minutes then", joined(with(with(door_sys(), 18, "0"), 19, "3")), "", 0,
       seconds(180)},
      {"zeros everywhere", joined(with(with(door_sys(), 18, "0"), 19, "0")), "", 0, {}},
      {"DORINFO1.DEF: node 1, line 12", joined(dorinfo_def()), "DORINFO1.DEF", 1, seconds(45 * 60)},
      {"DORINFO7.DEF", joined(dorinfo_def()), "dorinfo7.def", 7, seconds(2700)},
      {"DORINFO.12: nodes past 9", joined(dorinfo_def()), "DORINFO.12", 12, seconds(2700)},
      {"DORINFO.DEF names no node", joined(dorinfo_def()), "DORINFO.DEF", {}, seconds(2700)},
      {"nor does DORINFO1.TXT", joined(dorinfo_def()), "DORINFO1.TXT", {}, seconds(2700)},
      {"under another name the node is not told", joined(dorinfo_def()), "node5.def", {}, seconds(2700)},
      {"DORINFO without line 12", joined(first(dorinfo_def(), 11)), "DORINFO3.DEF", 3, {}},
      {"CHAIN.TXT: seconds, the fraction cut, no node", joined(with(chain_txt(), 16, "1799.9")), "CHAIN.TXT", {},
       seconds(1799)},
      {"CHAIN.TXT whole seconds", joined(with(chain_txt(), 16, " 600 ")), "CHAIN.TXT", {}, seconds(600)},
      {"CHAIN.TXT no count", joined(with(chain_txt(), 16, "1.2.3")), "CHAIN.TXT", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DropFileReading reading = parse_drop_file(c.bytes, c.name);
    ASSERT_TRUE(reading.file) << "line " << reading.fault_line;
    EXPECT_EQ(reading.file->node, c.node);
    // Zero seconds and no time told are different values here: the row with zeros everywhere
    // expects none, and seconds(0) would fail it.
    EXPECT_EQ(reading.file->time_left, c.time_left);
  }
}

struct BadCase {
  const char* what;
  std::string bytes;
  int fault_line;
  std::string name = {};
};

TEST(ParseDropFile, WhatDoesNotParseAndWhere) {
  const std::vector<BadCase> cases = {
      {"empty", "", 1},
      {"Ctrl-Z before anything", "\x1a" + joined(door32_sys()), 1},
      {"neither layout", joined(with(door32_sys(), 1, "hello")), 1},
      {"DOOR32.SYS cut after the names", joined(first(door32_sys(), 7)), 8},
      {"comm type beyond 2", joined(with(door32_sys(), 1, "3")), 1},
      {"negative comm type", joined(with(door32_sys(), 1, "-1")), 1},
      {"handle not a number", joined(with(door32_sys(), 2, "sock7")), 2},
      {"handle empty", joined(with(door32_sys(), 2, "")), 2},
      {"handle a lone minus", joined(with(door32_sys(), 2, "-")), 2},
      {"handle beyond an int", joined(with(door32_sys(), 2, "4294967303")), 2},
      {"two numbers on one line", joined(with(door32_sys(), 2, "7 8")), 2},
      {"emulation a word", joined(with(door32_sys(), 10, "ANSI")), 10},
      {"DOOR.SYS cut before line 20", joined(first(door_sys(), 15)), 16},
      {"port without a number", joined(with(door_sys(), 1, "COM:")), 1},
      {"port not a number", joined(with(door_sys(), 1, "COMX:")), 1},
      {"unknown graphics mode", joined(with(door_sys(), 20, "YES")), 20},
      {"graphics mode empty", joined(with(door_sys(), 20, "")), 20},
      {"DORINFO cut before its graphics line", joined(first(dorinfo_def(), 9)), 10, "DORINFO1.DEF"},
      {"DORINFO graphics a word", joined(with(dorinfo_def(), 10, "ANSI")), 10, ""},
      {"CHAIN.TXT cut before its ANSI line", joined(first(chain_txt(), 13)), 14, "CHAIN.TXT"},
      {"CHAIN.TXT ANSI a word", joined(with(chain_txt(), 14, "yes")), 14, ""},
      {"a number first under the name CHAIN.TXT", joined(door32_sys()), 12, "CHAIN.TXT"},
      {"a CHAIN.TXT under the name DOOR32.SYS", joined(chain_txt()), 1, "DOOR32.SYS"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    DropFileReading reading = parse_drop_file(c.bytes, c.name);
    // Nothing is dereferenced after this, so EXPECT is enough: the fault, its line and the
    // remaining rows are still checked when one row fails.
    EXPECT_FALSE(reading.file);
    EXPECT_EQ(reading.fault, DropFileFault::Malformed);
    EXPECT_EQ(reading.fault_line, c.fault_line);
  }
}

// Goes through a real directory, as it is about what lies between the path and the parser:
// opening, size, read errors and the setting that names the file.
TEST(ReadDropFile, FromTheDiskOrWhyNot) {
  TestDirectory directory;
  write_file(directory / "door32.sys", joined(door32_sys()));
  write_file(directory / "DORINFO4.DEF", joined(dorinfo_def()));
  // Starts with a good DOOR32.SYS, but the blanks behind it push the size past kLargestDropFile by
  // the length of that text.
  write_file(directory / "huge", joined(door32_sys()) + std::string(kLargestDropFile, ' '));
  std::filesystem::create_directory(directory / "dir");

  host::PosixFileSystem files;
  DropFileReading read = read_drop_file(files, directory / "door32.sys");
  ASSERT_TRUE(read.file);
  EXPECT_EQ(read.file->caller, "annadv");
  DropFileReading named = read_drop_file(files, directory / "DORINFO4.DEF");  // the node from the path's last part
  ASSERT_TRUE(named.file);
  EXPECT_EQ(named.file->node, 4);

  // A path with nothing there and a path to a directory must give the same fault.
  for (const char* name : {"missing", "dir"}) {
    DropFileReading unreadable = read_drop_file(files, directory / name);
    EXPECT_FALSE(unreadable.file) << name;
    EXPECT_EQ(unreadable.fault, DropFileFault::Unreadable) << name;
  }
  EXPECT_EQ(read_drop_file(files, "/dev/null").fault, DropFileFault::Unreadable);  // a device, not a file

  DropFileReading huge = read_drop_file(files, directory / "huge");
  EXPECT_FALSE(huge.file);
  // The file can be opened and read, so being too large counts as malformed and not as unreadable.
  EXPECT_EQ(huge.fault, DropFileFault::Malformed);

  // A disk that fails the read.
  struct FailingReads : host::PosixFileSystem {
    // Replaces the read alone and reports no bytes with EIO; the rest stays the real file system,
    // so the failure comes from the read itself.
    host::IoOutcome read_bytes(const host::FileHandle&, std::uint8_t*, std::size_t) override { return {0, EIO}; }
  } failing;
  // The same file was read without fault above, so the failing read is what makes the difference.
  EXPECT_EQ(read_drop_file(failing, directory / "door32.sys").fault, DropFileFault::Unreadable);

  // Through the setting: the file it names, or no file and no fault to tell.
  EXPECT_EQ(read_named_drop_file(files, {"VOR_DROPFILE=" + directory / "door32.sys"}).file->caller, "annadv");
  // An environment without the setting and one where it is empty must count as the same thing.
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{}, std::vector<std::string>{"VOR_DROPFILE="}}) {
    DropFileReading none = read_named_drop_file(files, environment);
    EXPECT_FALSE(none.file);
    // find_drop_file lets the run go on without a drop file on this fault and ends it on the
    // others, so an empty setting must not come out as Unreadable.
    EXPECT_EQ(none.fault, DropFileFault::NotNamed);
  }
}

}  // namespace
}  // namespace bbs
