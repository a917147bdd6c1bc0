// Opening in a directory where anyone may have planted a name: a link is
// never followed, a FIFO never blocks the open, and only a regular file is
// handed back; a new file is never made through a link.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "host/host_file.h"
#include "tests/doubles/test_directory.h"

namespace host {
namespace {

struct Planted {
  const char* what;
  void (*plant)(const testing::TestDirectory& directory, const std::string& name);
  int open_error;    // open_regular_file, for reading and for writing
  int create_error;  // create_new_file
};

const Planted kPlanted[] = {
    {"a regular file", [](const auto&, const std::string& name) { testing::write_file(name, "data"); }, 0, EEXIST},
    {"a link to a file", [](const auto& d, const std::string& name) { ASSERT_EQ(symlink((d / "private").c_str(), name.c_str()), 0); },
     ELOOP, EEXIST},
    {"a dangling link", [](const auto& d, const std::string& name) { ASSERT_EQ(symlink((d / "absent").c_str(), name.c_str()), 0); },
     ELOOP, EEXIST},
    {"a FIFO", [](const auto&, const std::string& name) { ASSERT_EQ(mkfifo(name.c_str(), 0666), 0); }, ENXIO, EEXIST},
    {"nothing", [](const auto&, const std::string&) {}, ENOENT, 0},
};

TEST(PlantedNames, OnlyARegularFileIsOpenedAndNothingIsMadeThroughALink) {
  for (const Planted& row : kPlanted) {
    testing::TestDirectory directory;
    testing::write_file(directory / "private", "the owner's own");
    std::string name = directory / "FILE";
    row.plant(directory, name);
    PosixFileSystem files;
    for (FileAccess access : {FileAccess::Read, FileAccess::ReadWrite}) {
      OpenOutcome opened = files.open_regular_file(name, access);
      EXPECT_EQ(opened.error, row.open_error) << row.what;
      EXPECT_EQ(opened.handle.is_open(), row.open_error == 0) << row.what;
    }
    OpenOutcome created = files.create_new_file(name);
    EXPECT_EQ(created.error, row.create_error) << row.what;
    if (created.error == 0) {
      // Made empty, and blocking as any file.
      const std::uint8_t byte = 'x';
      EXPECT_EQ(files.write_bytes(created.handle, &byte, 1).count, 1u);
    }
    EXPECT_EQ(testing::read_file(directory / "private"), "the owner's own") << row.what;
    EXPECT_FALSE(std::filesystem::exists(directory / "absent")) << row.what;
  }
}

TEST(PlantedNames, ADirectoryIsNoRegularFile) {
  testing::TestDirectory directory;
  PosixFileSystem files;
  EXPECT_EQ(files.open_regular_file(directory.path(), FileAccess::Read).error, ENXIO);
  EXPECT_EQ(files.open_regular_file(directory.path(), FileAccess::ReadWrite).error, EISDIR);
}

}  // namespace
}  // namespace host
