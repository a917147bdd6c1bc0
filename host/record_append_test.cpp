// Appending a record: one write added to what is there, and nothing named
// in a shared place (a FIFO, a link, a directory) that can make it block,
// write elsewhere or write at all.
#include "host/record_append.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "host/file_system.h"
#include "tests/doubles/test_directory.h"

namespace host {
namespace {

using testing::read_file;
using testing::TestDirectory;
using testing::write_file;

TEST(AppendRecord, AddsToWhatIsThereAndCreatesAMissingFile) {
  TestDirectory dir;
  EXPECT_EQ(append_record(dir / "run.log", "one\n"), 0);
  EXPECT_EQ(append_record(dir / "run.log", "two\n"), 0);
  EXPECT_EQ(read_file(dir / "run.log"), "one\ntwo\n");
}

TEST(AppendRecord, RefusesWhatIsNoRegularFileWithoutWaiting) {
  TestDirectory dir;
  write_file(dir / "target", "kept\n");
  std::filesystem::create_symlink(dir / "target", dir / "link");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "directory");

  EXPECT_EQ(append_record(dir / "link", "x\n"), ELOOP);
  EXPECT_EQ(append_record(dir / "dangling", "x\n"), ELOOP);
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_EQ(append_record(dir / "fifo", "x\n"), ENXIO);  // no reader: the open does not wait for one
  EXPECT_EQ(append_record(dir / "directory", "x\n"), EISDIR);
  EXPECT_EQ(append_record(dir / "missing/run.log", "x\n"), ENOENT);
  EXPECT_EQ(append_record("/dev/null", "x\n"), EINVAL);  // a device

  // A FIFO someone reads: opened, then refused before anything is written.
  FileHandle reader(::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  ASSERT_TRUE(reader.is_open());
  EXPECT_EQ(append_record(dir / "fifo", "x\n"), EINVAL);
  char byte;
  EXPECT_EQ(::read(reader.descriptor(), &byte, 1), 0) << "nothing reached the FIFO";
  EXPECT_EQ(read_file(dir / "target"), "kept\n");
}

}  // namespace
}  // namespace host
