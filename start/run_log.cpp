// Where the sysop's log line goes, and when.
#include "start/run_log.h"

#include <ctime>
#include <utility>

#include "bbs/run_log.h"
#include "console/environment.h"
#include "terminal/ascii_case.h"
#include "host/record_append.h"

namespace start {

LogTarget read_log_target(const std::vector<std::string>& environment) {
  std::optional<std::string> value = console::setting(environment, kLogSetting);
  if (!value) return {};
  if (*value == kSystemLogValue) return {LogTarget::Kind::SystemLog, {}};
  return {LogTarget::Kind::File, *value};
}

std::string log_program_name(const console::ProgramIdentity& identity) {
  std::string name;
  for (char c : identity.module_name) {
    if (c != ' ') name += terminal::ascii_lower(c);
  }
  return name;
}

void write_run_log(const LogTarget& target, std::string_view program, const console::RunRecord& record,
                   const std::optional<bbs::DropFile>& drop_file) {
  switch (target.kind) {
    case LogTarget::Kind::None:
      return;
    case LogTarget::Kind::SystemLog:
      // The system log stamps the time and names the program itself.
      host::send_to_system_log(std::string(program), bbs::run_log_message(record, drop_file));
      return;
    case LogTarget::Kind::File: {
      std::time_t now = std::time(nullptr);
      std::tm local{};
      if (localtime_r(&now, &local) == nullptr) return;
      // Skipped when it cannot be written: the run is over and the caller
      // has seen everything; nothing is gained by a word about it.
      host::append_record(target.path, bbs::run_log_line(local, program, record, drop_file));
      return;
    }
  }
}

console::RunRecorder run_logger(LogTarget target, std::string program, std::optional<bbs::DropFile> drop_file) {
  if (target.kind == LogTarget::Kind::None) return {};
  return [target = std::move(target), program = std::move(program),
          drop_file = std::move(drop_file)](const console::RunRecord& record) {
    write_run_log(target, program, record, drop_file);
  };
}

}  // namespace start
