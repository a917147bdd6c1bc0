// The done file keeps each line whole and tells a record cut short by an
// interruption (dropped before the next one is added) from damage.
#include "tools/vordesk/done_log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vordesk {
namespace {

DoneBatch sample_batch() {
  return {"1798130839-1", "2026-12-24T16:47:19Z", "uploaded\nto /files",
          {{2, std::string("Piet - \x82 -> a\nb\r\0", 17)}, {5, "batch 9 x 1"}}, false};
}

TEST(DoneLog, BatchesReadBackWholeWithTheirEnds) {
  DoneBatch first = sample_batch();
  DoneBatch second{"1798130900-2", "2026-12-24T16:48:20Z", "", {{1, ""}}, false};
  std::string bytes = batch_record(first) + end_record(first.id) + batch_record(second);
  DoneLog log = parse_done_log(bytes);
  ASSERT_EQ(log.batches.size(), 2u);
  EXPECT_FALSE(log.damage);
  EXPECT_EQ(log.whole_length, bytes.size());
  EXPECT_EQ(log.batches[0].note, first.note);
  ASSERT_EQ(log.batches[0].requests.size(), 2u);
  EXPECT_EQ(log.batches[0].requests[0].stored, first.requests[0].stored);
  EXPECT_EQ(log.batches[0].requests[1].number, 5u);
  EXPECT_TRUE(log.batches[0].ended);
  EXPECT_FALSE(log.batches[1].ended);
}

TEST(DoneLog, ARecordCutShortIsNoDamage) {
  std::string whole = batch_record(sample_batch()) + end_record(sample_batch().id);
  std::string next = batch_record({"1798131000-3", "2026-12-24T16:50:00Z", "n", {{1, "X - Y -> z"}}, false});
  for (std::size_t cut = 1; cut < next.size(); ++cut) {
    DoneLog log = parse_done_log(whole + next.substr(0, cut));
    EXPECT_FALSE(log.damage) << cut;
    EXPECT_EQ(log.whole_length, whole.size()) << cut;
    EXPECT_EQ(log.batches.size(), 1u) << cut;
  }
}

TEST(DoneLog, BytesOfNoRecordAreDamage) {
  std::string whole = batch_record(sample_batch());
  for (std::string tail : {"hello\n", "end 12-12\n", "batch x y z\n"}) {
    DoneLog log = parse_done_log(whole + tail);
    EXPECT_TRUE(log.damage) << tail;
    EXPECT_EQ(log.whole_length, whole.size()) << tail;
  }
}

// Read a few bytes at a time, a record longer than the reads, one cut short
// at the end: the same as from memory; only the batches asked for are kept.
TEST(DoneLog, ReadInPiecesAsFromMemory) {
  DoneBatch big{"1798131100-4", "2026-12-24T16:51:40Z", "", {{3, std::string(200000, 'x')}}, false};
  DoneBatch never{"1798131200-5", "2026-12-24T16:53:20Z", "", {{1, "A - B -> c"}}, false};
  std::string bytes = batch_record(sample_batch()) + end_record(sample_batch().id) + batch_record(never) +
                      batch_record(big) + end_record(big.id);
  bytes += batch_record(sample_batch()).substr(0, 20);
  for (std::size_t piece : {1, 7, 65536}) {
    std::size_t given = 0;
    ByteSource source = [&](char* data, std::size_t size) {
      std::size_t count = std::min({size, piece, bytes.size() - given});
      bytes.copy(data, count, given);
      given += count;
      return count;
    };
    DoneLog log = scan_done_log(source, [](const DoneBatch& batch) { return batch.ended; });
    EXPECT_FALSE(log.damage) << piece;
    EXPECT_EQ(log.whole_length, bytes.size() - 20) << piece;
    ASSERT_EQ(log.batches.size(), 2u) << piece;
    EXPECT_EQ(log.batches[0].id, sample_batch().id);
    EXPECT_EQ(log.batches[1].requests[0].stored, big.requests[0].stored);
  }
  std::vector<std::string> unended;
  for (const DoneBatch& batch : parse_done_log(bytes).batches) {
    if (!batch.ended) unended.push_back(batch.id);
  }
  EXPECT_EQ(unended, std::vector<std::string>{never.id});
}

}  // namespace
}  // namespace vordesk
