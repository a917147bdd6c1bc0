// The one termination path: every ending comes here through ProgramEnding.
#include "console/termination.h"

#include <cstdio>
#include <new>
#include <utility>

#include "console/files.h"
#include "console/key_buffer.h"

namespace console {

namespace {

constexpr std::string_view kClosingPrompt = "Hit any key to return to system";
constexpr std::string_view kBreakText = "*Break*";
// Keys typed just before the prompt do not answer it.
constexpr auto kPromptSettle = std::chrono::milliseconds(100);

void append_hex4(std::string& out, std::uint16_t value) {
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value));
  out += digits;
}

// The closing prompt of termination step 2.
void closing_prompt(Console& console) {
  write_console_text(console, kLineEnd);
  write_console_text(console, kClosingPrompt);
  terminal::TimePoint settle_until = console.host.now() + kPromptSettle;
  while (console.host.now() < settle_until && !console.keyboard.exhausted) {
    wait_for_activity(console, settle_until);
  }
  empty_key_buffer(console);
  wait_for_key(console);  // without echo and without any check for Ctrl-C
  write_console_text(console, kLineEnd);
}

// Draws the last frame with the cursor hidden and gives the terminal back.
void leave_display(Console& console) {
  console.screen.memory.cursor_visible = false;
  refresh_display(console);
  console.host.finish();
}

// The line that says why the run ends, for an ending on a time limit.
void say_time_is_up(Console& console, const ProgramEnding& ending) {
  std::string_view message;
  if (ending.kind == ProgramEnding::Kind::Idle) message = console.limits.idle_message;
  if (ending.kind == ProgramEnding::Kind::TimeUsedUp) message = console.limits.time_up_message;
  if (message.empty()) return;
  write_console_text(console, kLineEnd);
  write_console_text(console, message);
  write_console_text(console, kLineEnd);
}

int exit_code_of(const ProgramEnding& ending) {
  return ending.kind == ProgramEnding::Kind::Signal ? 128 + ending.signal_number : 0;
}

// A terminating signal noted while a file operation waited (for a lock, in
// an open) ends the run as the signal asks, whatever the operation then
// reported.
ProgramEnding as_signalled(const Console& console, ProgramEnding ending) {
  int signal_number = console.host.termination_signal();
  if (ending.kind == ProgramEnding::Kind::Signal || signal_number == 0) return ending;
  return ProgramEnding{ProgramEnding::Kind::Signal, 0, {}, signal_number};
}

// Runs the termination steps for `ending`; a failure while the files are
// closed is reported like any other, and the steps start again. The ending
// they finished with goes into `record`, with the last report shown.
int terminate(Console& console, ProgramEnding ending, RunRecord& record) {
  ending = as_signalled(console, ending);
  bool prompt = false;
  for (;;) {
    if (ending.kind == ProgramEnding::Kind::Error) {
      record.error_report = error_report(ending.error_number, ending.location, console.identity.module_name);
      write_console_text(console, record.error_report);
      prompt = true;
    } else if (ending.kind == ProgramEnding::Kind::Break) {
      prompt = true;
    } else {
      say_time_is_up(console, ending);
    }
    try {
      close_all_files(console);
      break;
    } catch (const ProgramEnding& failure) {
      if (ending.kind != ProgramEnding::Kind::Signal) ending = failure;
    }
  }
  if (prompt && console.interactive() && ending.kind != ProgramEnding::Kind::Signal) {
    try {
      closing_prompt(console);
    } catch (const ProgramEnding& cut_short) {
      // A signal, or the caller's time running out at the prompt.
      ending = cut_short;
      say_time_is_up(console, ending);
    }
  }
  leave_display(console);
  record.ending = ending;
  record.exit_code = exit_code_of(ending);
  return record.exit_code;
}

// What the run's record says beyond its ending, taken once the run is over.
void complete_record(const Console& console, RunRecord& record) {
  record.input_ended = console.keyboard.ended_the_run;
  if (!record.error_report.empty()) record.file_failure = console.files.last_failure;
  record.program_result = console.result_for_record;
}

}  // namespace

std::string error_report(int error_number, ErrorLocation location, std::string_view module_name) {
  std::string report(kLineEnd);
  report += error_text(error_number);
  report += " in ";
  report += "module ";
  report += module_name;
  report += " at address ";
  append_hex4(report, location.code_base);
  report += ':';
  append_hex4(report, location.offset);
  report += kLineEnd;
  return report;
}

void write_console_text(Console& console, std::string_view bytes) {
  console.output->write_console_text(console, bytes);
}

void stop_on_break(Console& console) {
  empty_key_buffer(console);
  write_console_text(console, kBreakText);
  throw ProgramEnding{ProgramEnding::Kind::Break, 0, {}, 0};
}

int run_program(host::Host& host, ProgramIdentity identity, std::vector<std::string> arguments,
                std::vector<std::string> environment, const ProgramLogic& logic, const RunRecorder& record) {
  Console console(host, identity, std::move(arguments), std::move(environment));
  ProgramEnding ending;
  try {
    logic(console);
  } catch (const ProgramEnding& caught) {
    ending = caught;
  } catch (const std::bad_alloc&) {
    ending = ProgramEnding{ProgramEnding::Kind::Error, kOutOfMemory, {}, 0};
  }
  RunRecord finished;
  int exit_code = terminate(console, ending, finished);
  if (record) {
    complete_record(console, finished);
    record(finished);
  }
  return exit_code;
}

}  // namespace console
