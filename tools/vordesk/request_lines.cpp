// Reading the request file's lines the way the doors do.
#include "tools/vordesk/request_lines.h"

#include <algorithm>

#include "console/text_file_marks.h"

namespace vordesk {

namespace {

// Big enough that a read is cheap beside the work on its bytes.
constexpr std::size_t kBlockSize = 65536;

}  // namespace

std::string StoredLine::text() const {
  std::string kept = stored;
  kept.erase(std::remove(kept.begin(), kept.end(), '\0'), kept.end());
  return kept;
}

RequestLineReader::RequestLineReader(ByteSource source, std::size_t start)
    : source_(std::move(source)), block_(kBlockSize, '\0'), offset_(start) {}

bool RequestLineReader::fill() {
  if (source_ended_) return false;
  std::size_t got = source_(block_.data(), block_.size());
  begin_ = 0;
  end_ = got;
  source_ended_ = got == 0;
  return got != 0;
}

bool RequestLineReader::next(StoredLine& line) {
  if (data_ended_) return false;
  line.offset = offset_;
  line.stored.clear();
  line.end_length = 0;
  for (;;) {
    if (begin_ == end_ && !fill()) {
      data_ended_ = true;
      data_end_ = offset_;
      return !line.stored.empty();
    }
    const char* from = block_.data() + begin_;
    const char* stop = block_.data() + end_;
    for (const char* at = from; at < stop; ++at) {
      if (*at == console::kEndOfData) {
        line.stored.append(from, at);
        offset_ += static_cast<std::size_t>(at - from);
        begin_ += static_cast<std::size_t>(at - from);
        data_ended_ = true;
        data_end_ = offset_;
        return !line.stored.empty();
      }
      if (*at != console::kCarriageReturn) continue;
      std::optional<char> before;  // in the file, a NUL included
      if (at > from) {
        before = at[-1];
      } else if (!line.stored.empty()) {
        before = line.stored.back();
      }
      if (!console::carriage_return_ends_line(before)) continue;
      line.stored.append(from, at);
      std::size_t taken = static_cast<std::size_t>(at - from) + 1;
      offset_ += taken;
      begin_ += taken;
      line.end_length = 1;
      if ((begin_ < end_ || fill()) && console::completes_line_end(block_[begin_])) {
        line.end_length = 2;
        ++offset_;
        ++begin_;
      }
      return true;
    }
    line.stored.append(from, stop);
    offset_ += static_cast<std::size_t>(stop - from);
    begin_ = end_;
  }
}

std::size_t RequestLineReader::length() {
  if (length_) return *length_;
  StoredLine rest;
  while (next(rest)) {
  }
  std::size_t length = offset_ + (end_ - begin_);
  while (fill()) length += end_;
  begin_ = end_ = 0;
  length_ = length;
  return length;
}

RequestLines split_request_lines(std::string_view bytes) {
  std::size_t given = 0;
  RequestLineReader reader([&](char* data, std::size_t size) {
    std::size_t count = std::min(size, bytes.size() - given);
    bytes.copy(data, count, given);
    given += count;
    return count;
  });
  RequestLines result;
  StoredLine line;
  while (reader.next(line)) result.lines.push_back(line);
  result.data_end = reader.data_end();
  result.length = reader.length();
  return result;
}

}  // namespace vordesk
