// The commands of vorscreen, one row each: the options it takes, its
// operands, the function that runs it and its lines in --help. The command
// line, the help and the run all read this table.
#pragma once

#include <string_view>
#include <vector>

#include "tools/vorscreen/command_line.h"
#include "tools/vorscreen/commands.h"

namespace vorscreen {

struct Command {
  std::string_view name;
  std::vector<std::string_view> options;  // long names, beyond --help and --version
  std::string_view operand;               // what the operand is, for the messages
  bool several;                           // takes more than one operand
  int (*run)(const Invocation&, ToolIo&);
  std::string_view help;                  // its lines in --help
};

// In the order the help lists them.
const std::vector<Command>& command_table();
// None for a name that is no command.
const Command* find_command(std::string_view name);

}  // namespace vorscreen
