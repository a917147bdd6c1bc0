// watch reports what is new after an append and after a done's rewrite.
#include "tools/vordesk/watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

#include "host/host_file.h"
#include "tests/doubles/test_directory.h"
#include "tools/vordesk/desk_error.h"

namespace vordesk {
namespace {

TEST(Watch, ADoneTellsWhichRequestsWatchHadNotReadYet) {
  struct Case {
    const char* what;
    std::size_t known;
    std::vector<std::size_t> taken;
    std::vector<std::size_t> unreported;
    std::size_t known_taken;
  };
  const Case cases[] = {
      {"known lines only", 5, {1, 5}, {}, 2},
      {"new lines only", 2, {3, 4}, {3, 4}, 0},
      {"both, around the last known line", 3, {2, 3, 4}, {4}, 2},
      {"nothing known yet", 0, {1}, {1}, 0},
  };
  for (const Case& row : cases) {
    DoneBatch batch{"1-1", "2026-12-24T16:40:05Z", "", {}, true};
    for (std::size_t number : row.taken) batch.requests.push_back({number, "R" + std::to_string(number)});
    TakenWhileWatched taken = taken_while_watched(row.known, batch);
    std::vector<std::size_t> unreported;
    for (const DoneRequest& request : taken.unreported) unreported.push_back(request.number);
    EXPECT_EQ(unreported, row.unreported) << row.what;
    EXPECT_EQ(taken.known_taken, row.known_taken) << row.what;
  }
}

std::size_t open_descriptors() {
  auto entries = std::filesystem::directory_iterator("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(entries, std::filesystem::directory_iterator()));
}

// A watch ends only by throwing; its inotify descriptor must go with it, as
// for a home that cannot be watched at all.
TEST(Watch, EndingClosesItsDescriptor) {
  host::testing::TestDirectory directory;
  std::string home = directory / "home";
  DeskPaths paths{home + "\\", home + "/FILEREQ.BBS", home + "/FILEREQ.DONE", home + "/FILEREQ.JNL"};
  host::PosixFileSystem files;
  std::size_t before = open_descriptors();

  EXPECT_THROW(watch_requests(files, paths, {[](std::size_t, const StoredLine&) {}, [](const std::string&) {}}),
               DeskError)
      << "a missing home";
  EXPECT_EQ(open_descriptors(), before) << "a missing home";

  std::filesystem::create_directory(home);
  std::promise<void> watching;
  std::string ending;
  std::thread watcher([&] {
    try {
      watch_requests(files, paths, {[](std::size_t, const StoredLine&) {}, [&](const std::string&) { watching.set_value(); }});
    } catch (const DeskError& error) {
      ending = error.what();
    }
  });
  watching.get_future().wait();
  std::filesystem::remove_all(home);
  watcher.join();
  EXPECT_NE(ending.find("was removed or moved"), std::string::npos) << ending;
  EXPECT_EQ(open_descriptors(), before) << "the home removed while watched";
}

}  // namespace
}  // namespace vordesk
