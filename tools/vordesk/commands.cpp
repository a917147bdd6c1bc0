// A run of vordesk: the command line read, the home found and the command
// from the table run, with every error told as one sentence.
#include "tools/vordesk/commands.h"

#include <new>

#include "tools/tool_version.h"
#include "tools/vordesk/command_line.h"
#include "tools/vordesk/command_table.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_paths.h"
#include "tools/vordesk/request_command.h"

namespace vordesk {

namespace {

constexpr std::string_view kVersionText = "vordesk " VOR_PROJECT_VERSION "\n";

// Before anything is watched: a command that cannot run is a wrong command line.
void check_exec_command(const CommandLine& line, const std::vector<std::string>& environment) {
  if (line.exec.empty()) return;
  CommandSearch found = find_command(line.exec.front(), environment);
  if (!found.path) throw DeskError(kUsageError, "the command " + command_problem(line.exec.front(), found));
}

}  // namespace

int run_vordesk(host::FileSystem& files, const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                std::ostream& out, std::ostream& err) {
  try {
    CommandLine line = parse_command_line(arguments);
    if (line.help) {
      out << usage_text();
      return kSuccess;
    }
    if (line.version) {
      out << kVersionText;
      return kSuccess;
    }
    check_exec_command(line, environment);
    DeskPaths paths = find_desk_paths(files, line.home, environment);
    const DeskCommand& command = *find_desk_command(line.command);
    // Each step that changes a file says what the files hold when it fails;
    // a failure before any of them changed nothing.
    return stating(kNothingChanged, [&] { return command.run(DeskRun{files, paths, line, environment, out, err}); });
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
