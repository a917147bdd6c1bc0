// The inotify loop of watch.
#include "tools/vordesk/watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"
#include "tools/vordesk/take_off.h"

namespace vordesk {

namespace {

constexpr std::uint32_t kDirectoryEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The request file's lines now; none while it does not exist. A done cut
// off meanwhile is finished first, so that its half-done state is never
// taken for new requests.
RequestLines current_lines(host::FileSystem& files, const DeskPaths& paths, const WatchReports& reports) {
  // Found again each time: a missing file may be created in any spelling.
  DeskPaths now = paths;
  now.request_file = files.host_path_for(paths.request_file);
  const std::string& path = now.request_file;
  if (std::optional<std::string> note = finish_interrupted_done(files, now)) reports.note(*note);
  std::optional<host::FileHandle> file = open_request_file_if_any(files, path, host::FileAccess::Read);
  if (!file) return {};
  lock_request_file(files, *file, host::LockKind::Shared, path);
  return split_request_lines(read_whole_file(files, *file, path));
}

// Only lines with their line end: one still being written is not a request yet.
std::vector<std::string> complete_lines(const RequestLines& lines) {
  std::vector<std::string> complete;
  for (const StoredLine& line : lines.lines) {
    if (line.end_length > 0) complete.push_back(line.stored);
  }
  return complete;
}

}  // namespace

std::vector<std::size_t> new_line_indexes(const std::vector<std::string>& before, const std::vector<std::string>& now) {
  // What is left of `before` comes first, in order; a line of `before` that
  // does not match the next line of `now` was taken off.
  std::size_t old_index = 0;
  std::size_t index = 0;
  while (index < now.size() && old_index < before.size()) {
    if (before[old_index] == now[index]) ++index;
    ++old_index;
  }
  std::vector<std::size_t> fresh;
  for (; index < now.size(); ++index) fresh.push_back(index);
  return fresh;
}

void watch_requests(host::FileSystem& files, const DeskPaths& paths, const WatchReports& reports) {
  // Owned, so that the throw that ends the watch closes it too.
  host::FileHandle events(inotify_init1(IN_CLOEXEC));
  if (!events.is_open()) throw DeskError(kCannotRead, "inotify cannot be used: " + host_error_text(errno));
  std::string directory = host::parent_of(paths.request_file);
  if (inotify_add_watch(events.descriptor(), directory.c_str(), kDirectoryEvents) < 0) {
    throw DeskError(kCannotRead, "the home directory " + directory + " cannot be watched: " + host_error_text(errno));
  }
  std::vector<std::string> seen = complete_lines(current_lines(files, paths, reports));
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
      bool request_file = event->len > 0 && host::equal_ignoring_case(event->name, base_name(paths.request_file));
      if (request_file || (event->mask & IN_Q_OVERFLOW)) changed = true;
    }
    if (!changed) continue;
    RequestLines lines = current_lines(files, paths, reports);
    std::vector<std::string> now;
    std::vector<const StoredLine*> complete;
    for (const StoredLine& line : lines.lines) {
      if (line.end_length > 0) {
        now.push_back(line.stored);
        complete.push_back(&line);
      }
    }
    for (std::size_t index : new_line_indexes(seen, now)) {
      // Numbered as list numbers them.
      std::size_t number = static_cast<std::size_t>(complete[index] - lines.lines.data()) + 1;
      reports.request(number, *complete[index]);
    }
    seen = std::move(now);
  }
}

}  // namespace vordesk
