// vordesk's command line: its options and the command with its operands,
// checked against the command table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vordesk {

enum class OptionId { Home, Note, Json, Exec };

struct CommandLine {
  bool help = false;
  bool version = false;
  std::string command;  // a name from the command table
  std::optional<std::string> home;
  std::vector<std::size_t> numbers;  // the requests, for a command that takes them
  std::optional<std::string> note;
  bool json = false;
  std::vector<std::string> exec;  // the command for each new request, with its arguments
};

// Throws DeskError (kUsageError) for what the command line gets wrong, in
// the order it is read.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

}  // namespace vordesk
