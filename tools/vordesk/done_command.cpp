// vordesk done: takes the numbered requests off the list into the done file.
#include "tools/vordesk/command_table.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/request_output.h"
#include "tools/vordesk/take_off.h"
#include "tools/vordesk/terminal_text.h"

namespace vordesk {

int done_command(const DeskRun& run) {
  TakeOffResult result = take_off_requests(run.files, run.paths, run.line.numbers, run.line.note.value_or(""));
  run.note(result.finished);
  TerminalText text = TerminalText::for_character_set(locale_character_set());
  for (const DoneRequest& request : result.taken) {
    StoredLine stored;
    stored.stored = request.stored;
    run.out << "done " << request_text_line(request.number, stored, text);
  }
  run.out << result.taken.size() << (result.taken.size() == 1 ? " request" : " requests") << " taken off, "
          << result.left << " left\n";
  return kSuccess;
}

}  // namespace vordesk
