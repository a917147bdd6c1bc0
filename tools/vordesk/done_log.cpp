// Writing and reading the done file's records.
#include "tools/vordesk/done_log.h"

#include <algorithm>
#include <charconv>

namespace vordesk {

namespace {

// Reads the records one token at a time; `short_` tells a record cut short
// (the bytes ran out) from one that is wrong.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool at_end() const { return position_ >= bytes_.size(); }
  std::size_t position() const { return position_; }
  bool cut_short() const { return short_; }

  // A word up to the next blank or line feed, which is consumed too.
  std::optional<std::string_view> word(char after) {
    std::size_t stop = bytes_.find(after, position_);
    if (stop == std::string_view::npos) return ran_out();
    std::string_view found = bytes_.substr(position_, stop - position_);
    if (found.empty() || found.find_first_of(" \n") != std::string_view::npos) return std::nullopt;
    position_ = stop + 1;
    return found;
  }
  std::optional<std::size_t> number(char after) {
    std::optional<std::string_view> text = word(after);
    if (!text) return std::nullopt;
    std::size_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
  }
  bool literal(std::string_view expected) {
    std::string_view rest = bytes_.substr(position_);
    if (rest.size() < expected.size()) {
      if (expected.starts_with(rest)) short_ = true;
      return false;
    }
    if (!rest.starts_with(expected)) return false;
    position_ += expected.size();
    return true;
  }
  // LENGTH:BYTES followed by a line feed.
  std::optional<std::string> counted_bytes() {
    std::optional<std::size_t> length = number(':');
    if (!length) return std::nullopt;
    if (bytes_.size() - position_ < *length + 1) return ran_out();
    std::string found(bytes_.substr(position_, *length));
    position_ += *length;
    if (bytes_[position_] != '\n') return std::nullopt;
    ++position_;
    return found;
  }

 private:
  std::nullopt_t ran_out() {
    short_ = true;
    return std::nullopt;
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
  bool short_ = false;
};

std::optional<DoneBatch> read_batch(Reader& reader) {
  DoneBatch batch;
  if (!reader.literal("batch ")) return std::nullopt;
  std::optional<std::string_view> id = reader.word(' ');
  std::optional<std::string_view> time = id ? reader.word(' ') : std::nullopt;
  std::optional<std::size_t> count = time ? reader.number('\n') : std::nullopt;
  if (!count || !reader.literal("note ")) return std::nullopt;
  std::optional<std::string> note = reader.counted_bytes();
  if (!note) return std::nullopt;
  batch.id = *id;
  batch.time = *time;
  batch.note = *note;
  for (std::size_t index = 0; index < *count; ++index) {
    if (!reader.literal("request ")) return std::nullopt;
    std::optional<std::size_t> number = reader.number(' ');
    std::optional<std::string> stored = number ? reader.counted_bytes() : std::nullopt;
    if (!stored) return std::nullopt;
    batch.requests.push_back({*number, *stored});
  }
  return batch;
}

}  // namespace

std::string counted(std::string_view bytes) { return std::to_string(bytes.size()) + ":" + std::string(bytes); }

DoneLog scan_done_log(const ByteSource& source, const std::function<bool(const DoneBatch&)>& keep) {
  constexpr std::size_t kBlock = 65536;
  DoneLog log;
  std::string window;          // the bytes from `window_at` on that are read
  std::size_t window_at = 0;
  std::size_t taken = 0;       // of them, in whole records
  bool source_ended = false;
  // Drops what was taken, then reads at least `wanted` more bytes, or to
  // the end: growing, so that a long record is read again only a few times.
  auto read_more = [&](std::size_t wanted) {
    window.erase(0, taken);
    window_at += taken;
    taken = 0;
    std::size_t goal = window.size() + wanted;
    while (!source_ended && window.size() < goal) {
      std::size_t old = window.size();
      window.resize(old + std::max(kBlock, goal - old));
      std::size_t got = source(window.data() + old, window.size() - old);
      window.resize(old + got);
      source_ended = got == 0;
    }
  };
  std::vector<std::pair<std::size_t, DoneBatch>> unended;  // at their offsets
  std::vector<std::pair<std::size_t, DoneBatch>> kept;
  auto take = [&](std::size_t at, DoneBatch&& batch) {
    if (keep(batch)) kept.emplace_back(at, std::move(batch));
  };
  read_more(kBlock);
  while (taken < window.size()) {
    Reader reader(std::string_view(window).substr(taken));
    std::size_t start = window_at + taken;
    bool whole = false;
    if (reader.literal("end ")) {
      std::optional<std::string_view> id = reader.word('\n');
      auto batch = std::find_if(unended.begin(), unended.end(), [&](const auto& entry) { return id && entry.second.id == *id; });
      if (batch != unended.end()) {
        batch->second.ended = true;
        take(batch->first, std::move(batch->second));
        unended.erase(batch);
        whole = true;
      }
    } else if (std::optional<DoneBatch> batch = read_batch(reader)) {
      unended.emplace_back(start, std::move(*batch));
      whole = true;
    }
    if (whole) {
      taken += reader.position();
      log.whole_length = window_at + taken;
      if (window.size() - taken < kBlock) read_more(kBlock);
      continue;
    }
    if (reader.cut_short() && !source_ended) {
      read_more(window.size());
      continue;
    }
    if (!reader.cut_short()) log.damage = "the record at byte " + std::to_string(start + 1) + " is not one vordesk writes";
    break;
  }
  for (auto& [at, batch] : unended) take(at, std::move(batch));
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [at, batch] : kept) log.batches.push_back(std::move(batch));
  return log;
}

DoneLog parse_done_log(std::string_view bytes) {
  std::size_t given = 0;
  return scan_done_log(
      [&](char* data, std::size_t size) {
        std::size_t count = std::min(size, bytes.size() - given);
        bytes.copy(data, count, given);
        given += count;
        return count;
      },
      [](const DoneBatch&) { return true; });
}

std::string batch_record(const DoneBatch& batch) {
  std::string record = "batch " + batch.id + " " + batch.time + " " + std::to_string(batch.requests.size()) + "\n";
  record += "note " + counted(batch.note) + "\n";
  for (const DoneRequest& request : batch.requests) {
    record += "request " + std::to_string(request.number) + " " + counted(request.stored) + "\n";
  }
  return record;
}

std::string end_record(std::string_view id) { return "end " + std::string(id) + "\n"; }

}  // namespace vordesk
