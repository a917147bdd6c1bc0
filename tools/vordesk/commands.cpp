// The five commands of vordesk.
#include "tools/vordesk/commands.h"

#include <charconv>
#include <functional>
#include <new>
#include <optional>

#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"
#include "tools/vordesk/desk_paths.h"
#include "tools/vordesk/done_log.h"
#include "tools/vordesk/file_check.h"
#include "tools/vordesk/file_reading.h"
#include "tools/vordesk/request_command.h"
#include "tools/vordesk/request_lines.h"
#include "tools/vordesk/request_output.h"
#include "tools/vordesk/take_off.h"
#include "tools/vordesk/terminal_text.h"
#include "tools/vordesk/watch.h"
#include "tools/tool_version.h"

namespace vordesk {

namespace {

constexpr std::size_t kLongestProblemList = 100;
constexpr std::string_view kVersionText = "vordesk " VOR_PROJECT_VERSION "\n";

constexpr const char* kUsage =
    "usage: vordesk [--home DIR] list [--json]\n"
    "       vordesk [--home DIR] count\n"
    "       vordesk [--home DIR] check\n"
    "       vordesk [--home DIR] done N... [--note TEXT]\n"
    "       vordesk [--home DIR] watch [--json] [--exec COMMAND [ARG...]]\n"
    "       vordesk --version\n"
    "The BBS home directory is the value of RA, as the doors take it, unless --home gives it.\n"
    "See vordesk(1).\n";

struct CommandLine {
  std::optional<std::string> home;
  std::string command;
  std::vector<std::size_t> numbers;
  std::optional<std::string> note;
  bool json = false;
  std::vector<std::string> exec;  // the command for each new request, with its arguments
};

[[noreturn]] void usage_error(const std::string& what) { throw DeskError(kUsageError, what + " (vordesk --help shows the usage)"); }

std::size_t request_number(const std::string& text) {
  std::size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0) {
    usage_error("'" + text + "' is not a request number (counted from 1, as list numbers them)");
  }
  return value;
}

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool options_end = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    auto value_of = [&](const std::string& option) -> std::string {
      if (index + 1 >= arguments.size()) usage_error(option + " needs a value");
      return arguments[++index];
    };
    if (!options_end && argument == "--") {
      options_end = true;
    } else if (!options_end && argument == "--home") {
      line.home = value_of(argument);
    } else if (!options_end && argument.starts_with("--home=")) {
      line.home = argument.substr(7);
    } else if (!options_end && argument == "--note") {
      line.note = value_of(argument);
    } else if (!options_end && argument.starts_with("--note=")) {
      line.note = argument.substr(7);
    } else if (!options_end && argument == "--json") {
      line.json = true;
    } else if (!options_end && argument == "--exec") {
      line.exec.assign(arguments.begin() + static_cast<std::ptrdiff_t>(index) + 1, arguments.end());
      if (line.exec.empty()) usage_error("--exec needs a command");
      break;
    } else if (!options_end && (argument == "--help" || argument == "-h")) {
      line.command = "help";
      return line;
    } else if (!options_end && argument == "--version") {
      line.command = "version";
      return line;
    } else if (!options_end && argument.starts_with("-") && argument.size() > 1) {
      usage_error("unknown option " + argument);
    } else if (line.command.empty()) {
      line.command = argument;
    } else if (line.command == "done") {
      line.numbers.push_back(request_number(argument));
    } else {
      usage_error("'" + argument + "' is not an argument of " + line.command);
    }
  }
  if (line.command.empty()) usage_error("no command given");
  bool known = line.command == "list" || line.command == "count" || line.command == "check" ||
               line.command == "done" || line.command == "watch" || line.command == "help";
  if (!known) usage_error("unknown command '" + line.command + "'");
  if (line.json && line.command != "list" && line.command != "watch") usage_error("--json is for list and watch");
  if (line.note && line.command != "done") usage_error("--note is for done");
  if (!line.exec.empty() && line.command != "watch") usage_error("--exec is for watch");
  if (line.command == "done" && line.numbers.empty()) usage_error("done needs the numbers of the requests");
  return line;
}

void note_to(std::ostream& err, const std::optional<std::string>& note) {
  if (note) err << "vordesk: " << *note << "\n";
}

struct ScanEnd {
  std::size_t count = 0;     // requests
  std::size_t data_end = 0;  // where the doors stop reading
  std::size_t length = 0;    // every byte
};

// Every request in file order to `each`, numbered from 1, read a block at a
// time: under one shared lock for the whole scan, or under one for each
// block (for a command that writes as it reads). With `none_is_empty`, on a
// BBS where no caller has placed a request yet the list is empty (list and
// count); else that is an error.
ScanEnd scan_requests(host::FileSystem& files, const DeskPaths& paths, BlockLocks locks, bool none_is_empty,
                      const std::function<void(std::size_t, const StoredLine&)>& each) {
  std::optional<host::FileHandle> file;
  if (none_is_empty) {
    file = open_request_file_if_any(files, paths.request_file, host::FileAccess::Read);
  } else {
    file = open_request_file(files, paths.request_file, host::FileAccess::Read);
  }
  ScanEnd end;
  if (!file) return end;
  if (locks == BlockLocks::CallerHolds) lock_request_file(files, *file, host::LockKind::Shared, paths.request_file);
  RequestLineReader reader = request_file_lines(files, *file, paths.request_file, 0, locks);
  StoredLine line;
  while (reader.next(line)) each(++end.count, line);
  end.data_end = reader.data_end();
  end.length = reader.length();
  return end;
}

int list_requests(host::FileSystem& files, const DeskPaths& paths, bool json, std::ostream& out, std::ostream& err) {
  note_to(err, finish_interrupted_done(files, paths));
  TerminalText text = TerminalText::for_character_set(locale_character_set());
  scan_requests(files, paths, BlockLocks::EachBlock, true, [&](std::size_t number, const StoredLine& line) {
    out << (json ? request_json_line(number, line) : request_text_line(number, line, text));
  });
  return kSuccess;
}

int count_requests(host::FileSystem& files, const DeskPaths& paths, std::ostream& out, std::ostream& err) {
  note_to(err, finish_interrupted_done(files, paths));
  out << scan_requests(files, paths, BlockLocks::CallerHolds, true, [](std::size_t, const StoredLine&) {}).count << "\n";
  return kSuccess;
}

std::string place_of(const FileProblem& problem) {
  if (problem.line == 0) return "byte " + std::to_string(problem.byte);
  return "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + " (byte " +
         std::to_string(problem.byte) + ")";
}

// A batch of the done file that was not carried out, and the numbers on the
// list of its lines, each line matched once.
struct StillListed {
  const DoneBatch* batch;
  std::vector<bool> matched;
  std::string numbers;

  void match(std::size_t number, const StoredLine& line) {
    for (std::size_t index = 0; index < batch->requests.size(); ++index) {
      if (matched[index] || batch->requests[index].stored != line.stored) continue;
      matched[index] = true;
      numbers += (numbers.empty() ? "" : " ") + std::to_string(number);
      return;
    }
  }
};

int check_request_file(host::FileSystem& files, const DeskPaths& paths, std::ostream& out) {
  const std::string& name = paths.request_file;
  bool journal = own_file_exists(files, paths.journal);
  DoneLog log = scan_done_file(files, paths.done_file, [](const DoneBatch& batch) { return !batch.ended; });
  std::vector<StillListed> still_listed;
  for (const DoneBatch& batch : log.batches) {
    // Told only while its requests are still on the list.
    if (!journal) still_listed.push_back({&batch, std::vector<bool>(batch.requests.size(), false), ""});
  }
  // Written once the scan has let go of the lock: output that blocks keeps no caller out.
  std::size_t problems = 0;
  std::vector<FileProblem> shown;
  auto found = [&](const FileProblem& problem) {
    if (++problems <= kLongestProblemList) shown.push_back(problem);
  };
  ScanEnd end = scan_requests(files, paths, BlockLocks::CallerHolds, false, [&](std::size_t number, const StoredLine& line) {
    check_request_line(number, line, found);
    for (StillListed& batch : still_listed) batch.match(number, line);
  });
  if (std::optional<FileProblem> mark = check_data_end(end.data_end, end.length)) found(*mark);
  for (const FileProblem& problem : shown) out << name << ": " << place_of(problem) << ": " << problem.what << "\n";
  if (problems > kLongestProblemList) {
    out << name << ": and " << problems - kLongestProblemList << " more problems\n";
  }
  bool whole = problems == 0;
  if (journal) {
    out << name << ": a done was interrupted while it rewrote the file; any vordesk command but check finishes it "
        << "(the journal " << paths.journal << " holds what is needed)\n";
    whole = false;
  }
  for (const StillListed& batch : still_listed) {
    if (batch.numbers.empty()) continue;
    out << paths.done_file << ": the done of " << batch.batch->time << " was interrupted before it changed the request "
        << "file: its requests are in the done file and still on the list as " << batch.numbers << "\n";
  }
  if (log.damage) out << paths.done_file << ": " << *log.damage << "\n";
  if (whole) out << name << ": whole, " << end.count << " requests\n";
  return whole ? kSuccess : kNotWhole;
}

int take_off(host::FileSystem& files, const DeskPaths& paths, const CommandLine& line, std::ostream& out, std::ostream& err) {
  TakeOffResult result = take_off_requests(files, paths, line.numbers, line.note.value_or(""));
  note_to(err, result.finished);
  TerminalText text = TerminalText::for_character_set(locale_character_set());
  for (const DoneRequest& request : result.taken) {
    StoredLine stored;
    stored.stored = request.stored;
    out << "done " << request_text_line(request.number, stored, text);
  }
  out << result.taken.size() << (result.taken.size() == 1 ? " request" : " requests") << " taken off, "
      << result.left << " left\n";
  return kSuccess;
}

// Before anything is watched: a command that cannot run is a wrong command line.
void check_exec_command(const CommandLine& line, const std::vector<std::string>& environment) {
  if (line.exec.empty()) return;
  CommandSearch found = find_command(line.exec.front(), environment);
  if (!found.path) throw DeskError(kUsageError, "the command " + command_problem(line.exec.front(), found));
}

[[noreturn]] void watch(host::FileSystem& files, const DeskPaths& paths, const CommandLine& line, const std::vector<std::string>& environment,
                        std::ostream& out, std::ostream& err) {
  TerminalText text = TerminalText::for_character_set(locale_character_set());
  WatchReports reports;
  reports.request = [&](std::size_t number, const StoredLine& stored) {
    out << (line.json ? request_json_line(number, stored) : request_text_line(number, stored, text));
    out.flush();
    if (!line.exec.empty()) note_to(err, run_for_request(line.exec, environment, number, stored, text));
  };
  reports.note = [&](const std::string& note) { note_to(err, note); };
  watch_requests(files, paths, reports);
}

}  // namespace

int run_vordesk(host::FileSystem& files, const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                std::ostream& out, std::ostream& err) {
  try {
    CommandLine line = parse_command_line(arguments);
    if (line.command == "help") {
      out << kUsage;
      return kSuccess;
    }
    if (line.command == "version") {
      out << kVersionText;
      return kSuccess;
    }
    check_exec_command(line, environment);
    DeskPaths paths = find_desk_paths(files, line.home, environment);
    // Each step that changes a file says what the files hold when it fails;
    // a failure before any of them changed nothing.
    return stating(kNothingChanged, [&] {
      if (line.command == "list") return list_requests(files, paths, line.json, out, err);
      if (line.command == "count") return count_requests(files, paths, out, err);
      if (line.command == "check") return check_request_file(files, paths, out);
      if (line.command == "done") return take_off(files, paths, line, out, err);
      watch(files, paths, line, environment, out, err);
    });
  } catch (const DeskError& error) {
    out.flush();
    err << "vordesk: " << error.what() << "\n";
    return error.status();
  } catch (const std::bad_alloc&) {
    // Every step of a done may be cut off, so the files are as a kill at
    // this moment would leave them.
    out.flush();
    err << "vordesk: there was not memory enough to go on (a request line too long for the memory this run may "
           "use?); nothing is lost: the next vordesk run finishes whatever this one left\n";
    return kOutOfMemory;
  }
}

}  // namespace vordesk
