// The BBS home is group-writable, so any node's user may plant a name in it:
// a symbolic link to a file of the sysop's (or to a name not there yet) or a
// FIFO, under each name vordesk reads or writes, beforehand or racing a
// done. vordesk never writes through a link, never blocks on a FIFO, and
// stops with a sentence that says what it found.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "tests/desk_support.h"

namespace e2e::desk {
namespace {

// A request line that, written on a line of its own into a shell's profile,
// would run a program.
const std::string kHostileRequests = "x\r\n/tmp/evil.sh # - P.ZIP -> p\r\nA - B.ZIP -> c\r\n";
const std::string kProfile = "PATH=/usr/bin:/bin\n";

// The sysop's own files, outside the home.
class SysopFiles {
 public:
  SysopFiles() { host::testing::write_file(profile(), kProfile); }
  std::string profile() const { return directory_ / ".profile"; }
  std::string absent() const { return directory_ / "not-there"; }
  void expect_untouched(const std::string& what) const {
    EXPECT_EQ(host::testing::read_file(profile()), kProfile) << what;
    EXPECT_FALSE(std::filesystem::exists(absent())) << what;
  }

 private:
  host::testing::TestDirectory directory_;
};

enum class Plant { LinkToAFile, DanglingLink, Fifo };

struct PlantRow {
  Plant plant;
  const char* what;
  const char* refusal;  // what vordesk says of it
};

const PlantRow kPlants[] = {
    {Plant::LinkToAFile, "a link to the sysop's profile", "it is a symbolic link, which vordesk never follows"},
    {Plant::DanglingLink, "a dangling link", "it is a symbolic link, which vordesk never follows"},
    {Plant::Fifo, "a FIFO", "it is not a regular file"},
};

void plant(const PlantRow& row, const std::string& name, const SysopFiles& sysop) {
  switch (row.plant) {
    case Plant::LinkToAFile:
      ASSERT_EQ(symlink(sysop.profile().c_str(), name.c_str()), 0);
      break;
    case Plant::DanglingLink:
      ASSERT_EQ(symlink(sysop.absent().c_str(), name.c_str()), 0);
      break;
    case Plant::Fifo:
      ASSERT_EQ(mkfifo(name.c_str(), 0666), 0);
      break;
  }
}

struct NameRow {
  const char* name;
  // The commands that read or write it, and so refuse it; the others work.
  std::vector<std::string> refused_by;
};

const NameRow kNames[] = {
    {"FILEREQ.BBS", {"list", "count", "check", "done", "watch"}},
    {"FILEREQ.JNL", {"list", "count", "check", "done", "watch"}},
    {"FILEREQ.DONE", {"check", "done"}},
    // A stale one is removed, never written through.
    {"FILEREQ.JNL.new", {}},
};

bool refuses(const NameRow& row, const std::string& command) {
  return std::find(row.refused_by.begin(), row.refused_by.end(), command) != row.refused_by.end();
}

TEST(DeskPlantedNames, ALinkOrAFifoUnderEachNameIsRefusedAndNeverWrittenThrough) {
  for (const NameRow& name : kNames) {
    for (const PlantRow& planted : kPlants) {
      for (std::string command : {"list", "count", "check", "done", "watch"}) {
        // watch runs on until stopped where it works; only its refusals are run here.
        if (command == "watch" && !refuses(name, command)) continue;
        std::string what = std::string(name.name) + " as " + planted.what + ", " + command;
        SysopFiles sysop;
        BbsHome home;
        if (std::string(name.name) != "FILEREQ.BBS") home.write_request_bytes(kHostileRequests);
        plant(planted, home / name.name, sysop);
        std::vector<std::string> arguments = {command};
        if (command == "done") arguments.push_back("2");
        DeskResult result = run_desk(home, arguments);
        ASSERT_TRUE(result.status) << what << ": still running";
        if (refuses(name, command)) {
          EXPECT_EQ(result.status, exited_with(3)) << what << ": " << result.err;
          EXPECT_NE(result.err.find(home / name.name), std::string::npos) << what << ": " << result.err;
          EXPECT_NE(result.err.find(planted.refusal), std::string::npos) << what << ": " << result.err;
          EXPECT_TRUE(result.err.ends_with("; nothing was changed\n") ||
                      result.err.ends_with("; nothing was taken off the list\n"))
              << what << ": " << result.err;
          if (std::string(name.name) != "FILEREQ.BBS") {
            EXPECT_EQ(*home.request_bytes(), kHostileRequests) << what;
          }
        } else {
          EXPECT_EQ(result.status, exited_with(0)) << what << ": " << result.err;
        }
        sysop.expect_untouched(what);
      }
    }
  }
}

// A node's user who plants a link under the journal's new name in a tight
// loop, to win the moment between its removal and its creation: the done
// finishes, or stops before it changed the request file and says so; the
// link's target is never written or made.
TEST(DeskPlantedNames, ALinkRacingADoneIsNeverWrittenThrough) {
  constexpr int kRounds = 20;
  constexpr long kLongestRace = 2'000'000;  // attempts: the race is bounded even if vordesk hangs
  int refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SysopFiles sysop;
    BbsHome home;
    home.write_request_bytes(kHostileRequests);
    const std::string target = round % 2 == 0 ? sysop.profile() : sysop.absent();
    const std::string fresh = home / "FILEREQ.JNL.new";
    std::atomic<bool> stop{false};
    std::thread racer([&] {
      for (long attempt = 0; attempt < kLongestRace && !stop.load(std::memory_order_relaxed); ++attempt) {
        (void)!symlink(target.c_str(), fresh.c_str());  // EEXIST while a name is there
      }
    });
    DeskResult result = run_desk(home, {"done", "2"});
    stop = true;
    racer.join();
    std::string what = "round " + std::to_string(round);
    ASSERT_TRUE(result.status) << what << ": still running";
    if (*result.status == exited_with(0)) {
      EXPECT_EQ(*home.request_bytes(), "x\r\nA - B.ZIP -> c\r\n") << what;
    } else {
      ++refused;
      EXPECT_EQ(result.status, exited_with(4)) << what << ": " << result.err;
      EXPECT_NE(result.err.find(fresh + " could not be written: another file of that name appeared"), std::string::npos)
          << what << ": " << result.err;
      EXPECT_NE(result.err.find("; the request file is unchanged"), std::string::npos) << what << ": " << result.err;
      EXPECT_EQ(*home.request_bytes(), kHostileRequests) << what;
    }
    sysop.expect_untouched(what);
  }
  RecordProperty("refused_rounds", refused);
}

}  // namespace
}  // namespace e2e::desk
