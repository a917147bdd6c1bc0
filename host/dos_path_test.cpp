#include "host/dos_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/doubles/test_directory.h"

namespace host {
namespace {

using testing::TestDirectory;
using testing::write_file;

TEST(DosPath, ComponentsAreFoundIgnoringCase) {
  TestDirectory dir;
  mkdir((dir / "Sub").c_str(), 0755);
  write_file(dir / "Sub/FileReq.bbs", "");
  write_file(dir / "abc", "");
  write_file(dir / "ABC", "");
  write_file(dir / "aBc", "");
  write_file(dir / "b\xE9", "");
  struct Case {
    std::string dos;       // appended to the directory's own path
    std::string expected;  // appended to the directory's own path
  } cases[] = {
      {"\\SUB\\FILEREQ.BBS", "/Sub/FileReq.bbs"},  // each component in the case it has on disk
      {"/sub/filereq.BBS", "/Sub/FileReq.bbs"},    // "/" separates too
      {"\\abc", "/abc"},                           // the spelling given wins where it exists
      {"\\Abc", "/ABC"},                           // else the first match in byte order
      {"\\SUB\\New.Txt", "/Sub/New.Txt"},          // a new file keeps the program's spelling
      {"\\NoDir\\X.txt", "/NoDir/X.txt"},          // so does everything under a missing directory
      {"\\B\xC9", "/B\xC9"},                       // only a to z fold: no match for e acute
      {"\\SUB\\", "/Sub/"},                        // a trailing separator stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host_path_for("C:" + dir.path() + c.dos), dir.path() + c.expected) << c.dos;
  }
}

TEST(DosPath, EveryDriveIsTheRoot) {
  EXPECT_EQ(host_path_for("D:\\"), "/");
  EXPECT_EQ(host_path_for("Z:\\TMP"), host_path_for("C:/tmp"));
  EXPECT_EQ(host_path_for("\\TMP"), "/tmp");
}

TEST(DosPath, CaseIsIgnoredForAToZOnly) {
  EXPECT_TRUE(terminal::equal_ignoring_case("FileReq.bbs", "FILEREQ.BBS"));
  EXPECT_FALSE(terminal::equal_ignoring_case("\xE9", "\xC9"));
  EXPECT_FALSE(terminal::equal_ignoring_case("[", "{"));  // 0x5B and 0x7B differ by the case bit but are no letters
  EXPECT_FALSE(terminal::equal_ignoring_case("AB", "ABC"));
}

}  // namespace
}  // namespace host
