// The done command's steps, each one safe to be cut off after.
#include "tools/vordesk/take_off.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <set>

#include "tools/vordesk/cut_rewrite.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"
#include "tools/vordesk/fault_points.h"
#include "tools/vordesk/file_reading.h"
#include "tools/vordesk/journal.h"
#include "tools/vordesk/request_lines.h"

namespace vordesk {

namespace {

std::string utc_time_now() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string new_batch_id() {
  return std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(getpid());
}

// The done file's length and state, holding no batch.
DoneLog done_log_state(host::FileSystem& files, const DeskPaths& paths) {
  return scan_done_file(files, paths.done_file, [](const DoneBatch&) { return false; });
}

DeskError damaged_journal(const DeskPaths& paths) {
  return DeskError(kCannotWrite, "the journal " + paths.journal + " of an interrupted done is damaged")
      .in_state("vordesk leaves the request file alone until it has been looked at and removed");
}

DeskError changed_otherwise(const DeskPaths& paths) {
  return DeskError(kCannotWrite, "the request file " + paths.request_file +
                                     " was changed by something other than the doors during an interrupted done")
      .in_state("vordesk leaves it alone: the done file holds the lines taken off, and the journal " + paths.journal +
                " the file's bytes as they were to become from the first of them on");
}

// What the files hold when finishing an interrupted done stops: the journal
// is removed last, so the next run starts it again.
constexpr std::string_view kStillUnfinished =
    "the interrupted done is not finished yet; no request is lost, and the next vordesk run finishes it";

// A journal of the whole-file form an older vordesk wrote: both files
// whole, finished in memory. Gives the batch's id.
std::string finish_whole_file_journal(host::FileSystem& files, const DeskPaths& paths, const host::FileHandle& file) {
  std::optional<Journal> journal = parse_journal(read_own_file(files, paths.journal).value_or(""));
  if (!journal) throw damaged_journal(paths);
  std::string current = read_whole_file(files, file, paths.request_file);
  std::optional<std::string> finished = finished_rewrite(*journal, current);
  if (!finished) throw changed_otherwise(paths);
  if (*finished != current) {
    // Journalled again first: this rewrite can be cut off too.
    replace_synced(files, paths.journal, journal_bytes({journal->batch_id, current, *finished}));
    rewrite_in_place(files, file, *finished, paths.request_file);
  }
  return journal->batch_id;
}

// Under the exclusive lock that `file` holds.
std::optional<std::string> finish_journal(host::FileSystem& files, const DeskPaths& paths, const host::FileHandle& file) {
  std::string batch_id;
  if (is_cut_journal(files, paths.journal)) {
    std::optional<CutJournal> journal = read_cut_journal(files, paths.journal);
    if (!journal) throw damaged_journal(paths);
    if (!finish_cut(files, file, paths.request_file, paths.journal, *journal)) throw changed_otherwise(paths);
    batch_id = journal->plan.batch_id;
  } else {
    batch_id = finish_whole_file_journal(files, paths, file);
  }
  std::string sentence = "an interrupted done was finished";
  DoneLog log = scan_done_file(files, paths.done_file, [&](const DoneBatch& batch) { return batch.id == batch_id; });
  for (const DoneBatch& batch : log.batches) {
    sentence = "the done of " + batch.time + " (" + std::to_string(batch.requests.size()) +
               " requests) had been interrupted and is finished now";
    if (!batch.ended && !log.damage) {
      append_synced(files, paths.done_file, log.whole_length, end_record(batch.id));
    }
  }
  remove_synced(files, paths.journal);
  return sentence;
}

std::optional<std::string> finish_under_lock(host::FileSystem& files, const DeskPaths& paths, const host::FileHandle& file) {
  if (!own_file_exists(files, paths.journal)) return std::nullopt;
  return stating(kStillUnfinished, [&] { return finish_journal(files, paths, file); });
}

// What the files hold when a done stops at each of its steps after the
// done file's record.
std::string journal_state() {
  return "the request file is unchanged, every request is still on the list, and the done file shows this done "
         "without its end line";
}
std::string rewrite_state(const DeskPaths& paths) {
  return "the rewrite of the request file was cut short, and no request is lost: the next vordesk run finishes it "
         "from the journal " + paths.journal;
}
std::string end_state() { return "the requests are off the list, and the next vordesk run notes it in the done file"; }
std::string journal_removal_state(const DeskPaths& paths) {
  return "the requests are off the list and the done file says so; the next vordesk run removes the journal " +
         paths.journal;
}

}  // namespace

std::optional<std::string> finish_interrupted_done(host::FileSystem& files, const DeskPaths& paths) {
  if (!own_file_exists(files, paths.journal)) return std::nullopt;
  if (files.open_regular_file(paths.request_file, host::FileAccess::ReadWrite).error == EACCES) {
    // A user who may only read: a done that is running ends first (it holds
    // the lock); one that was cut off waits for a user who may write.
    host::FileHandle file = open_request_file(files, paths.request_file, host::FileAccess::Read);
    lock_request_file(files, file, host::LockKind::Shared, paths.request_file);
    if (!own_file_exists(files, paths.journal)) return std::nullopt;
    return "a done was interrupted while it rewrote " + paths.request_file +
           ", and only a user who may write the file can finish it (any vordesk command but check does)";
  }
  host::FileHandle file = open_request_file(files, paths.request_file, host::FileAccess::ReadWrite);
  lock_request_file(files, file, host::LockKind::Exclusive, paths.request_file);
  return finish_under_lock(files, paths, file);
}

namespace {

// The requests to take off as a scan found them, a block at a time under
// the readers' lock, so that callers are kept out only while the file is
// rewritten.
struct FoundRequests {
  std::size_t count = 0;
  std::vector<std::pair<std::size_t, StoredLine>> taken;  // number and line, in file order
  std::size_t last_line_start = 0;  // of the last line: lines from here on are counted again under the lock
  std::size_t data_end = 0;
  std::size_t length = 0;
};

FoundRequests find_requests(host::FileSystem& files, const DeskPaths& paths, const std::set<std::size_t>& numbers) {
  host::FileHandle file = open_request_file(files, paths.request_file, host::FileAccess::Read);
  RequestLineReader reader = request_file_lines(files, file, paths.request_file, 0, BlockLocks::EachBlock);
  FoundRequests found;
  StoredLine line;
  while (reader.next(line)) {
    ++found.count;
    found.last_line_start = line.offset;
    if (numbers.count(found.count) != 0) found.taken.emplace_back(found.count, line);
  }
  found.data_end = reader.data_end();
  found.length = reader.length();
  return found;
}

// Whether each line found is still where it was, byte for byte.
bool still_in_place(host::FileSystem& files, const host::FileHandle& file, const DeskPaths& paths, const FoundRequests& found) {
  for (const auto& [number, line] : found.taken) {
    RequestLineReader reader = request_file_lines(files, file, paths.request_file, line.offset, BlockLocks::CallerHolds);
    StoredLine now;
    if (!reader.next(now) || now.stored != line.stored || now.end_length != line.end_length) return false;
  }
  return true;
}

// The lines from the scan's last one on, as they are under the lock:
// callers may have appended since the scan.
struct FileEnd {
  std::size_t lines = 0;
  std::size_t data_end = 0;
  std::size_t length = 0;
};

FileEnd file_end_from(host::FileSystem& files, const host::FileHandle& file, const DeskPaths& paths, std::size_t start) {
  RequestLineReader reader = request_file_lines(files, file, paths.request_file, start, BlockLocks::CallerHolds);
  FileEnd end;
  StoredLine line;
  while (reader.next(line)) ++end.lines;
  end.data_end = reader.data_end();
  end.length = reader.length();
  return end;
}

[[noreturn]] void stray_end_of_data(std::size_t data_end) {
  throw DeskError(kCannotWrite, "the request file holds a Ctrl-Z at byte " + std::to_string(data_end + 1) +
                                    ", before its end, and the doors read nothing after it; vordesk check "
                                    "shows it; repair the file first");
}

TakeOffResult take_off_with_scan(host::FileSystem& files, const DeskPaths& paths, const std::vector<std::size_t>& numbers,
                                 const std::string& note) {
  // Tried again when another done changed the list between the scan and the lock.
  constexpr int kScans = 3;
  std::set<std::size_t> taken(numbers.begin(), numbers.end());
  std::optional<std::string> finished = finish_interrupted_done(files, paths);
  for (int scan = 1;; ++scan) {
    std::size_t done_before = done_log_state(files, paths).whole_length;
    FoundRequests found = find_requests(files, paths, taken);
    for (std::size_t number : taken) {
      if (number < 1 || number > found.count) {
        throw DeskError(kUsageError, "there is no request " + std::to_string(number) + ": the list holds " +
                                         std::to_string(found.count));
      }
    }
    if (found.data_end + 1 < found.length) stray_end_of_data(found.data_end);

    host::FileHandle file = open_request_file(files, paths.request_file, host::FileAccess::ReadWrite);
    lock_request_file(files, file, host::LockKind::Exclusive, paths.request_file);
    if (std::optional<std::string> more = finish_under_lock(files, paths, file)) {
      finished = more;
      continue;
    }
    DoneLog log = done_log_state(files, paths);
    if (log.damage) {
      throw DeskError(kCannotWrite, "the done file " + paths.done_file + " is damaged: " + *log.damage +
                                        "; vordesk adds nothing to it until it is repaired or moved away");
    }
    // Every done adds to the done file before it rewrites.
    if (log.whole_length != done_before || !still_in_place(files, file, paths, found)) {
      if (scan == kScans) {
        throw DeskError(kCannotRead, "the request file " + paths.request_file +
                                         " was rewritten each time while done looked for the requests (another done ran)");
      }
      continue;
    }
    FileEnd end = file_end_from(files, file, paths, found.last_line_start);
    if (end.data_end + 1 < end.length) stray_end_of_data(end.data_end);

    DoneBatch batch{new_batch_id(), utc_time_now(), note, {}, false};
    CutPlan plan{batch.id, end.length, end.length, {}};
    for (const auto& [number, line] : found.taken) {
      batch.requests.push_back({number, line.stored});
      plan.cuts.push_back({line.offset, line.end_offset() - line.offset});
    }
    // A Ctrl-Z at the end goes too: callers append at the end either way.
    if (end.data_end + 1 == end.length) {
      plan.append_start = end.data_end;
      plan.cuts.push_back({end.data_end, 1});
    }
    std::string record = batch_record(batch);
    // A record cut short here is dropped by the next done.
    append_synced(files, paths.done_file, log.whole_length, record);
    fault_point("after-done-record");
    stating(journal_state(), [&] { write_cut_journal(files, file, paths.request_file, paths.journal, plan); });
    fault_point("after-journal");
    stating(rewrite_state(paths), [&] { cut_in_place(files, file, paths.request_file, plan); });
    stating(end_state(), [&] {
      append_synced(files, paths.done_file, log.whole_length + record.size(), end_record(batch.id));
    });
    fault_point("after-end");
    stating(journal_removal_state(paths), [&] { remove_synced(files, paths.journal); });
    std::size_t lines = found.count - (found.count > 0 ? 1 : 0) + end.lines;
    return {batch.requests, lines - taken.size(), finished};
  }
}

}  // namespace

TakeOffResult take_off_requests(host::FileSystem& files, const DeskPaths& paths, const std::vector<std::size_t>& numbers,
                                const std::string& note) {
  // Until the done file holds the whole record, nothing is taken off.
  return stating("nothing was taken off the list",
                 [&] { return take_off_with_scan(files, paths, numbers, note); });
}

}  // namespace vordesk
