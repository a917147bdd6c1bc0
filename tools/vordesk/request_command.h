// Running the sysop's command for a new request: fork and exec, never a
// shell. The request travels as data only: its fields in environment
// variables, its bytes on standard input; the arguments are the sysop's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/vordesk/request_lines.h"
#include "tools/vordesk/terminal_text.h"

namespace vordesk {

// `environment` without any VOR_REQUEST_ variable, with the request's:
// VOR_REQUEST_NUMBER, VOR_REQUEST_LINE and, for a line in the form's form,
// VOR_REQUEST_MAILBOX, VOR_REQUEST_FILE_NAME and VOR_REQUEST_DESCRIPTION,
// in the terminal's character set as `text` writes it.
std::vector<std::string> request_environment(const std::vector<std::string>& environment, std::size_t number,
                                             const StoredLine& line, const TerminalText& text);

// Where `name` is found through PATH, as exec finds it.
struct CommandSearch {
  std::optional<std::string> path;            // the first file that may be run
  std::optional<std::string> not_executable;  // else the first file found that may not
};
CommandSearch find_command(const std::string& name, const std::vector<std::string>& environment);
// Why `name` cannot run, after "the command ": "NAME was not found" or
// "PATH was found but is not an executable file".
std::string command_problem(const std::string& name, const CommandSearch& search);

// Runs `command` for the request with its standard input holding the line as
// stored and a newline, and waits for it to end. Gives a sentence for the
// sysop when it could not start or did not end with status 0.
std::optional<std::string> run_for_request(const std::vector<std::string>& command,
                                           const std::vector<std::string>& environment, std::size_t number,
                                           const StoredLine& line, const TerminalText& text);

}  // namespace vordesk
