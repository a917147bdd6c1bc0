// The journalled cut: writing its journal, the rewrite, reading the journal
// back and finishing a rewrite that was cut off.
#include "tools/vordesk/cut_rewrite.h"

#include <algorithm>
#include <charconv>

#include "console/text_file_marks.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"
#include "tools/vordesk/done_log.h"
#include "tools/vordesk/fault_points.h"
#include "tools/vordesk/journal_hash.h"

namespace vordesk {

namespace {

// Bytes moved per read and write: large enough to cost little in calls,
// small beside the memory a run may take.
constexpr std::size_t kMoveBlock = 262144;
constexpr std::string_view kHeader = "vordesk journal ";
constexpr std::string_view kCutsWord = "cuts ";

// The pieces of the file that stay from the first cut on, in file order.
std::vector<ByteRange> kept_pieces(const CutPlan& plan) {
  std::vector<ByteRange> pieces;
  for (std::size_t index = 0; index < plan.cuts.size(); ++index) {
    std::size_t from = plan.cuts[index].offset + plan.cuts[index].length;
    std::size_t to = index + 1 < plan.cuts.size() ? plan.cuts[index + 1].offset : plan.length;
    if (to > from) pieces.push_back({from, to - from});
  }
  return pieces;
}

// Writes a file front to back, keeping its check.
class JournalOutput {
 public:
  JournalOutput(host::FileSystem& files, const host::FileHandle& file, const std::string& path)
      : files_(files), file_(file), path_(path) {}
  void put(std::string_view bytes) {
    hash_.add(bytes);
    write_at(files_, file_, bytes, at_, path_);
    at_ += bytes.size();
  }
  void put_check() {
    std::string check = "check " + hash_.text() + "\n";
    write_at(files_, file_, check, at_, path_);
  }

 private:
  host::FileSystem& files_;
  const host::FileHandle& file_;
  const std::string& path_;
  JournalHash hash_;
  std::size_t at_ = 0;
};

// Reads a journal front to back, a block at a time, keeping its check.
class JournalInput {
 public:
  JournalInput(host::FileSystem& files, const host::FileHandle& file, const std::string& path)
      : files_(files), file_(file), path_(path) {}

  std::size_t position() const { return at_; }
  std::string check_text() const { return hash_.text(); }

  // Up to a line feed (consumed), at most `longest` bytes; none when there is none.
  std::optional<std::string> line(std::size_t longest) {
    std::string text;
    for (;;) {
      std::optional<char> byte = next();
      if (!byte || text.size() > longest) return std::nullopt;
      if (*byte == '\n') return text;
      text += *byte;
    }
  }
  // "NAME LENGTH:" then the bytes and a line feed; the bytes go to `kept`
  // when asked for (else only through the check). Their length, none when
  // the field is not there whole.
  std::optional<std::size_t> counted(std::string_view name, std::string* kept) {
    std::string word;
    for (;;) {
      std::optional<char> byte = next();
      if (!byte || word.size() > name.size() + 20) return std::nullopt;
      if (*byte == ':') break;
      word += *byte;
    }
    if (!word.starts_with(name) || word.size() <= name.size() || word[name.size()] != ' ') return std::nullopt;
    std::optional<std::size_t> length = number(std::string_view(word).substr(name.size() + 1));
    if (!length) return std::nullopt;
    for (std::size_t left = *length; left > 0;) {
      if (begin_ == end_ && !fill()) return std::nullopt;
      std::size_t take = std::min(left, end_ - begin_);
      std::string_view piece(buffer_.data() + begin_, take);
      hash_.add(piece);
      if (kept != nullptr) kept->append(piece);
      begin_ += take;
      at_ += take;
      left -= take;
    }
    std::optional<char> end = next();
    if (!end || *end != '\n') return std::nullopt;
    return length;
  }
  // The rest without the check: what the check line holds.
  std::optional<std::string> rest_unchecked() {
    std::string rest;
    while (begin_ < end_ || fill()) {
      rest.append(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      if (rest.size() > 64) return std::nullopt;
    }
    return rest;
  }

  static std::optional<std::size_t> number(std::string_view digits) {
    std::size_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
  }

 private:
  bool fill() {
    read_at(files_, file_, file_at_, 65536, buffer_, path_);
    file_at_ += buffer_.size();
    begin_ = 0;
    end_ = buffer_.size();
    return end_ != 0;
  }
  std::optional<char> next() {
    if (begin_ == end_ && !fill()) return std::nullopt;
    char byte = buffer_[begin_++];
    hash_.add(std::string_view(&byte, 1));
    ++at_;
    return byte;
  }

  host::FileSystem& files_;
  const host::FileHandle& file_;
  const std::string& path_;
  JournalHash hash_;
  std::string buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t at_ = 0;       // bytes consumed
  std::size_t file_at_ = 0;  // bytes read from the file
};

std::optional<std::vector<std::size_t>> numbers_after(std::string_view line, std::string_view word, std::size_t count) {
  if (!line.starts_with(word)) return std::nullopt;
  std::vector<std::size_t> numbers;
  std::string_view rest = line.substr(word.size());
  for (std::size_t index = 0; index < count; ++index) {
    std::size_t blank = rest.find(' ');
    std::string_view digits = rest.substr(0, blank);
    std::optional<std::size_t> value = JournalInput::number(digits);
    if (!value) return std::nullopt;
    numbers.push_back(*value);
    if ((blank == std::string_view::npos) != (index + 1 == count)) return std::nullopt;
    if (blank != std::string_view::npos) rest = rest.substr(blank + 1);
  }
  return numbers;
}

// `size` bytes from `from` in `source` to `to` in `target`, front to back,
// with `stop` counting down the bytes the fault points let through.
void move_bytes(host::FileSystem& files, const host::FileHandle& source, const std::string& source_path, std::size_t from,
                const host::FileHandle& target, const std::string& target_path, std::size_t to, std::size_t size,
                std::size_t& stop, std::string& block) {
  for (std::size_t moved = 0; moved < size;) {
    read_at(files, source, from + moved, std::min(kMoveBlock, size - moved), block, source_path);
    if (block.empty()) throw DeskError(kCannotWrite, source_path + " ended before its journal said");
    if (stop < block.size()) {
      write_at(files, target, std::string_view(block).substr(0, stop), to + moved, target_path);
      fault_point("cut-write");
      stop = block.size();
    }
    write_at(files, target, block, to + moved, target_path);
    stop -= block.size();
    moved += block.size();
  }
}

// Whether the file's bytes from `offset` are `expected`.
bool holds_at(host::FileSystem& files, const host::FileHandle& file, const std::string& path, std::size_t offset,
              std::string_view expected) {
  std::string found;
  read_at(files, file, offset, expected.size(), found, path);
  return found == expected;
}

// Whether the file's bytes from `offset` are those of the journal from `journal_at`, `size` of them.
bool holds_journalled(host::FileSystem& files, const host::FileHandle& file, const std::string& path, std::size_t offset,
                      const host::FileHandle& journal, const std::string& journal_path, std::size_t journal_at,
                      std::size_t size) {
  std::string ours;
  std::string theirs;
  for (std::size_t done = 0; done < size;) {
    std::size_t take = std::min(kMoveBlock, size - done);
    read_at(files, file, offset + done, take, ours, path);
    read_at(files, journal, journal_at + done, take, theirs, journal_path);
    if (ours != theirs || ours.size() != take) return false;
    done += take;
  }
  return true;
}

// Where callers append on the file now: the first Ctrl-Z of its last 128 bytes, else its end.
std::size_t append_start_now(host::FileSystem& files, const host::FileHandle& file, const std::string& path) {
  constexpr auto kWindow = static_cast<std::size_t>(console::kAppendWindow);
  std::size_t length = file_length(files, file, path);
  std::size_t window = length > kWindow ? length - kWindow : 0;
  std::string last;
  read_at(files, file, window, length - window, last, path);
  std::size_t mark = last.find(console::kEndOfData);
  return mark == std::string::npos ? length : window + mark;
}

}  // namespace

std::size_t CutPlan::new_length() const {
  std::size_t cut = 0;
  for (const ByteRange& range : cuts) cut += range.length;
  return length - cut;
}

void write_cut_journal(host::FileSystem& files, const host::FileHandle& file, const std::string& path,
                       const std::string& journal_path, const CutPlan& plan) {
  FreshFile fresh = create_fresh_file(files, journal_path);
  {
    JournalOutput out(files, fresh.handle, fresh.path);
    out.put(std::string(kHeader) + plan.batch_id + "\n" + std::string(kCutsWord) + std::to_string(plan.length) + " " +
            std::to_string(plan.append_start) + " " + std::to_string(plan.cuts.size()) + "\n");
    for (const ByteRange& range : plan.cuts) {
      out.put("cut " + std::to_string(range.offset) + " " + std::to_string(range.length) + "\n");
    }
    std::size_t end = plan.new_length();
    std::string tail;
    read_at(files, file, end, plan.length - end, tail, path);
    out.put("tail " + counted(tail) + "\n");
    out.put("kept " + std::to_string(end - plan.first()) + ":");
    std::string block;
    for (const ByteRange& piece : kept_pieces(plan)) {
      for (std::size_t done = 0; done < piece.length;) {
        read_at(files, file, piece.offset + done, std::min(kMoveBlock, piece.length - done), block, path);
        if (block.empty()) throw DeskError(kCannotRead, path + " is shorter than it was a moment ago");
        out.put(block);
        done += block.size();
      }
    }
    out.put("\n");
    out.put_check();
  }
  put_fresh_file(files, fresh, journal_path);
}

void cut_in_place(host::FileSystem& files, const host::FileHandle& file, const std::string& path, const CutPlan& plan) {
  std::size_t end = plan.new_length();
  std::size_t stop = fault_cut(end - plan.first());
  std::string block;
  std::size_t to = plan.first();
  for (const ByteRange& piece : kept_pieces(plan)) {
    // Every piece moves towards the front: what it reads is not yet written over.
    move_bytes(files, file, path, piece.offset, file, path, to, piece.length, stop, block);
    to += piece.length;
  }
  fault_point("after-write");
  check_written(path, files.truncate_file(file, static_cast<std::int64_t>(end)));
  fault_point("after-truncate");
  check_written(path, files.sync_data(file));
}

bool is_cut_journal(host::FileSystem& files, const std::string& journal_path) {
  host::OpenOutcome opened = files.open_regular_file(journal_path, host::FileAccess::Read);
  if (opened.error != 0) return false;
  JournalInput in(files, opened.handle, journal_path);
  std::optional<std::string> header = in.line(200);
  std::optional<std::string> cuts = header ? in.line(200) : std::nullopt;
  return cuts && header->starts_with(kHeader) && cuts->starts_with(kCutsWord);
}

std::optional<CutJournal> read_cut_journal(host::FileSystem& files, const std::string& journal_path) {
  host::OpenOutcome opened = files.open_regular_file(journal_path, host::FileAccess::Read);
  if (opened.error != 0) return std::nullopt;
  JournalInput in(files, opened.handle, journal_path);
  std::optional<std::string> header = in.line(200);
  if (!header || !header->starts_with(kHeader)) return std::nullopt;
  CutJournal journal;
  journal.plan.batch_id = header->substr(kHeader.size());
  std::optional<std::string> cuts_line = in.line(200);
  std::optional<std::vector<std::size_t>> sizes = cuts_line ? numbers_after(*cuts_line, kCutsWord, 3) : std::nullopt;
  if (!sizes || (*sizes)[2] == 0) return std::nullopt;
  journal.plan.length = (*sizes)[0];
  journal.plan.append_start = (*sizes)[1];
  std::size_t end = 0;  // of the cut before
  for (std::size_t index = 0; index < (*sizes)[2]; ++index) {
    std::optional<std::string> line = in.line(200);
    std::optional<std::vector<std::size_t>> range = line ? numbers_after(*line, "cut ", 2) : std::nullopt;
    if (!range || (*range)[0] < end || (*range)[0] > journal.plan.length || (*range)[1] == 0 ||
        (*range)[1] > journal.plan.length - (*range)[0]) {
      return std::nullopt;
    }
    journal.plan.cuts.push_back({(*range)[0], (*range)[1]});
    end = (*range)[0] + (*range)[1];
  }
  std::optional<std::size_t> tail = in.counted("tail", &journal.tail);
  if (!tail || *tail != journal.plan.length - journal.plan.new_length()) return std::nullopt;
  std::optional<std::size_t> kept = in.counted("kept", nullptr);
  if (!kept || *kept != journal.plan.new_length() - journal.plan.first()) return std::nullopt;
  journal.kept_at = in.position() - *kept - 1;  // before the bytes' line feed
  std::string check = "check " + in.check_text() + "\n";
  if (in.rest_unchecked() != check) return std::nullopt;
  if (journal.plan.append_start > journal.plan.length || journal.plan.append_start < journal.plan.new_length()) {
    return std::nullopt;
  }
  return journal;
}

bool finish_cut(host::FileSystem& files, const host::FileHandle& file, const std::string& path,
                const std::string& journal_path, const CutJournal& journal) {
  const CutPlan& plan = journal.plan;
  std::size_t end = plan.new_length();
  std::size_t length = file_length(files, file, path);
  host::OpenOutcome opened = files.open_regular_file(journal_path, host::FileAccess::Read);
  if (opened.error != 0) throw DeskError(kCannotRead, journal_path + " cannot be read: " + open_error_text(opened.error));
  std::string_view tail = journal.tail;
  std::size_t untouched = plan.append_start - end;  // tail bytes that appends never overwrite
  if (length >= plan.append_start && holds_at(files, file, path, end, tail.substr(0, untouched))) {
    // Not truncated yet: write the kept bytes again, then deal with what
    // callers appended after the old end.
    std::size_t stop = end - plan.first();
    std::string block;
    move_bytes(files, opened.handle, journal_path, journal.kept_at, file, path, plan.first(), end - plan.first(), stop,
               block);
    bool appended = !(length == plan.length && holds_at(files, file, path, plan.append_start, tail.substr(untouched)));
    if (!appended) {
      check_written(path, files.truncate_file(file, static_cast<std::int64_t>(end)));
      check_written(path, files.sync_data(file));
      return true;
    }
    CutPlan moving{plan.batch_id, length, append_start_now(files, file, path), {{end, plan.append_start - end}}};
    write_cut_journal(files, file, path, journal_path, moving);
    cut_in_place(files, file, path, moving);
    return true;
  }
  // Truncated already: the kept bytes in place, and maybe appends after them.
  if (length >= end && holds_journalled(files, file, path, plan.first(), opened.handle, journal_path, journal.kept_at,
                                        end - plan.first())) {
    check_written(path, files.sync_data(file));
    return true;
  }
  return false;
}

}  // namespace vordesk
