// The sysop's log: VOR_LOG names where each run's one line goes (a file, or
// "syslog" for the system log), read at start; the line is written once the
// run is over. A log that cannot be written is skipped without a word: it
// never stops a door or shows the caller anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/drop_file.h"
#include "console/console.h"
#include "console/run_record.h"

namespace start {

constexpr std::string_view kLogSetting = "VOR_LOG";
// The value that means the system log rather than a file of that name.
constexpr std::string_view kSystemLogValue = "syslog";

struct LogTarget {
  enum class Kind { None, SystemLog, File };
  Kind kind = Kind::None;
  std::string path;  // for File: as the setting gives it
};

// Unset or empty: no log.
LogTarget read_log_target(const std::vector<std::string>& environment);

// The program's name in the log and as the system log's ident: the module
// name in lower case, without its padding ("vorlinde", "vorlesk").
std::string log_program_name(const console::ProgramIdentity& identity);

// Writes the line of `record` to `target`, the time being now; the node and
// the caller are `drop_file`'s (none: the run had none).
void write_run_log(const LogTarget& target, std::string_view program, const console::RunRecord& record,
                   const std::optional<bbs::DropFile>& drop_file);

// What run_program calls at the end of a run; none when there is no log.
console::RunRecorder run_logger(LogTarget target, std::string program, std::optional<bbs::DropFile> drop_file);

}  // namespace start
