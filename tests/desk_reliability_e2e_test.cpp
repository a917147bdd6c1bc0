// done loses no request: not while fifty callers place theirs at the same
// moment, not when it is stopped dead at any step of its work or at a
// random moment, not when the disk is full. Afterwards each request is in
// exactly one of the request file and the done file, whole (a done that
// was stopped before it changed the request file leaves its requests in
// both, and its batch without an end says so).
#include <signal.h>
#include <time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "tests/desk_support.h"

namespace e2e::desk {
namespace {

using Lines = std::multiset<std::string>;

// The lines of the batches that were carried out, and of those that were not.
struct DoneLines {
  Lines ended;
  Lines not_carried_out;
};

DoneLines done_lines(const BbsHome& home) {
  DoneLines lines;
  for (const vordesk::DoneBatch& batch : done_log(home).batches) {
    for (const vordesk::DoneRequest& request : batch.requests) {
      (batch.ended ? lines.ended : lines.not_carried_out).insert(request.stored);
    }
  }
  return lines;
}

Lines request_file_lines(const BbsHome& home) {
  std::vector<std::string> lines = request_lines(home);
  return Lines(lines.begin(), lines.end());
}

// Every line of `placed` is once in the request file or once in a carried
// out batch, and nothing else is in either; every line of a batch not
// carried out is still in the request file.
void expect_each_once(const BbsHome& home, const Lines& placed, const std::string& what) {
  Lines in_file = request_file_lines(home);
  DoneLines done = done_lines(home);
  Lines together = in_file;
  together.insert(done.ended.begin(), done.ended.end());
  EXPECT_EQ(together, placed) << what;
  for (const std::string& line : done.not_carried_out) EXPECT_EQ(in_file.count(line), 1u) << what << ": " << line;
  std::string bytes = home.request_bytes().value_or("");
  EXPECT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << what;
}

std::string request_of(int n) {
  // Lengths that differ, so that lines move by less than their length.
  return "Caller" + std::to_string(n) + " - FILE" + std::to_string(n) + ".ZIP -> " + std::string(5 + (n * 37) % 90, 'a' + n % 26);
}

Lines write_requests(const BbsHome& home, int count, std::string tail = "") {
  std::string bytes;
  Lines lines;
  for (int n = 1; n <= count; ++n) {
    bytes += request_of(n) + "\r\n";
    lines.insert(request_of(n));
  }
  home.write_request_bytes(bytes + tail);
  return lines;
}

TEST(DeskNodes, DoneWhileFiftyCallersPlaceRequests) {
  constexpr int kNodes = 50;
  BbsHome home;
  Lines placed = write_requests(home, 30);
  std::vector<std::unique_ptr<PipedChild>> nodes;
  for (int node = 0; node < kNodes; ++node) {
    nodes.push_back(std::make_unique<PipedChild>(home.run(VORLINDE_PATH)));
  }
  for (auto& node : nodes) ASSERT_TRUE(node->wait_for_output(" File Name: ")) << node->output();
  for (int node = 0; node < kNodes; ++node) {
    std::string tag = "NODE" + std::to_string(node);
    nodes[static_cast<std::size_t>(node)]->send(reliability::form_answers(tag + ".ZIP", tag + " wants it", tag));
    placed.insert(tag + " - " + tag + ".ZIP -> " + tag + " wants it");
  }
  for (auto& node : nodes) node->close_input();
  // Five dones while the nodes append, each taking off three requests.
  for (int round = 0; round < 5; ++round) {
    DeskResult done = run_desk(home, {"done", "1", "3", "5"});
    EXPECT_EQ(done.status, exited_with(0)) << done.err;
  }
  for (auto& node : nodes) {
    std::optional<Finished> finished = node->wait_for_exit();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->status, exited_with(0)) << node->output();
    EXPECT_EQ(node->output().find(" in module "), std::string::npos) << node->output();
  }
  expect_each_once(home, placed, "after fifty nodes and five dones");
  EXPECT_EQ(done_lines(home).ended.size(), 15u);
}

// Two dones started while a reader (a vorlesk refilling its buffer, say)
// holds its shared lock: neither touches a file until the reader lets go,
// then they take turns, and neither loses the other's requests.
TEST(DeskNodes, TwoDonesWaitForAReadersSharedLockAndLoseNothing) {
  BbsHome home;
  Lines placed = write_requests(home, 12);
  const std::string before = *home.request_bytes();
  HeldLock reader(home.request_file(), false);
  ASSERT_TRUE(reader.lock());
  PipedChild first(home.run(VORDESK_PATH, {"done", "1", "2"}));
  PipedChild second(home.run(VORDESK_PATH, {"done", "1", "5"}));
  for (PipedChild* done : {&first, &second}) {
    done->close_input();
    ASSERT_TRUE(reliability::eventually([&] { return reliability::asleep_waiting_for_lock(done->pid()); }))
        << done->error_output();
  }
  EXPECT_EQ(*home.request_bytes(), before);
  EXPECT_FALSE(std::filesystem::exists(home / "FILEREQ.DONE"));
  ASSERT_TRUE(reader.unlock());
  for (PipedChild* done : {&first, &second}) {
    std::optional<Finished> finished = done->wait_for_exit();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->status, exited_with(0)) << done->error_output();
  }
  expect_each_once(home, placed, "after two dones at once");
  EXPECT_EQ(done_lines(home).ended.size(), 4u);
  EXPECT_EQ(done_lines(home).not_carried_out.size(), 0u);
}

// A done that runs out of open files at whichever open the limit lets it
// reach says what state it left the files in, and loses nothing.
TEST(DeskFaults, ALimitOfOpenFilesIsToldWithTheFilesState) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' run-time opens descriptors of its own to check a type, and reports falsely without";
#endif
  int stopped = 0;
  for (rlim_t limit = 4; limit <= 12; ++limit) {
    std::string what = "at most " + std::to_string(limit) + " open files";
    BbsHome home;
    Lines placed = write_requests(home, 8);
    Faults few_files;
    few_files.open_files_limit = limit;
    DeskResult done = run_desk(home, {"done", "3"}, {}, VORDESK_PATH, few_files);
    ASSERT_TRUE(done.status) << what;
    // Too few for the loader itself (a descriptor the test's runner left open takes one).
    if (done.err.find("error while loading shared libraries") != std::string::npos) continue;
    if (*done.status != exited_with(0)) {
      ++stopped;
      EXPECT_NE(done.err.find("Too many open files"), std::string::npos) << what << ": " << done.err;
      EXPECT_TRUE(done.err.ends_with("; nothing was taken off the list\n") ||
                  done.err.ends_with("; the request file is unchanged, every request is still on the list, and "
                                     "the done file shows this done without its end line\n"))
          << what << ": " << done.err;
    }
    EXPECT_EQ(run_desk(home, {"count"}).status, exited_with(0)) << what;
    expect_each_once(home, placed, what);
  }
  // Standard input, output and error and the request file take four of them.
  EXPECT_GE(stopped, 2);
}

// A done stopped while it wrote its record to the done file leaves the
// record cut short; the next done drops it (its requests were never taken
// off) and leaves a done file that the done after it reads and adds to.
TEST(DeskFaults, ADoneAfterACutDoneRecordLeavesTheDoneFileReadable) {
  BbsHome earlier;
  write_requests(earlier, 6);
  ASSERT_EQ(run_desk(earlier, {"done", "2"}).status, exited_with(0));
  ASSERT_EQ(run_desk(earlier, {"done", "3", "4"}).status, exited_with(0));
  const std::string two_records = host::testing::read_file(earlier / "FILEREQ.DONE");
  const std::size_t second = two_records.find("batch ", 1);
  const std::size_t second_end = two_records.find("end ", second);
  ASSERT_NE(second_end, std::string::npos);
  // Cut in its first line, in the note, in a request's bytes, before its last line feed.
  for (std::size_t cut : {second + 3, second + 40, second_end - 12, second_end - 1}) {
    std::string what = "cut at byte " + std::to_string(cut);
    BbsHome home;
    Lines placed = write_requests(home, 6);
    // The first record whole and ended, as if its requests were taken off
    // another file: only the done file's reading is at stake here.
    host::testing::write_file(home / "FILEREQ.DONE", two_records.substr(0, cut));
    for (const char* number : {"1", "1"}) {
      DeskResult done = run_desk(home, {"done", number});
      EXPECT_EQ(done.status, exited_with(0)) << what << ": " << done.err;
    }
    vordesk::DoneLog log = done_log(home);
    EXPECT_FALSE(log.damage) << what << ": " << *log.damage;
    ASSERT_EQ(log.batches.size(), 3u) << what;
    EXPECT_TRUE(log.batches[1].ended && log.batches[2].ended) << what;
    EXPECT_EQ(log.batches[1].requests.at(0).stored, request_of(1)) << what;
    EXPECT_EQ(log.batches[2].requests.at(0).stored, request_of(2)) << what;
    EXPECT_EQ(run_desk(home, {"check"}).status, exited_with(0)) << what;
  }
}

// Stopped dead after each step, then a caller appends before any vordesk
// runs again, then list finishes what was cut off.
TEST(DeskFaults, DoneStoppedAtEachStepLosesNothing) {
  struct Case {
    const char* step;
    bool carried_out;  // whether the requests end up off the list
  };
  const Case cases[] = {
      {"after-done-record", false}, {"after-journal", true},  {"cut-write", true},
      {"after-write", true},        {"after-truncate", true}, {"after-end", true},
  };
  for (const Case& row : cases) {
    for (std::string tail : {"", "\x1a"}) {
      BbsHome home;
      Lines placed = write_requests(home, 12, tail);
      DeskResult killed =
          run_desk(home, {"done", "2", "3", "7"}, {std::string("VOR_DESK_FAULT_AT=") + row.step}, VORDESK_FAULTY_PATH);
      EXPECT_EQ(killed.status, killed_by(SIGKILL)) << row.step << ": " << killed.err;
      ASSERT_TRUE(place_request(home, "LATE.ZIP", "after the crash", "Late")) << row.step;
      placed.insert("Late - LATE.ZIP -> after the crash");

      DeskResult listed = run_desk(home, {"list"});
      EXPECT_EQ(listed.status, exited_with(0)) << row.step << ": " << listed.err;
      EXPECT_FALSE(std::filesystem::exists(home / "FILEREQ.JNL")) << row.step;
      expect_each_once(home, placed, row.step);
      std::vector<std::string> lines = request_lines(home);
      EXPECT_EQ(lines.size(), row.carried_out ? 10u : 13u) << row.step;
      EXPECT_EQ(lines.back(), "Late - LATE.ZIP -> after the crash") << row.step;
      // A later run tells a done that was not carried out, and which
      // requests it left on the list, until they are taken off.
      const std::string untold = "was interrupted before it changed the request file: its requests are in the "
                                 "done file and still on the list as 2 3 7\n";
      DeskResult checked = run_desk(home, {"check"});
      EXPECT_EQ(checked.out.find(untold) != std::string::npos, !row.carried_out) << row.step << ": " << checked.out;
      if (!row.carried_out) {
        EXPECT_EQ(run_desk(home, {"done", "2", "3", "7"}).status, exited_with(0));
        EXPECT_EQ(run_desk(home, {"check"}).out.find(untold), std::string::npos) << row.step;
      }
    }
  }
}

// SIGKILL at random moments of a done of a longer file, a bounded number
// of times; the next run finishes or leaves it, and nothing is lost.
TEST(DeskFaults, DoneKilledAtRandomMomentsLosesNothing) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 30; ++round) {
    BbsHome home;
    Lines placed = write_requests(home, 400);
    ProgramRun run = home.run(VORDESK_PATH, {"done", "1", "2", "50", "51", "52", "399"});
    PipedChild child(run);
    child.close_input();
    timespec pause{0, static_cast<long>(std::uniform_int_distribution<int>(0, 8000)(random)) * 1000};
    nanosleep(&pause, nullptr);
    kill(child.pid(), SIGKILL);
    ASSERT_TRUE(child.wait_for_exit());
    DeskResult counted = run_desk(home, {"count"});
    EXPECT_EQ(counted.status, exited_with(0)) << counted.err;
    expect_each_once(home, placed, "round " + std::to_string(round));
  }
}

// A done file that cannot grow (the disk is full): nothing is taken off.
// A journal that cannot be written: nothing is changed, and check says
// that the done was not carried out.
TEST(DeskFaults, AFullDiskTakesNothingOff) {
  BbsHome home;
  Lines placed = write_requests(home, 20);
  std::string before = *home.request_bytes();
  Faults tiny_disk;
  tiny_disk.file_size_limit = 10;
  DeskResult no_room = run_desk(home, {"done", "4"}, {}, VORDESK_PATH, tiny_disk);
  EXPECT_EQ(no_room.status, exited_with(4));
  EXPECT_NE(no_room.err.find("nothing was taken off the list"), std::string::npos) << no_room.err;
  EXPECT_EQ(*home.request_bytes(), before);

  // Room for the done file's record, not for the journal (the file from
  // request 4 on, three quarters of it).
  Faults small_disk;
  small_disk.file_size_limit = before.size() / 4;
  DeskResult no_journal = run_desk(home, {"done", "4"}, {}, VORDESK_PATH, small_disk);
  EXPECT_EQ(no_journal.status, exited_with(4));
  EXPECT_NE(no_journal.err.find("the request file is unchanged"), std::string::npos) << no_journal.err;
  EXPECT_EQ(*home.request_bytes(), before);
  expect_each_once(home, placed, "after a full disk");
  EXPECT_EQ(done_lines(home).not_carried_out.count(request_of(4)), 1u);
}

// vordesk holds a block and a line, not the file: under an address-space
// limit far below the file's size done, count and check work; a line longer
// than the memory the run may take ends the run with a message and
// nothing changed, and a run with room enough then takes it off.
TEST(DeskFaults, AFileLargerThanTheMemoryAllowed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer maps more than any address-space limit that lets a program run";
#endif
  constexpr rlim_t kMebibyte = 1 << 20;
  Faults small_memory;
  small_memory.address_space_limit = 24 * kMebibyte;
  BbsHome home;
  Lines placed = write_requests(home, 400000);
  ASSERT_GT(home.request_bytes()->size(), *small_memory.address_space_limit);

  DeskResult done = run_desk(home, {"done", "1", "200000", "400000"}, {}, VORDESK_PATH, small_memory);
  EXPECT_EQ(done.status, exited_with(0)) << done.err;
  EXPECT_EQ(done.out.substr(done.out.rfind("3 requests")), "3 requests taken off, 399997 left\n");
  EXPECT_EQ(run_desk(home, {"count"}, {}, VORDESK_PATH, small_memory).out, "399997\n");
  DeskResult check = run_desk(home, {"check"}, {}, VORDESK_PATH, small_memory);
  EXPECT_EQ(check.status, exited_with(0)) << check.err;
  expect_each_once(home, placed, "after a done under the limit");

  std::string long_line = "Caller - HUGE.ZIP -> " + std::string(2 * *small_memory.address_space_limit, 'x');
  home.write_request_bytes(*home.request_bytes() + long_line + "\r\n");
  placed.insert(long_line);
  std::string before = *home.request_bytes();
  DeskResult no_room = run_desk(home, {"done", "2"}, {}, VORDESK_PATH, small_memory);
  EXPECT_EQ(no_room.status, exited_with(5));
  EXPECT_NE(no_room.err.find("vordesk: there was not memory enough to go on"), std::string::npos) << no_room.err;
  EXPECT_EQ(*home.request_bytes(), before);
  EXPECT_EQ(run_desk(home, {"done", "2"}).status, exited_with(0));
  // Request 2 on the list is the third placed, the first having gone.
  EXPECT_EQ(home.request_bytes()->size(), before.size() - request_of(3).size() - 2);
  expect_each_once(home, placed, "after the long line");
}

}  // namespace
}  // namespace e2e::desk
