#include "console/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <set>

#include "console/termination.h"
#include "console/test_support.h"
#include "tests/doubles/fake_host.h"
#include "tests/doubles/test_directory.h"
#include "tests/doubles/test_file_system.h"

namespace console {
namespace {

using host::testing::read_file;
using host::testing::TestDirectory;
using host::testing::write_file;
using namespace std::chrono_literals;

// Runs `steps` on a console of their own, on this machine's files or on
// `files`; the run-time error they ended with, 0 when none.
int error_of(const std::function<void(Console&)>& steps, host::FileSystem* files = nullptr) {
  host::FakeHost fake(false, false);
  if (files != nullptr) fake.use_files(*files);
  Console console(fake, testing::kTestIdentity, {}, {});
  console.files.lock_wait = 50ms;
  try {
    steps(console);
  } catch (const ProgramEnding& ending) {
    return ending.error_number;
  }
  return 0;
}

// Takes, or with F_UNLCK lets go of, a lock on the whole file the way
// another node's program does; false when a conflicting one is held.
bool lock_as_other_node(const host::FileHandle& file, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return fcntl(file.descriptor(), F_OFD_SETLK, &range) == 0;
}

struct ReadCase {
  std::string bytes;               // the file
  std::vector<std::string> lines;  // what a reader gets until at_end is true
};

TEST(ReadFileLine, BytesBecomeLinesUntilTheEndOfData) {
  using namespace std::string_literals;
  const ReadCase cases[] = {
      {"A\r\n;VORLINDE\r\n", {"A", ";VORLINDE"}},        // at_end true right after the last line
      {"", {}},                                            // empty file: at_end at once
      {"\x1a", {}},                                        // only the end-of-data mark
      {"X\r", {"X"}},                                      // CR without LF at the very end
      {"A\r\r\nB", {"A", "", "B"}},                        // lone CR, then CR LF; last line without line end
      {"A\nB\r\n", {"A\nB"}},                              // LF is data
      {"A\n\rB\r\n", {"A\n\rB"}},                          // a CR right after an LF is data too
      {"A\n\0\rB\r"s, {"A\n", "B"}},                       // a dropped NUL between them: the CR ends the line
      {"A\0B\r\n"s, {"AB"}},                               // NUL dropped
      {"A\r\n\x1a" "B\r\n", {"A"}},                        // nothing after the Ctrl-Z is read
      {"A\r\x1a", {"A"}},                                  // Ctrl-Z where the LF would be
      {"\r\n\r\n", {"", ""}},                              // empty lines
      {"A\r\n\r", {"A", ""}},                              // a last lone CR makes an empty line
      {"one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},        // LF-only line ends: one single line
      {std::string(511, 'x') + "\r\ny", {std::string(511, 'x'), "y"}},   // CR LF split over two buffers
      {std::string(1000, 'z') + "\r\n", {std::string(1000, 'z')}},       // a line longer than the buffer
      {std::string(510, 'x') + "\r\n\x1amore", {std::string(510, 'x')}}, // Ctrl-Z first in the next buffer
      {std::string(32767, 'L'), {std::string(32767, 'L')}},             // the longest text
  };
  for (const ReadCase& c : cases) {
    TestDirectory dir;
    write_file(dir / "IN.TXT", c.bytes);
    std::vector<std::string> lines;
    int error = error_of([&](Console& console) {
      open_input(console, dir / "IN.TXT", 1);
      while (!at_end(console, 1) && lines.size() < 10) lines.push_back(read_file_line(console, 1));
      read_file_line(console, 1);  // reading on is an error
    });
    EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.bytes.substr(0, 40));
    EXPECT_EQ(error, 62) << ::testing::PrintToString(c.bytes.substr(0, 40));
  }
}

TEST(ReadFileLine, ALineBeyondTheLongestTextIsOutOfStringSpace) {
  TestDirectory dir;
  write_file(dir / "LONG.TXT", std::string(40000, 'L') + "\r\n");
  EXPECT_EQ(error_of([&](Console& console) {
              open_input(console, dir / "LONG.TXT", 1);
              read_file_line(console, 1);
            }),
            14);
}

struct AppendCase {
  std::string before;  // the file as found
  std::string line;    // written with write_file_line
  std::string after;   // the file once closed
};

TEST(OpenAppend, WritesAfterTheDataOverATrailingCtrlZ) {
  const std::string b127(127, 'b');
  const std::string middle_mark = std::string(100, 'a') + "\x1a" + std::string(199, 'b');
  const AppendCase cases[] = {
      {"", "y", "y\r\n"},                                        // empty file
      {"x\r\n", "y", "x\r\ny\r\n"},                              // after the last line
      {"x\r\n\x1a", "y", "x\r\ny\r\n"},                          // over the trailing Ctrl-Z: 4 bytes become 6
      {"abc\x1axyz", "Q", "abcQ\r\nz"},                          // never shortened: what follows stays behind
      {"a\x1a" "b\x1a" "c", "Q", "aQ\r\nc"},                     // the first Ctrl-Z counts
      {middle_mark, "Q", middle_mark + "Q\r\n"},                 // a Ctrl-Z before the 128-byte window is not found
      {"\x1a" + b127, "Q", "Q\r\n" + std::string(125, 'b')},     // the window's first byte is in it
      {"\x1a" + b127 + "b", "Q", "\x1a" + b127 + "bQ\r\n"},      // one byte further back is not
      {"", "p\x1aq", "p\x1aq\r\n"},                              // Ctrl-Z in a text is written to a disk file
      {"old\r\n", std::string(700, 'L'), "old\r\n" + std::string(700, 'L') + "\r\n"},  // more than one buffer
  };
  for (const AppendCase& c : cases) {
    TestDirectory dir;
    write_file(dir / "OUT.TXT", c.before);
    EXPECT_EQ(error_of([&](Console& console) {
                open_append(console, dir / "OUT.TXT", 1);
                write_file_line(console, 1, c.line);
                close_file(console, 1);
              }),
              0);
    EXPECT_EQ(read_file(dir / "OUT.TXT"), c.after) << ::testing::PrintToString(c.before.substr(0, 40));
  }
}

TEST(OpenAppend, AReaderStopsAtAnOldCtrlZBeforeTheWindow) {
  TestDirectory dir;
  write_file(dir / "OUT.TXT", std::string(100, 'a') + "\x1a" + std::string(199, 'b'));
  std::vector<std::string> lines;
  error_of([&](Console& console) {
    open_append(console, dir / "OUT.TXT", 1);
    write_file_line(console, 1, "Q");
    close_file(console, 1);
    open_input(console, dir / "OUT.TXT", 1);
    while (!at_end(console, 1)) lines.push_back(read_file_line(console, 1));
  });
  EXPECT_EQ(lines, std::vector<std::string>{std::string(100, 'a')});
}

TEST(OpenAppend, CreatesAMissingFileAsSpelledAndFindsItInAnyCase) {
  TestDirectory dir;
  std::uint32_t length = 99;
  std::vector<std::string> lines;
  EXPECT_EQ(error_of([&](Console& console) {
              open_append(console, dir.path() + "\\FILEREQ.BBS", 1);
              length = file_length(console, 1);
              close_file(console, 1);
            }),
            0);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(read_file(dir / "FILEREQ.BBS"), "");
  EXPECT_EQ(error_of([&](Console& console) {
              open_append(console, dir.path() + "\\FileReq.bbs", 1);
              write_file_line(console, 1, "one");
              close_file(console, 1);
              open_input(console, dir.path() + "\\filereq.bbs", 1);
              while (!at_end(console, 1)) lines.push_back(read_file_line(console, 1));
            }),
            0);
  EXPECT_EQ(lines, std::vector<std::string>{"one"});
  // One file, spelled as its creator spelled it.
  EXPECT_EQ(read_file(dir / "FILEREQ.BBS"), "one\r\n");
  struct stat status {};
  EXPECT_NE(stat((dir / "FileReq.bbs").c_str(), &status), 0);
}

TEST(WriteFileLine, OutputReachesTheFileWhenTheBufferIsFullAtFileLengthAndAtClose) {
  TestDirectory dir;
  const std::string path = dir / "OUT.TXT";
  write_file(path, "");
  std::vector<std::size_t> sizes;
  std::uint32_t length = 0;
  error_of([&](Console& console) {
    open_append(console, path, 1);
    write_file_line(console, 1, std::string(510, 'a'));  // exactly fills the buffer
    sizes.push_back(read_file(path).size());
    write_file_line(console, 1, "b");                    // the full buffer goes out first
    sizes.push_back(read_file(path).size());
    length = file_length(console, 1);                    // writes out what is buffered
    sizes.push_back(read_file(path).size());
    write_file_line(console, 1, "c");
    sizes.push_back(read_file(path).size());
    close_file(console, 1);
    sizes.push_back(read_file(path).size());
  });
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 512, 515, 515, 518}));
  EXPECT_EQ(length, 515u);
}

TEST(WriteFileLine, TheEndOfTheRunWritesOutAFileLeftOpen) {
  TestDirectory dir;
  const std::string path = dir / "OUT.TXT";
  host::FakeHost fake(false, false);
  testing::run_logic(fake, [&](Console& console) {
    open_append(console, path, 1);
    write_file_line(console, 1, "kept");
    end_program(console);
  });
  EXPECT_EQ(read_file(path), "kept\r\n");
}

TEST(FileLength, CountsEveryByteAndLeavesThePositionAlone) {
  TestDirectory dir;
  std::string bytes = "first\r\n\x1a" + std::string(70000, 'x');
  write_file(dir / "BIG.TXT", bytes);
  std::uint32_t length = 0;
  std::string line;
  EXPECT_EQ(error_of([&](Console& console) {
              open_input(console, dir / "BIG.TXT", 1);
              EXPECT_FALSE(at_end(console, 1));
              length = file_length(console, 1);
              line = read_file_line(console, 1);
              EXPECT_TRUE(at_end(console, 1));
            }),
            0);
  EXPECT_EQ(length, bytes.size());  // beyond 16 bits, Ctrl-Z and what follows included
  EXPECT_EQ(line, "first");
}

struct FailureCase {
  std::function<void(Console&, const TestDirectory&)> steps;
  int error;
};

TEST(TextFiles, FailuresEndTheRunWithTheirNumbers) {
  auto name = [](const TestDirectory& dir, const std::string& leaf) { return dir / leaf; };
  const FailureCase cases[] = {
      {[](Console& c, const TestDirectory&) { open_input(c, "", 1); }, 52},                    // empty name
      {[&](Console& c, const TestDirectory& d) { open_input(c, name(d, "EXISTS.TXT"), 0); }, 52},    // number 0
      {[&](Console& c, const TestDirectory& d) { open_append(c, name(d, "EXISTS.TXT"), 256); }, 52}, // above 255
      {[](Console& c, const TestDirectory&) { open_input(c, "A+B", 1); }, 64},                 // bad name
      {[](Console& c, const TestDirectory&) { open_append(c, "KYBD:", 1); }, 68},              // a device name
      {[&](Console& c, const TestDirectory& d) {  // a number already in use
         open_input(c, name(d, "EXISTS.TXT"), 1);
         open_input(c, name(d, "OTHER.TXT"), 1);
       }, 55},
      {[&](Console& c, const TestDirectory& d) {  // one file for input under two numbers is fine
         open_input(c, name(d, "EXISTS.TXT"), 1);
         open_input(c, name(d, "exists.txt"), 2);
       }, 0},
      {[&](Console& c, const TestDirectory& d) {  // appending to a file open under another number
         open_input(c, name(d, "EXISTS.TXT"), 1);
         open_append(c, name(d, "Exists.Txt"), 2);
       }, 55},
      {[&](Console& c, const TestDirectory& d) {  // reading a file this run appends to
         open_append(c, name(d, "EXISTS.TXT"), 1);
         open_input(c, name(d, "EXISTS.TXT"), 2);
       }, 0},
      {[&](Console& c, const TestDirectory& d) { open_input(c, name(d, "MISSING.TXT"), 1); }, 53},
      {[&](Console& c, const TestDirectory& d) { open_input(c, name(d, "NODIR/X.TXT"), 1); }, 76},
      {[&](Console& c, const TestDirectory& d) { open_append(c, name(d, "NODIR/X.TXT"), 1); }, 76},
      {[&](Console& c, const TestDirectory& d) { open_input(c, name(d, "EXISTS.TXT/X"), 1); }, 76},  // a file as a directory
      {[&](Console& c, const TestDirectory& d) { open_input(c, name(d, "SUBDIR"), 1); }, 75},        // a directory
      {[&](Console& c, const TestDirectory& d) { open_append(c, name(d, "SUBDIR"), 1); }, 75},
      {[&](Console& c, const TestDirectory& d) {
         open_append(c, name(d, "EXISTS.TXT"), 1);
         at_end(c, 1);
       }, 54},
      {[&](Console& c, const TestDirectory& d) {
         open_append(c, name(d, "EXISTS.TXT"), 1);
         read_file_line(c, 1);
       }, 62},
      {[&](Console& c, const TestDirectory& d) {
         open_input(c, name(d, "EXISTS.TXT"), 1);
         write_file_line(c, 1, "x");
       }, 54},
      {[](Console& c, const TestDirectory&) { at_end(c, 3); }, 52},                // numbers that are not open
      {[](Console& c, const TestDirectory&) { read_file_line(c, 3); }, 52},
      {[](Console& c, const TestDirectory&) { write_file_line(c, 3, "x"); }, 52},
      {[](Console& c, const TestDirectory&) { file_length(c, 3); }, 52},
      {[](Console& c, const TestDirectory&) {  // closing them is no error
         close_file(c, 3);
         close_file(c, 0);
       }, 0},
  };
  int row = 0;
  for (const FailureCase& c : cases) {
    TestDirectory dir;
    write_file(dir / "EXISTS.TXT", "line\r\n");
    write_file(dir / "OTHER.TXT", "");
    mkdir((dir / "SUBDIR").c_str(), 0755);
    EXPECT_EQ(error_of([&](Console& console) { c.steps(console, dir); }), c.error) << "row " << row;
    ++row;
  }
}

TEST(TextFiles, AFileTheHostWillNotWriteIsAnAccessError) {
  // Read-only for every user, root included.
  const std::string read_only = "/sys/devices/system/cpu/online";
  if (access(read_only.c_str(), R_OK) != 0) GTEST_SKIP() << read_only << " is not there";
  EXPECT_EQ(error_of([&](Console& c) { open_append(c, read_only, 1); }), 75);
  EXPECT_EQ(error_of([&](Console& c) { open_input(c, read_only, 1); }), 0);
}

TEST(TextFiles, ALockHeldByAnotherProgramIsWaitedForThenPermissionDenied) {
  TestDirectory dir;
  const std::string path = dir / "LOCKED.TXT";
  write_file(path, "x\r\n");
  host::FileHandle other(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(lock_as_other_node(other, F_RDLCK));
  EXPECT_EQ(error_of([&](Console& c) { open_input(c, path, 1); }), 0);  // readers share
  EXPECT_EQ(error_of([&](Console& c) { open_append(c, path, 1); }), 70);
  ASSERT_TRUE(lock_as_other_node(other, F_WRLCK));
  // A reader waits for an append in progress when it reads, not at its open.
  EXPECT_EQ(error_of([&](Console& c) { open_input(c, path, 1); }), 0);
  EXPECT_EQ(error_of([&](Console& c) {
              open_input(c, path, 1);
              at_end(c, 1);
            }),
            70);
  ASSERT_TRUE(lock_as_other_node(other, F_UNLCK));
  EXPECT_EQ(error_of([&](Console& c) { open_append(c, path, 1); }), 0);
}

// The host's side of a failure, which the report does not show, is kept for
// the run's record: the operation, the host path and the errno.
TEST(TextFiles, AFailureOfTheHostIsNotedWithItsPathAndError) {
  TestDirectory dir;
  const std::string locked = dir / "LOCKED.TXT";
  write_file(locked, "x\r\n");
  host::FileHandle other(::open(locked.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(lock_as_other_node(other, F_WRLCK));
  host::testing::FillingFileSystem full(0, ENOSPC);
  struct NotedCase {
    std::function<void(Console&)> steps;
    host::FileSystem* files;
    std::optional<FileFailure> noted;
  };
  const NotedCase cases[] = {
      {[&](Console& c) { open_input(c, dir / "MISSING.TXT", 1); }, nullptr, FileFailure{"open", dir / "MISSING.TXT", ENOENT}},
      {[&](Console& c) { open_append(c, dir / "NODIR/X.TXT", 1); }, nullptr, FileFailure{"open", dir / "NODIR/X.TXT", ENOENT}},
      {[&](Console& c) { open_append(c, locked, 1); }, nullptr, FileFailure{"lock", locked, EWOULDBLOCK}},
      {[&](Console& c) {
         open_append(c, dir / "NEW.TXT", 1);
         write_file_line(c, 1, "y");
         close_file(c, 1);
       }, &full, FileFailure{"write", dir / "NEW.TXT", ENOSPC}},
      {[](Console& c) { open_input(c, "A+B", 1); }, nullptr, std::nullopt},  // refused before the host is asked
  };
  for (const NotedCase& c : cases) {
    host::FakeHost fake(false, false);
    if (c.files != nullptr) fake.use_files(*c.files);
    Console console(fake, testing::kTestIdentity, {}, {});
    console.files.lock_wait = 50ms;
    EXPECT_THROW(c.steps(console), ProgramEnding);
    const std::optional<FileFailure>& noted = console.files.last_failure;
    ASSERT_EQ(noted.has_value(), c.noted.has_value()) << (c.noted ? c.noted->path : "none");
    if (!noted) continue;
    EXPECT_EQ(noted->operation, c.noted->operation);
    EXPECT_EQ(noted->path, c.noted->path);
    EXPECT_EQ(noted->host_error, c.noted->host_error) << noted->path;
  }
}

// Runs `steps` in a child process and gives its exit status (200 when it
// did not exit, killed by a signal).
int in_child(const std::function<int()>& steps) {
  pid_t child = fork();
  if (child == 0) _exit(steps());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// The /proc/locks lines about the file at `path`.
std::string proc_locks_on(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return "";
  char file_id[64];
  std::snprintf(file_id, sizeof file_id, " %02x:%02x:%lu ", major(status.st_dev), minor(status.st_dev),
                static_cast<unsigned long>(status.st_ino));
  std::string lines = read_file("/proc/locks");
  std::string found;
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(at, end - at);
    if (line.find(file_id) != std::string::npos) found += line + "\n";
    at = end + 1;
  }
  return found;
}

TEST(TextFiles, TheLocksAreRecordLocksThatOtherMachinesSee) {
  // Network file systems carry record locks to the server, flock locks not
  // always: the programs take open-file-description record locks, which keep
  // out another program's record lock (a node elsewhere, an archive script
  // using lockf), and which an flock does not touch.
  TestDirectory dir;
  const std::string path = dir / "FILEREQ.BBS";
  write_file(path, "x\r\n");
  std::string held;
  EXPECT_EQ(error_of([&](Console& c) {
              open_append(c, path, 1);
              held = proc_locks_on(path);
            }),
            0);
  EXPECT_NE(held.find("OFDLCK"), std::string::npos) << held;
  EXPECT_NE(held.find("WRITE"), std::string::npos) << held;

  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t holder = fork();
  if (holder == 0) {
    // A process-owned (F_SETLK) lock, as lockf takes.
    int file = ::open(path.c_str(), O_RDWR);
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    char byte = fcntl(file, F_SETLK, &range) == 0 ? 'y' : 'n';
    [[maybe_unused]] ssize_t ignored = write(ready[1], &byte, 1);
    close(done[1]);
    ignored = read(done[0], &byte, 1);  // until the test closes its end
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  EXPECT_EQ(error_of([&](Console& c) { open_append(c, path, 1); }), 70);
  EXPECT_EQ(error_of([&](Console& c) {
              open_input(c, path, 1);
              at_end(c, 1);
            }),
            70);
  close(done[1]);
  waitpid(holder, nullptr, 0);
  for (int end : {ready[0], ready[1], done[0]}) close(end);

  host::FileHandle other(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_EQ(flock(other.descriptor(), LOCK_EX), 0);
  EXPECT_EQ(error_of([&](Console& c) { open_append(c, path, 1); }), 0);
}

TEST(TextFiles, AReaderBetweenReadsNeverKeepsAnAppenderWaiting) {
  // The sysop's list stands at a page pause with the request file open: a
  // caller's request must still go in, and the list then reads it whole.
  TestDirectory dir;
  const std::string path = dir / "FILEREQ.BBS";
  std::string page;
  for (int i = 0; i < 40; ++i) page += "caller - file" + std::to_string(i) + ".zip -> something to read\r\n";
  write_file(path, page);
  host::FakeHost fake(false, false);
  Console reader(fake, testing::kTestIdentity, {}, {});
  open_input(reader, path, 1);
  EXPECT_EQ(read_file_line(reader, 1), "caller - file0.zip -> something to read");

  EXPECT_EQ(error_of([&](Console& c) {
              open_append(c, path, 1);
              write_file_line(c, 1, "late - new.zip -> ");
              close_file(c, 1);
            }),
            0);

  std::string last;
  while (!at_end(reader, 1)) last = read_file_line(reader, 1);
  EXPECT_EQ(last, "late - new.zip -> ");
  close_file(reader, 1);
}

TEST(OpenUnnumberedInput, OpensAsOpenInputDoesUnderNoNumber) {
  TestDirectory dir;
  write_file(dir / "Image.bsv", "\xfd\x00\xb8");
  mkdir((dir / "SUBDIR").c_str(), 0755);
  std::string bytes(8, '\0');
  std::size_t got = 0;
  EXPECT_EQ(error_of([&](Console& c) {
              host::FileHandle image = open_unnumbered_input(c, dir.path() + "\\IMAGE.BSV");
              got = c.host.files().read_bytes(image, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()).count;
              EXPECT_TRUE(c.files.open.empty());
            }),
            0);
  EXPECT_EQ(bytes.substr(0, got), "\xfd\x00\xb8");
  const std::pair<std::string, int> failures[] = {
      {"", 52}, {"A;B", 64}, {"PIPE:", 68}, {dir / "MISSING.BSV", 53}, {dir / "NODIR/X.BSV", 76}, {dir / "SUBDIR", 75},
  };
  for (const auto& [name, error] : failures) {
    EXPECT_EQ(error_of([&](Console& c) { open_unnumbered_input(c, name); }), error) << name;
  }
  host::FileHandle writer(::open((dir / "Image.bsv").c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(lock_as_other_node(writer, F_WRLCK));
  EXPECT_EQ(error_of([&](Console& c) { open_unnumbered_input(c, dir / "IMAGE.BSV"); }), 70);
}

// A name in the home may have been planted: a FIFO or a socket is refused
// at once (nothing waits for its other end), a link to nothing is never
// followed to create its target, and a link to a file is used as the file.
TEST(TextFiles, FifosSocketsAndLinksToNothingAreRefusedWithoutWaiting) {
  TestDirectory dir;
  ASSERT_EQ(mkfifo((dir / "FIFO").c_str(), 0600), 0);
  host::FileHandle listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socket_path = dir / "SOCKET";
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(listener.descriptor(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(symlink((dir / "TARGET").c_str(), (dir / "DANGLING").c_str()), 0);
  const std::pair<std::function<void(Console&)>, const char*> refused[] = {
      {[&](Console& c) { open_input(c, dir / "FIFO", 1); }, "FIFO for input"},
      {[&](Console& c) { open_append(c, dir / "FIFO", 1); }, "FIFO for append"},
      {[&](Console& c) { open_unnumbered_input(c, dir / "FIFO"); }, "FIFO as an image"},
      {[&](Console& c) { open_input(c, dir / "SOCKET", 1); }, "socket for input"},
      {[&](Console& c) { open_append(c, dir / "SOCKET", 1); }, "socket for append"},
      {[&](Console& c) { open_append(c, dir / "DANGLING", 1); }, "link to nothing for append"},
  };
  for (const auto& [steps, what] : refused) EXPECT_EQ(error_of(steps), 75) << what;
  EXPECT_EQ(error_of([&](Console& c) { open_input(c, dir / "DANGLING", 1); }), 53);
  struct stat status {};
  EXPECT_NE(lstat((dir / "TARGET").c_str(), &status), 0) << "created through the link";

  write_file(dir / "TARGET", "old\r\n");
  EXPECT_EQ(error_of([&](Console& c) {
              open_append(c, dir / "DANGLING", 1);
              write_file_line(c, 1, "new");
              close_file(c, 1);
            }),
            0);
  EXPECT_EQ(read_file(dir / "TARGET"), "old\r\nnew\r\n");
}

// No descriptor left (EMFILE, ENFILE): "Too many files" for every opening.
TEST(TextFiles, NoDescriptorLeftIsTooManyFiles) {
  class NoDescriptorLeft : public host::PosixFileSystem {
   public:
    explicit NoDescriptorLeft(int error) : error_(error) {}
    host::OpenOutcome open_existing(const std::string&, host::FileAccess) override { return {{}, error_}; }
    host::OpenOutcome create_file(const std::string&) override { return {{}, error_}; }

   private:
    int error_;
  };
  TestDirectory dir;
  write_file(dir / "EXISTS.TXT", "line\r\n");
  for (int error : {EMFILE, ENFILE}) {
    NoDescriptorLeft files(error);
    EXPECT_EQ(error_of([&](Console& c) { open_input(c, dir / "EXISTS.TXT", 1); }, &files), 67) << error;
    EXPECT_EQ(error_of([&](Console& c) { open_append(c, dir / "EXISTS.TXT", 1); }, &files), 67) << error;
    EXPECT_EQ(error_of([&](Console& c) { open_unnumbered_input(c, dir / "EXISTS.TXT"); }, &files), 67) << error;
  }
  // The same when only the creation finds none.
  class NoDescriptorToCreate : public host::PosixFileSystem {
    host::OpenOutcome create_file(const std::string&) override { return {{}, EMFILE}; }
  } creating;
  EXPECT_EQ(error_of([&](Console& c) { open_append(c, dir / "NEW.TXT", 1); }, &creating), 67);
}

// A pseudo-terminal in raw mode: a character device whose far side the
// test reads and writes.
class RawTerminal {
 public:
  RawTerminal() {
    master_ = host::FileHandle(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master_.is_open() || grantpt(master_.descriptor()) != 0 || unlockpt(master_.descriptor()) != 0) return;
    slave_path_ = ptsname(master_.descriptor());
    slave_ = host::FileHandle(::open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    termios settings{};
    tcgetattr(slave_.descriptor(), &settings);
    cfmakeraw(&settings);
    tcsetattr(slave_.descriptor(), TCSANOW, &settings);
  }
  bool ready() const { return slave_.is_open(); }
  const std::string& device_path() const { return slave_path_; }
  void send(const std::string& bytes) { ASSERT_EQ(write(master_.descriptor(), bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  std::string receive(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      ssize_t n = read(master_.descriptor(), bytes.data() + got, count - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    return bytes.substr(0, got);
  }

 private:
  host::FileHandle master_;
  host::FileHandle slave_;
  std::string slave_path_;
};

TEST(CharacterDevices, AreOpenedAsDevices) {
  TestDirectory dir;
  std::uint32_t length = 0;
  bool empty = false;
  EXPECT_EQ(error_of([&](Console& c) {
              open_input(c, "/dev/null", 1);
              empty = at_end(c, 1);
              length = file_length(c, 1);
              close_file(c, 1);
              open_append(c, dir / "NUL", 2);  // a file name like any other, not the device
              write_file_line(c, 2, "x");
              close_file(c, 2);
            }),
            0);
  EXPECT_TRUE(empty);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(read_file(dir / "NUL"), "x\r\n");

  RawTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal";
  terminal.send("A\x1a" "B\r\n");
  std::string line;
  EXPECT_EQ(error_of([&](Console& c) {
              open_input(c, terminal.device_path(), 1);
              line = read_file_line(c, 1);  // Ctrl-Z is ordinary data on a device
              close_file(c, 1);
              open_append(c, terminal.device_path(), 2);
              write_file_line(c, 2, "x\x1ay");  // and is left out on output
              length = file_length(c, 2);
            }),
            0);
  EXPECT_EQ(line, "A\x1a" "B");
  EXPECT_EQ(terminal.receive(4), "xy\r\n");  // each byte went out at once
  EXPECT_EQ(length, 1u);
}

struct UndoCase {
  std::string before;              // the file as found
  std::vector<std::string> lines;  // the last of them does not fit
  rlim_t extra_room;               // bytes the file may grow by
  int write_error = 0;             // 0: a file-size limit; else the write fails with this
};

TEST(OpenAppend, ARequestThatCannotBeWrittenWholeLeavesTheFileAsItWas) {
  const std::string fills_the_buffer(510, 'a');
  const std::string long_line(1000, 'L');
  const UndoCase cases[] = {
      {"x\r\n", {"y"}, 0},                                  // no room at all: fails at close
      {"abc\x1axyz", {std::string(10, 'Q')}, 0},            // part fits over the Ctrl-Z and what follows it
      {std::string(100, 'o'), {long_line}, 300},             // the long line's one write is cut short
      {std::string(100, 'o'), {fills_the_buffer, long_line}, 300},  // fails while the second line is stored
      {std::string(100, 'o'), {fills_the_buffer, long_line}, 600},  // one buffer out, the rest fails at close
      {"x\r\n", {"y"}, 0, ENOSPC},                                 // a full disk, not a size limit
      {std::string(100, 'o'), {fills_the_buffer, long_line}, 300, ENOSPC},  // it fills while a line is stored
  };
  for (const UndoCase& c : cases) {
    TestDirectory dir;
    const std::string path = dir / "FILEREQ.BBS";
    write_file(path, c.before);
    auto append = [&](host::FileSystem* files) {
      bool freed = false;
      int error = error_of([&](Console& console) {
        try {
          open_append(console, path, 1);
          for (const std::string& line : c.lines) write_file_line(console, 1, line);
          close_file(console, 1);
        } catch (const ProgramEnding&) {
          freed = console.files.open.empty();
          throw;
        }
      }, files);
      return freed ? error : 100 + error;
    };
    int status = 0;
    if (c.write_error != 0) {
      host::testing::FillingFileSystem filling(c.extra_room, c.write_error);
      status = append(&filling);
    } else {
      status = in_child([&] {
        // The size limit is "Disk full": the host ignores the signal for it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{c.before.size() + c.extra_room, c.before.size() + c.extra_room};
        setrlimit(RLIMIT_FSIZE, &limit);
        return append(nullptr);
      });
    }
    EXPECT_EQ(status, 61) << c.lines.back().size() << " of " << c.lines.size();
    EXPECT_EQ(read_file(path), c.before) << c.lines.back().size() << " of " << c.lines.size();
  }
}

// This machine's files, but the process dies by SIGKILL right after its
// first write, as a door the BBS kills while it appends.
class KilledAfterTheFirstWrite : public host::PosixFileSystem {
 public:
  host::IoOutcome write_bytes(const host::FileHandle& handle, const std::uint8_t* data, std::size_t size) override {
    host::PosixFileSystem::write_bytes(handle, data, size);
    raise(SIGKILL);
    return {};
  }
};

TEST(OpenAppend, ARunKilledBetweenWritesLeavesOnlyWholeLines) {
  // Whatever a signal cuts off, the file holds whole lines, and the next
  // request placed is a line of its own.
  const std::string longest(772, 'R');  // the longest request line
  const std::vector<std::string> cases[] = {
      {longest},
      {std::string(600, 'a'), "second"},  // a full buffer goes out before the next line
      {std::string(510, 'a'), longest},
  };
  for (const std::vector<std::string>& lines : cases) {
    TestDirectory dir;
    const std::string path = dir / "FILEREQ.BBS";
    write_file(path, "old\r\n\x1a");
    int status = in_child([&] {
      KilledAfterTheFirstWrite killed;
      return error_of([&](Console& console) {
        open_append(console, path, 1);
        for (const std::string& line : lines) write_file_line(console, 1, line);
        close_file(console, 1);
      }, &killed);
    });
    EXPECT_EQ(status, 200);
    EXPECT_EQ(error_of([&](Console& console) {
                open_append(console, path, 1);
                write_file_line(console, 1, "next");
                close_file(console, 1);
              }),
              0);
    std::string expected = "old\r\n" + lines[0] + "\r\nnext\r\n";
    EXPECT_EQ(read_file(path), expected) << lines[0].size() << " of " << lines.size();
  }
}

TEST(OpenAppend, ManyNodesAppendingAtOnceKeepEveryLineWhole) {
  constexpr int kNodes = 50;
  constexpr std::size_t kLineLength = 700;  // more than one buffer: one write each would not be enough
  TestDirectory dir;
  const std::string path = dir / "FILEREQ.BBS";
  write_file(path, "first\r\n\x1a");
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int node = 0; node < kNodes; ++node) {
    pid_t child = fork();
    if (child == 0) {
      close(start[1]);
      char byte;
      [[maybe_unused]] ssize_t ignored = read(start[0], &byte, 1);  // all start when the pipe closes
      char mark = static_cast<char>('0' + node % 75);
      std::string line = std::to_string(node) + ":" + std::string(kLineLength, mark);
      int error = error_of([&](Console& console) {
        console.files.lock_wait = 30s;
        open_append(console, path, 1);
        write_file_line(console, 1, line);
        close_file(console, 1);
      });
      _exit(error);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(start[1]);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::string bytes = read_file(path);
  ASSERT_EQ(bytes.substr(0, 7), "first\r\n");
  std::set<int> nodes_seen;
  int lines = 0;
  std::size_t at = 7;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    std::string line = bytes.substr(at, end - at);
    std::size_t colon = line.find(':');
    ASSERT_NE(colon, std::string::npos) << line.substr(0, 20);
    int node = std::stoi(line.substr(0, colon));
    EXPECT_EQ(line.substr(colon + 1), std::string(kLineLength, static_cast<char>('0' + node % 75)));
    nodes_seen.insert(node);
    ++lines;
    at = end + 2;
  }
  EXPECT_EQ(lines, kNodes);
  EXPECT_EQ(nodes_seen.size(), std::size_t(kNodes));
  EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
}

}  // namespace
}  // namespace console
