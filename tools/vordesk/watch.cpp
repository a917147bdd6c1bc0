// The inotify loop of watch.
#include "tools/vordesk/watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"
#include "tools/vordesk/file_reading.h"
#include "tools/vordesk/take_off.h"

namespace vordesk {

namespace {

constexpr std::uint32_t kDirectoryEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What watch has accounted for: the file's first `known` complete lines
// (ending at `known_end`) and the done file's records up to `done_at`.
struct Watched {
  std::size_t known = 0;
  std::size_t known_end = 0;
  std::size_t done_at = 0;
  bool find_known_end = true;  // the known lines moved or are not counted yet
  bool told_of_journal = false;
  bool more = false;  // the last look stopped before the file's end
};

struct Report {
  std::size_t number;
  StoredLine line;
};

// The done file's bytes from `from` on (none when there is none); `from`
// goes back to 0 when the file is shorter, a new one.
std::string done_file_from(host::FileSystem& files, const std::string& path, std::size_t& from) {
  host::OpenOutcome opened = files.open_regular_file(path, host::FileAccess::Read);
  if (opened.error == ENOENT) {
    from = 0;
    return "";
  }
  if (opened.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + open_error_text(opened.error));
  std::size_t length = file_length(files, opened.handle, path);
  if (length < from) from = 0;
  std::string bytes;
  read_at(files, opened.handle, from, length - from, bytes, path);
  return bytes;
}

// The requests taken off by the dones carried out since the last look.
void take_in_dones(host::FileSystem& files, const DeskPaths& paths, Watched& watched, bool first,
                   std::vector<Report>& reports, const WatchReports& notes) {
  if (first) {
    DoneLog log = scan_done_file(files, paths.done_file, [](const DoneBatch&) { return false; });
    if (log.damage) notes.note(paths.done_file + ": " + *log.damage + "; watch reads no further in it");
    watched.done_at = log.whole_length;
    return;
  }
  // Only what came since the last look: the records of a few dones.
  std::size_t from = watched.done_at;
  DoneLog log = parse_done_log(done_file_from(files, paths.done_file, from));
  if (log.damage) notes.note(paths.done_file + ": " + *log.damage + "; watch reads no further in it");
  watched.done_at = from + log.whole_length;
  for (const DoneBatch& batch : log.batches) {
    // Under the readers' lock no done is under way: a batch without its end
    // was cut off before it changed the request file.
    if (!batch.ended) continue;
    TakenWhileWatched taken = taken_while_watched(watched.known, batch);
    for (const DoneRequest& request : taken.unreported) reports.push_back({request.number, {0, request.stored, 2}});
    watched.known -= taken.known_taken;
    if (taken.known_taken > 0) watched.find_known_end = true;
  }
}

// One look at the files, under the readers' lock: what is new since the
// last. The first look only counts.
std::vector<Report> look(host::FileSystem& files, const DeskPaths& paths, Watched& watched, bool first,
                         const WatchReports& notes) {
  watched.more = false;
  // Found again each time: a missing file may be created in any spelling.
  DeskPaths now = paths;
  now.request_file = files.host_path_for(paths.request_file);
  const std::string& path = now.request_file;
  if (std::optional<std::string> note = finish_interrupted_done(files, now)) notes.note(*note);
  std::vector<Report> reports;
  std::optional<host::FileHandle> file = open_request_file_if_any(files, path, host::FileAccess::Read);
  if (!file) {
    watched.known = watched.known_end = 0;
    take_in_dones(files, now, watched, true, reports, notes);
    return reports;
  }
  lock_request_file(files, *file, host::LockKind::Shared, path);
  if (own_file_exists(files, now.journal)) {
    // Half rewritten: read once a user who may write has finished it.
    if (!watched.told_of_journal) notes.note("watch waits for the interrupted done to be finished");
    watched.told_of_journal = true;
    return reports;
  }
  watched.told_of_journal = false;
  take_in_dones(files, now, watched, first, reports, notes);
  if (first) watched.find_known_end = true;
  if (file_length(files, *file, path) < watched.known_end) watched.find_known_end = true;
  StoredLine line;
  if (watched.find_known_end) {
    RequestLineReader reader = request_file_lines(files, *file, path, 0, BlockLocks::CallerHolds);
    std::size_t counted = 0;
    watched.known_end = 0;
    while ((first || counted < watched.known) && reader.next(line) && line.end_length > 0) {
      ++counted;
      watched.known_end = line.end_offset();
    }
    watched.known = counted;
    watched.find_known_end = false;
  }
  RequestLineReader reader = request_file_lines(files, *file, path, watched.known_end, BlockLocks::CallerHolds);
  // Only lines with their line end: one still being written is not a request yet.
  // A look holds at most this many, so that a file grown by many requests at
  // once is reported a part at a time, not held.
  constexpr std::size_t kMostPerLook = 1000;
  while (reader.next(line) && line.end_length > 0) {
    ++watched.known;
    watched.known_end = line.end_offset();
    // Numbered as list numbers them.
    reports.push_back({watched.known, line});
    if (reports.size() >= kMostPerLook) {
      watched.more = true;
      break;
    }
  }
  return reports;
}

}  // namespace

TakenWhileWatched taken_while_watched(std::size_t known, const DoneBatch& batch) {
  TakenWhileWatched taken;
  for (const DoneRequest& request : batch.requests) {
    if (request.number <= known) {
      ++taken.known_taken;
    } else {
      taken.unreported.push_back(request);
    }
  }
  return taken;
}

void watch_requests(host::FileSystem& files, const DeskPaths& paths, const WatchReports& reports) {
  // Owned, so that the throw that ends the watch closes it too.
  host::FileHandle events(inotify_init1(IN_CLOEXEC));
  if (!events.is_open()) throw DeskError(kCannotRead, "inotify cannot be used: " + host_error_text(errno));
  std::string directory = host::parent_of(paths.request_file);
  if (inotify_add_watch(events.descriptor(), directory.c_str(), kDirectoryEvents) < 0) {
    throw DeskError(kCannotRead, "the home directory " + directory + " cannot be watched: " + host_error_text(errno));
  }
  Watched watched;
  look(files, paths, watched, true, reports);
  reports.note("watching " + paths.request_file + " for new requests");
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t got = ::read(events.descriptor(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw DeskError(kCannotRead, "watching " + directory + " failed: " + host_error_text(errno));
    bool changed = false;
    for (char* at = buffer; at < buffer + got;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        throw DeskError(kCannotRead, "the home directory " + directory + " was removed or moved");
      }
      // Any spelling of the name is the doors' request file.
      bool request_file = event->len > 0 && terminal::equal_ignoring_case(event->name, base_name(paths.request_file));
      if (request_file || (event->mask & IN_Q_OVERFLOW)) changed = true;
    }
    if (!changed) continue;
    // Reported once the lock is let go: a slow command keeps no caller out,
    // and what comes meanwhile is found at the next look.
    do {
      for (const Report& report : look(files, paths, watched, false, reports)) reports.request(report.number, report.line);
    } while (watched.more);
  }
}

}  // namespace vordesk
