// Choosing a scroll. After a scroll of `count`, the cells still to draw are
// those of the kept rows (target row i against shown row i + count) and of
// the rows brought in (the target's last `count` rows against blanks). Each
// row is hashed once a frame, and the blank backgrounds of the rows brought
// in are added up as the count grows. A candidate is passed over as soon as
// what it must cost at least reaches the best so far: every kept row whose
// hashes differ costs a cell or more. Once the rows brought in alone cost
// that much, no larger count can win either.
#include "terminal/render_scroll.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

namespace terminal {

namespace {

using Row = std::span<const CellLook, kColumns>;
using BackgroundCounts = std::array<int, 8>;

// Rows are hashed and compared as bytes: a look is exactly its two bytes.
static_assert(sizeof(CellLook) == 2 && std::has_unique_object_representations_v<CellLook>);
constexpr std::size_t kRowWords = sizeof(CellLook) * kColumns / sizeof(std::uint64_t);
static_assert(kRowWords * sizeof(std::uint64_t) == sizeof(CellLook) * kColumns);

constexpr int kNoLimit = std::numeric_limits<int>::max();

Row row_of(const CellLooks& looks, int row) { return Row(looks.data() + look_index(row, 1), kColumns); }

// How many blank cells of `row` want each background.
BackgroundCounts blank_backgrounds(Row row) {
  BackgroundCounts counts{};
  for (const CellLook& look : row) {
    if (look.blank()) ++counts[static_cast<std::size_t>(look.background())];
  }
  return counts;
}

void add_to(BackgroundCounts& sum, const BackgroundCounts& counts) {
  for (std::size_t background = 0; background < sum.size(); ++background) sum[background] += counts[background];
}

int most_common_background(const BackgroundCounts& counts, int when_none) {
  auto most = std::max_element(counts.begin(), counts.end());
  return *most == 0 ? when_none : static_cast<int>(most - counts.begin());
}

// Equal rows hash alike; unequal rows hardly ever do.
std::uint64_t row_hash(Row row) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(row.data());
  std::uint64_t hash = 0;
  for (std::size_t word = 0; word < kRowWords; ++word) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes + word * sizeof bits, sizeof bits);
    // Both steps are one-to-one: rows that differ in one word never collide.
    hash = (hash ^ bits) * 0x9E3779B97F4A7C15u;
  }
  return hash;
}

bool same_row(Row a, Row b) { return std::memcmp(a.data(), b.data(), a.size_bytes()) == 0; }

int differing_cells(Row a, Row b) {
  int count = 0;
  for (std::size_t column = 0; column < a.size(); ++column) count += a[column] != b[column];
  return count;
}

// The print window's rows of the target and of what is shown, each hashed once.
class PrintWindowRows {
 public:
  PrintWindowRows(const CellLooks& target, const CellLooks& shown) : target_(target), shown_(shown) {
    for (int row = 1; row <= kPrintWindowRows; ++row) {
      target_hashes_[slot(row)] = row_hash(row_of(target, row));
      shown_hashes_[slot(row)] = row_hash(row_of(shown, row));
    }
  }

  // The kept rows of a scroll of `count` (0: no scroll) that hash apart, so
  // cost a cell at least each.
  int mismatched_rows(int count) const {
    int mismatched = 0;
    for (int row = 1; row + count <= kPrintWindowRows; ++row) mismatched += !hashes_match(row, count);
    return mismatched;
  }

  // The cells of those rows that differ: exactly, when fewer than `limit`;
  // `limit` as soon as they must reach it.
  int kept_differing_cells(int count, int limit) const {
    int mismatched_ahead = mismatched_rows(count);
    if (mismatched_ahead >= limit) return limit;
    int differing = 0;
    for (int row = 1; row + count <= kPrintWindowRows; ++row) {
      Row wanted = row_of(target_, row);
      Row kept = row_of(shown_, row + count);
      if (!hashes_match(row, count)) {
        --mismatched_ahead;
        differing += differing_cells(wanted, kept);
      } else if (!same_row(wanted, kept)) {
        differing += differing_cells(wanted, kept);  // the hashes collided
      }
      if (differing + mismatched_ahead >= limit) return limit;
    }
    return differing;
  }

 private:
  static std::size_t slot(int row) { return static_cast<std::size_t>(row - 1); }
  bool hashes_match(int row, int count) const { return target_hashes_[slot(row)] == shown_hashes_[slot(row + count)]; }

  const CellLooks& target_;
  const CellLooks& shown_;
  std::array<std::uint64_t, kPrintWindowRows> target_hashes_{};
  std::array<std::uint64_t, kPrintWindowRows> shown_hashes_{};
};

// The target's rows that a scroll brings in blank, the last `count` of the
// print window, with their blank backgrounds added up as the count grows.
class BroughtInRows {
 public:
  explicit BroughtInRows(const CellLooks& target) : target_(target) {}

  // Takes in the rows of a scroll of `count`, no fewer than before.
  void grow_to(int count) {
    for (; count_ < count; ++count_) add_to(blanks_, blank_backgrounds(row_of(target_, kPrintWindowRows - count_)));
  }
  int background() const {
    int top = kPrintWindowRows - count_ + 1;
    return most_common_background(blanks_, target_[static_cast<std::size_t>(look_index(top, 1))].background());
  }
  // Those of their cells that are not the blank of `background`. A blank
  // look keeps its background alone, so it is that blank exactly when it
  // is a blank of that background. For the most common background this
  // never falls as the count grows: a row more adds 80 cells and at most 80
  // blanks.
  int differing_cells(int background) const {
    return count_ * kColumns - blanks_[static_cast<std::size_t>(background)];
  }

 private:
  const CellLooks& target_;
  int count_ = 0;
  BackgroundCounts blanks_{};
};

}  // namespace

int common_blank_background(const CellLooks& looks, int from, int to) {
  BackgroundCounts blanks{};
  for (int row = from; row <= to; ++row) add_to(blanks, blank_backgrounds(row_of(looks, row)));
  return most_common_background(blanks, looks[static_cast<std::size_t>(look_index(from, 1))].background());
}

ScrollChoice best_scroll(const CellLooks& target, const CellLooks& shown) {
  PrintWindowRows rows(target, shown);
  BroughtInRows brought_in(target);
  int fewest = rows.kept_differing_cells(0, kNoLimit);
  ScrollChoice best;
  for (int count = 1; count < kPrintWindowRows && fewest > 0; ++count) {
    if (rows.mismatched_rows(count) >= fewest) continue;
    brought_in.grow_to(count);
    int background = brought_in.background();
    int differing = brought_in.differing_cells(background);
    if (differing >= fewest) break;  // no more rows brought in cost fewer (see differing_cells)
    differing += rows.kept_differing_cells(count, fewest - differing);
    if (differing < fewest) {
      fewest = differing;
      best = ScrollChoice{count, background};
    }
  }
  return best;
}

}  // namespace terminal
