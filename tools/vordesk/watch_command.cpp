// vordesk watch: each new request as it is placed, and --exec's command for it.
#include "tools/vordesk/command_table.h"
#include "tools/vordesk/request_command.h"
#include "tools/vordesk/request_output.h"
#include "tools/vordesk/terminal_text.h"
#include "tools/vordesk/watch.h"

namespace vordesk {

int watch_command(const DeskRun& run) {
  TerminalText text = TerminalText::for_character_set(locale_character_set());
  const CommandLine& line = run.line;
  WatchReports reports;
  reports.request = [&](std::size_t number, const StoredLine& stored) {
    run.out << (line.json ? request_json_line(number, stored) : request_text_line(number, stored, text));
    run.out.flush();
    if (!line.exec.empty()) run.note(run_for_request(line.exec, run.environment, number, stored, text));
  };
  reports.note = [&](const std::string& note) { run.note(note); };
  watch_requests(run.files, run.paths, reports);
}

}  // namespace vordesk
