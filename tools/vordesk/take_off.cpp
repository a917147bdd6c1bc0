// The done command's steps, each one safe to be cut off after.
#include "tools/vordesk/take_off.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <set>

#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"
#include "tools/vordesk/fault_points.h"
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

DoneLog readable_done_log(host::FileSystem& files, const DeskPaths& paths) {
  return parse_done_log(read_own_file(files, paths.done_file).value_or(""));
}

// The request file as it is to become: the kept lines, each with the line
// end it has, and no trailing Ctrl-Z (callers append at the end either way).
std::string kept_bytes(std::string_view file, const RequestLines& lines, const std::set<std::size_t>& taken) {
  std::string kept;
  for (std::size_t index = 0; index < lines.lines.size(); ++index) {
    if (taken.count(index + 1) != 0) continue;
    const StoredLine& line = lines.lines[index];
    kept += file.substr(line.offset, line.end_offset() - line.offset);
  }
  return kept;
}

// What the files hold when finishing an interrupted done stops: the journal
// is removed last, so the next run starts it again.
constexpr std::string_view kStillUnfinished =
    "the interrupted done is not finished yet; no request is lost, and the next vordesk run finishes it";

// Under the exclusive lock that `file` holds; the journal's bytes as read.
std::optional<std::string> finish_journal(host::FileSystem& files, const DeskPaths& paths, const host::FileHandle& file,
                                          const std::string& journal_file) {
  std::optional<Journal> journal = parse_journal(journal_file);
  if (!journal) {
    throw DeskError(kCannotWrite, "the journal " + paths.journal + " of an interrupted done is damaged")
        .in_state("vordesk leaves the request file alone until it has been looked at and removed");
  }
  std::string current = read_whole_file(files, file, paths.request_file);
  std::optional<std::string> finished = finished_rewrite(*journal, current);
  if (!finished) {
    throw DeskError(kCannotWrite, "the request file " + paths.request_file +
                                      " was changed by something other than the doors during an interrupted done")
        .in_state("vordesk leaves it alone: the journal " + paths.journal +
                  " holds the file as it was (base) and as it was to become (target)");
  }
  if (*finished != current) {
    // Journalled again first: this rewrite can be cut off too.
    replace_synced(files, paths.journal, journal_bytes({journal->batch_id, current, *finished}));
    rewrite_in_place(files, file, *finished, paths.request_file);
  }
  std::string sentence = "an interrupted done was finished";
  DoneLog log = readable_done_log(files, paths);
  for (const DoneBatch& batch : log.batches) {
    if (batch.id != journal->batch_id) continue;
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
  std::optional<std::string> journal_file = read_own_file(files, paths.journal);
  if (!journal_file) return std::nullopt;
  return stating(kStillUnfinished, [&] { return finish_journal(files, paths, file, *journal_file); });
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
  if (!read_own_file(files, paths.journal)) return std::nullopt;
  if (files.open_regular_file(paths.request_file, host::FileAccess::ReadWrite).error == EACCES) {
    // A user who may only read: a done that is running ends first (it holds
    // the lock); one that was cut off waits for a user who may write.
    host::FileHandle file = open_request_file(files, paths.request_file, host::FileAccess::Read);
    lock_request_file(files, file, host::LockKind::Shared, paths.request_file);
    if (!read_own_file(files, paths.journal)) return std::nullopt;
    return "a done was interrupted while it rewrote " + paths.request_file +
           ", and only a user who may write the file can finish it (any vordesk command but check does)";
  }
  host::FileHandle file = open_request_file(files, paths.request_file, host::FileAccess::ReadWrite);
  lock_request_file(files, file, host::LockKind::Exclusive, paths.request_file);
  return finish_under_lock(files, paths, file);
}

namespace {

TakeOffResult take_off_under_lock(host::FileSystem& files, const DeskPaths& paths, const std::vector<std::size_t>& numbers,
                                  const std::string& note) {
  host::FileHandle file = open_request_file(files, paths.request_file, host::FileAccess::ReadWrite);
  lock_request_file(files, file, host::LockKind::Exclusive, paths.request_file);
  std::optional<std::string> finished = finish_under_lock(files, paths, file);

  std::string before = read_whole_file(files, file, paths.request_file);
  RequestLines lines = split_request_lines(before);
  std::set<std::size_t> taken(numbers.begin(), numbers.end());
  for (std::size_t number : taken) {
    if (number < 1 || number > lines.lines.size()) {
      throw DeskError(kUsageError, "there is no request " + std::to_string(number) + ": the list holds " +
                                       std::to_string(lines.lines.size()));
    }
  }
  if (lines.data_end + 1 < lines.length) {
    throw DeskError(kCannotWrite, "the request file holds a Ctrl-Z at byte " + std::to_string(lines.data_end + 1) +
                                      ", before its end, and the doors read nothing after it; vordesk check "
                                      "shows it; repair the file first");
  }
  DoneLog log = readable_done_log(files, paths);
  if (log.damage) {
    throw DeskError(kCannotWrite, "the done file " + paths.done_file + " is damaged: " + *log.damage +
                                      "; vordesk adds nothing to it until it is repaired or moved away");
  }

  DoneBatch batch{new_batch_id(), utc_time_now(), note, {}, false};
  for (std::size_t number : taken) batch.requests.push_back({number, lines.lines[number - 1].stored});
  std::string record = batch_record(batch);
  // A record cut short here is dropped by the next done.
  append_synced(files, paths.done_file, log.whole_length, record);
  fault_point("after-done-record");

  std::string after = kept_bytes(before, lines, taken);
  stating(journal_state(), [&] { replace_synced(files, paths.journal, journal_bytes({batch.id, before, after})); });
  fault_point("after-journal");
  stating(rewrite_state(paths), [&] { rewrite_in_place(files, file, after, paths.request_file); });
  stating(end_state(), [&] {
    append_synced(files, paths.done_file, log.whole_length + record.size(), end_record(batch.id));
  });
  fault_point("after-end");
  stating(journal_removal_state(paths), [&] { remove_synced(files, paths.journal); });
  return {batch.requests, lines.lines.size() - taken.size(), finished};
}

}  // namespace

TakeOffResult take_off_requests(host::FileSystem& files, const DeskPaths& paths, const std::vector<std::size_t>& numbers,
                                const std::string& note) {
  // Until the done file holds the whole record, nothing is taken off.
  return stating("nothing was taken off the list",
                 [&] { return take_off_under_lock(files, paths, numbers, note); });
}

}  // namespace vordesk
