// done on a disk that fills up at any one of its writes, truncations, syncs,
// creations, renames or removals (a short write first where a write fails),
// or at a limit of open files at any of its opens: the run fails, saying
// truly what state the files are in, or succeeds; the next run finishes what
// was left, and every request is then once in the request file or once in a
// batch that was carried out.
#include "tools/vordesk/take_off.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <chrono>
#include <utility>
#include <functional>

#include "host/host_file.h"
#include "tests/doubles/test_directory.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/done_log.h"
#include "tools/vordesk/request_lines.h"

namespace vordesk {
namespace {

// Fails its `fail_at`-th operation that changes a file with ENOSPC, or that
// opens one with EMFILE.
class FillingFileSystem : public host::PosixFileSystem {
 public:
  explicit FillingFileSystem(int fail_at) : fail_at_(fail_at) {}
  bool failed() const { return count_ >= fail_at_; }

  host::IoOutcome write_bytes_at(const host::FileHandle& handle, const std::uint8_t* data, std::size_t size,
                                 std::int64_t offset) override {
    if (!fails_now()) return PosixFileSystem::write_bytes_at(handle, data, size, offset);
    host::IoOutcome half = PosixFileSystem::write_bytes_at(handle, data, size / 2, offset);
    return {half.count, ENOSPC};
  }
  int truncate_file(const host::FileHandle& handle, std::int64_t length) override {
    return fails_now() ? ENOSPC : PosixFileSystem::truncate_file(handle, length);
  }
  int sync_data(const host::FileHandle& handle) override {
    return fails_now() ? ENOSPC : PosixFileSystem::sync_data(handle);
  }
  host::OpenOutcome create_new_file(const std::string& path) override {
    if (!fails_now()) return PosixFileSystem::create_new_file(path);
    return refused(ENOSPC);
  }
  host::OpenOutcome open_regular_file(const std::string& path, host::FileAccess access) override {
    if (!fails_now()) return PosixFileSystem::open_regular_file(path, access);
    return refused(EMFILE);
  }
  host::OpenOutcome open_existing(const std::string& path, host::FileAccess access) override {
    if (!fails_now()) return PosixFileSystem::open_existing(path, access);
    return refused(EMFILE);
  }
  int rename_file(const std::string& from, const std::string& to) override {
    return fails_now() ? ENOSPC : PosixFileSystem::rename_file(from, to);
  }
  int remove_file(const std::string& path) override {
    return fails_now() ? ENOSPC : PosixFileSystem::remove_file(path);
  }

 private:
  bool fails_now() { return ++count_ == fail_at_; }
  static host::OpenOutcome refused(int error) {
    host::OpenOutcome outcome;
    outcome.error = error;
    return outcome;
  }
  int fail_at_;
  int count_ = 0;
};

std::multiset<std::string> lines_of(const std::string& bytes) {
  std::multiset<std::string> lines;
  for (const StoredLine& line : split_request_lines(bytes).lines) lines.insert(line.stored);
  return lines;
}

bool says(const std::string& what, const char* words) { return what.find(words) != std::string::npos; }

// The state the error tells is the one the files are in.
void expect_true_state(const std::string& what, const DeskPaths& paths, const std::string& original, int fail_at) {
  std::string now = host::testing::read_file(paths.request_file);
  bool journal = std::filesystem::exists(paths.journal);
  std::multiset<std::string> left = lines_of(original);
  for (const char* taken : {"Caller1 ", "Caller4 ", "Caller5 "}) {
    left.erase(std::find_if(left.begin(), left.end(), [&](const std::string& line) { return line.starts_with(taken); }));
  }
  if (says(what, "nothing was taken off") || says(what, "the request file is unchanged")) {
    EXPECT_EQ(now, original) << fail_at << ": " << what;
  } else if (says(what, "the rewrite of the request file was cut short")) {
    EXPECT_TRUE(journal) << fail_at << ": " << what;
  } else if (says(what, "the requests are off the list")) {
    EXPECT_EQ(lines_of(now), left) << fail_at << ": " << what;
  } else {
    ADD_FAILURE() << "the disk full at operation " << fail_at << " told no state: " << what;
  }
}

TEST(TakeOff, ADiskFullAtAnyStepLosesNothing) {
  std::string original;
  for (int n = 1; n <= 9; ++n) original += "Caller" + std::to_string(n) + " - F" + std::to_string(n) + " -> " + std::string(n * 7, 'x') + "\r\n";
  bool finished_once = false;
  for (int fail_at = 1; !finished_once && fail_at < 100; ++fail_at) {
    host::testing::TestDirectory directory;
    host::testing::write_file(directory / "FILEREQ.BBS", original);
    DeskPaths paths{directory.path() + "\\", directory / "FILEREQ.BBS", directory / "FILEREQ.DONE",
                    directory / "FILEREQ.JNL"};
    FillingFileSystem filling(fail_at);
    try {
      take_off_requests(filling, paths, {1, 4, 5}, "note");
    } catch (const DeskError& error) {
      expect_true_state(error.what(), paths, original, fail_at);
    }
    finished_once = !filling.failed();
    host::PosixFileSystem files;
    finish_interrupted_done(files, paths);

    std::multiset<std::string> in_file = lines_of(host::testing::read_file(paths.request_file));
    std::multiset<std::string> together = in_file;
    for (const DoneBatch& batch : parse_done_log(host::testing::read_file(paths.done_file)).batches) {
      for (const DoneRequest& request : batch.requests) {
        if (batch.ended) {
          together.insert(request.stored);
        } else {
          EXPECT_EQ(in_file.count(request.stored), 1u) << fail_at;
        }
      }
    }
    EXPECT_EQ(together, lines_of(original)) << "the disk full at operation " << fail_at;
    EXPECT_TRUE(host::testing::read_file(paths.request_file).ends_with("\r\n")) << fail_at;
  }
  EXPECT_TRUE(finished_once);
}

// Runs another vordesk's done (or a caller's append) in the moment between
// done's scan and its exclusive lock.
class SneakingFileSystem : public host::PosixFileSystem {
 public:
  explicit SneakingFileSystem(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}
  int lock_file(const host::FileHandle& handle, host::LockKind kind, std::chrono::milliseconds wait) override {
    if (kind == host::LockKind::Exclusive && meanwhile_) std::exchange(meanwhile_, nullptr)();
    return PosixFileSystem::lock_file(handle, kind, wait);
  }

 private:
  std::function<void()> meanwhile_;
};

// The numbers are those of the list under the lock, as when done read the
// file only under it: another done in between makes it look again, and
// what callers appended meanwhile is kept and counted.
TEST(TakeOff, WhatChangedBetweenTheScanAndTheLockIsTakenIntoAccount) {
  host::testing::TestDirectory directory;
  DeskPaths paths{directory.path() + "\\", directory / "FILEREQ.BBS", directory / "FILEREQ.DONE", directory / "FILEREQ.JNL"};
  host::PosixFileSystem files;
  host::testing::write_file(paths.request_file, "A\r\nB\r\nC\r\nD\r\n");
  SneakingFileSystem another_done([&] { take_off_requests(files, paths, {1}, "first"); });
  TakeOffResult result = take_off_requests(another_done, paths, {2}, "second");
  ASSERT_EQ(result.taken.size(), 1u);
  EXPECT_EQ(result.taken[0].stored, "C");
  EXPECT_EQ(result.left, 2u);
  EXPECT_EQ(host::testing::read_file(paths.request_file), "B\r\nD\r\n");

  SneakingFileSystem an_append([&] {
    host::testing::write_file(paths.request_file, host::testing::read_file(paths.request_file) + "E\r\n");
  });
  result = take_off_requests(an_append, paths, {1}, "third");
  EXPECT_EQ(result.taken[0].stored, "B");
  EXPECT_EQ(result.left, 2u);
  EXPECT_EQ(host::testing::read_file(paths.request_file), "D\r\nE\r\n");
  std::multiset<std::string> taken;
  for (const DoneBatch& batch : parse_done_log(host::testing::read_file(paths.done_file)).batches) {
    EXPECT_TRUE(batch.ended);
    for (const DoneRequest& request : batch.requests) taken.insert(request.stored);
  }
  EXPECT_EQ(taken, (std::multiset<std::string>{"A", "B", "C"}));
}

}  // namespace
}  // namespace vordesk
