// Which directories the programs can read as their screen directory.
#include "tools/vorscreen/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/doubles/test_directory.h"

namespace vorscreen {
namespace {

namespace fs = std::filesystem;

TEST(DosPath, AcceptsPlainAbsolutePaths) {
  for (const char* path : {"/work/main/build/demo-bbs/screens", "/home/sysop/bbs 2/screens", "/srv/bbs.d/scr", "/"}) {
    EXPECT_EQ(dos_path_problem(path), std::nullopt) << path;
  }
}

TEST(DosPath, RefusesWhatTheProgramsRefuse) {
  struct Case {
    std::string path;
    std::string problem;
  };
  const Case cases[] = {
      {"build/screens", "it is not an absolute path"},
      {"/home/a;b/screens", "it holds ';', which DOS names cannot hold (nor any of \"+,:;<=>[]|)"},
      {"/home/c++/screens", "it holds '+', which DOS names cannot hold (nor any of \"+,:;<=>[]|)"},
      {"/home/x:y", "it holds ':', which DOS names cannot hold (nor any of \"+,:;<=>[]|)"},
      {"/home/tab\there", "it holds a control character, which DOS names cannot hold"},
      {"/home/sysop/.cache/bbs", "the component '.cache' begins with a dot, which DOS names cannot"},
      {"/srv/bbs.v1.2/screens", "the component 'bbs.v1.2' holds more than one dot, which DOS names cannot"},
      {"/" + std::string(114, 'd'),
       "it is 115 characters long; the programs take names of at most 129 characters with the drive and the image's "
       "name, so the directory may have at most 114"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_path_problem(c.path), c.problem) << c.path;
  EXPECT_EQ(dos_path_problem("/" + std::string(113, 'd')), std::nullopt) << "114 characters fit exactly";
}

class CaseLookup : public ::testing::Test {
 protected:
  host::testing::TestDirectory directory_;
  fs::path root_{directory_.path()};
};

TEST_F(CaseLookup, FollowsThePathWhenNoOtherSpellingComesFirst) {
  fs::create_directories(root_ / "demo" / "Screens");
  EXPECT_EQ(case_lookup_problem(root_ / "demo" / "Screens"), std::nullopt);
}

TEST_F(CaseLookup, ThePathAsWrittenWinsOverSiblingsSpelledOtherwise) {
  // The programs take a component as spelled where it exists, so a path
  // written as it stands on disk is found as itself.
  fs::create_directories(root_ / "demo" / "screens");
  fs::create_directories(root_ / "Demo");
  fs::create_directories(root_ / "demo" / "SCREENS");
  EXPECT_EQ(case_lookup_problem(root_ / "demo" / "screens"), std::nullopt);
}

TEST_F(CaseLookup, NoticesADirectoryThatIsNotThere) {
  std::optional<std::string> problem = case_lookup_problem(root_ / "missing");
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("cannot find"), std::string::npos) << *problem;
}

}  // namespace
}  // namespace vorscreen
