// A cut in place can be stopped after any byte of its rewrite, before or
// after the truncation, and callers may append afterwards; finishing it
// from its journal must give the file without the cut bytes, followed by
// exactly what they appended.
#include "tools/vordesk/cut_rewrite.h"

#include <gtest/gtest.h>

#include "host/host_file.h"
#include "tests/doubles/test_directory.h"
#include "tools/vordesk/journal.h"

namespace vordesk {
namespace {

std::string without_cuts(const std::string& base, const std::vector<ByteRange>& cuts) {
  std::string kept = base;
  for (auto range = cuts.rbegin(); range != cuts.rend(); ++range) kept.erase(range->offset, range->length);
  return kept;
}

// As the doors append: over a Ctrl-Z of the last 128 bytes, else at the end.
std::string appended_to(std::string state, const std::string& appended) {
  if (appended.empty()) return state;
  std::size_t at = append_start(state);
  return state.substr(0, at) + appended + (at + appended.size() < state.size() ? state.substr(at + appended.size()) : "");
}

TEST(CutRewrite, EveryCutOffStateFinishesToTheKeptBytesAndTheAppends) {
  struct Case {
    const char* what;
    std::string base;
    std::vector<ByteRange> cuts;
  };
  const std::string a = "Jan - A -> a\r\n", b = "Piet - LONGER.ZIP -> bb\r\n", c = "Kees - C -> c\r\n";
  const Case cases[] = {
      {"a line from the middle", a + b + c, {{a.size(), b.size()}}},
      {"a short line before a long one", "A\r\n" + b + "B\r\n", {{0, 3}}},
      {"two lines apart", a + b + c + a, {{0, a.size()}, {a.size() + b.size(), c.size()}}},
      {"the last line and the trailing Ctrl-Z", a + b + "\x1a", {{a.size(), b.size()}, {a.size() + b.size(), 1}}},
      {"every line", a + b, {{0, a.size()}, {a.size(), b.size()}}},
  };
  const std::string appends[] = {"", "New - N.ZIP -> n\r\n", "New - N.ZIP -> n\r\nMore - M -> m\r\n"};
  host::PosixFileSystem files;
  for (const Case& row : cases) {
    std::string target = without_cuts(row.base, row.cuts);
    bool mark = row.base.back() == '\x1a';
    CutPlan plan{"1-1", row.base.size(), row.base.size() - (mark ? 1 : 0), row.cuts};
    ASSERT_EQ(plan.new_length(), target.size());
    for (const std::string& appended : appends) {
      for (bool truncated : {false, true}) {
        for (std::size_t written = row.cuts.front().offset; written <= target.size(); ++written) {
          if (truncated && written != target.size()) continue;
          host::testing::TestDirectory directory;
          std::string path = directory / "FILEREQ.BBS";
          std::string journal_path = directory / "FILEREQ.JNL";
          host::testing::write_file(path, row.base);
          host::OpenOutcome file = files.open_existing(path, host::FileAccess::ReadWrite);
          write_cut_journal(files, file.handle, path, journal_path, plan);
          std::string state = truncated ? target : target.substr(0, written) + row.base.substr(written);
          host::testing::write_file(path, appended_to(state, appended));
          std::optional<CutJournal> journal = read_cut_journal(files, journal_path);
          ASSERT_TRUE(journal) << row.what;
          host::OpenOutcome now = files.open_existing(path, host::FileAccess::ReadWrite);
          std::string where = std::string(row.what) + ", " + std::to_string(written) + " bytes written" +
                              (truncated ? ", truncated" : "") + ", appended " + std::to_string(appended.size());
          ASSERT_TRUE(finish_cut(files, now.handle, path, journal_path, *journal)) << where;
          EXPECT_EQ(host::testing::read_file(path), target + appended) << where;
        }
      }
    }
  }
}

TEST(CutRewrite, AFileChangedOtherwiseIsLeftAlone) {
  host::testing::TestDirectory directory;
  std::string path = directory / "FILEREQ.BBS";
  std::string journal_path = directory / "FILEREQ.JNL";
  host::PosixFileSystem files;
  host::testing::write_file(path, "A\r\nB\r\nC\r\n");
  CutPlan plan{"1-1", 9, 9, {{3, 3}}};
  {
    host::OpenOutcome file = files.open_existing(path, host::FileAccess::ReadWrite);
    write_cut_journal(files, file.handle, path, journal_path, plan);
  }
  std::optional<CutJournal> journal = read_cut_journal(files, journal_path);
  ASSERT_TRUE(journal);
  for (const std::string changed : {"A\r\nB\r\nX\r\n", "A\r\n"}) {  // an editor changed a line; cut short
    host::testing::write_file(path, changed);
    host::OpenOutcome file = files.open_existing(path, host::FileAccess::ReadWrite);
    EXPECT_FALSE(finish_cut(files, file.handle, path, journal_path, *journal)) << changed;
    EXPECT_EQ(host::testing::read_file(path), changed);
  }
}

TEST(CutRewrite, OnlyAWholeJournalIsRead) {
  host::testing::TestDirectory directory;
  std::string path = directory / "FILEREQ.BBS";
  std::string journal_path = directory / "FILEREQ.JNL";
  host::PosixFileSystem files;
  host::testing::write_file(path, std::string("A\r\n\0B\r\nC\r\n\x1a", 11));
  {
    host::OpenOutcome file = files.open_existing(path, host::FileAccess::ReadWrite);
    write_cut_journal(files, file.handle, path, journal_path, {"17-4", 11, 10, {{3, 4}, {10, 1}}});
  }
  std::string bytes = host::testing::read_file(journal_path);
  std::optional<CutJournal> read = read_cut_journal(files, journal_path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->plan.batch_id, "17-4");
  EXPECT_EQ(read->tail, "\nC\r\n\x1a");  // from the new length (6) to the end
  EXPECT_EQ(bytes.substr(read->kept_at, 3), "C\r\n");
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    host::testing::write_file(journal_path, bytes.substr(0, cut));
    EXPECT_FALSE(read_cut_journal(files, journal_path)) << cut;
  }
  std::string flipped = bytes;
  flipped[read->kept_at] = 'Z';
  host::testing::write_file(journal_path, flipped);
  EXPECT_FALSE(read_cut_journal(files, journal_path));
}

}  // namespace
}  // namespace vordesk
