// Following the request file: every request appended to it, as it comes,
// through inotify (a blocking read: no polling), each exactly once. Watch
// keeps no lines, only how many of the file's first lines it has accounted
// for; a done tells through the done file which lines it took off, so a
// request taken off before watch read it is reported from there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "tools/vordesk/desk_paths.h"
#include "tools/vordesk/done_log.h"
#include "tools/vordesk/request_lines.h"

namespace vordesk {

// What a done carried out while watch had accounted for the file's first
// `known` lines did to them: the requests it took off after those (never
// reported, as watch had not read them yet) and how many of those it took.
struct TakenWhileWatched {
  std::vector<DoneRequest> unreported;
  std::size_t known_taken = 0;
};
TakenWhileWatched taken_while_watched(std::size_t known, const DoneBatch& batch);

struct WatchReports {
  std::function<void(std::size_t, const StoredLine&)> request;  // a new request, numbered as list numbers it
  std::function<void(const std::string&)> note;                 // a sentence for the sysop
};

// Reports each new request from now on, until the directory goes away
// (DeskError) or the process is ended.
[[noreturn]] void watch_requests(host::FileSystem& files, const DeskPaths& paths, const WatchReports& reports);

}  // namespace vordesk
