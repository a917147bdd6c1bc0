// vordesk list: every request, numbered, as text or JSON lines.
#include "tools/vordesk/command_table.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/take_off.h"
#include "tools/vordesk/request_output.h"
#include "tools/vordesk/request_scan.h"
#include "tools/vordesk/terminal_text.h"

namespace vordesk {

int list_command(const DeskRun& run) {
  run.note(finish_interrupted_done(run.files, run.paths));
  TerminalText text = TerminalText::for_character_set(locale_character_set());
  scan_requests(run.files, run.paths, BlockLocks::EachBlock, true, [&](std::size_t number, const StoredLine& line) {
    run.out << (run.line.json ? request_json_line(number, line) : request_text_line(number, line, text));
  });
  return kSuccess;
}

}  // namespace vordesk
