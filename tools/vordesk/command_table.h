// The commands of vordesk, one row each: what the usage shows, the options
// and operands it takes, and the function that runs it (one file each).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"
#include "tools/vordesk/command_line.h"
#include "tools/vordesk/desk_paths.h"

namespace vordesk {

// What a command has to work with once its home is found.
struct DeskRun {
  host::FileSystem& files;
  const DeskPaths& paths;
  const CommandLine& line;
  const std::vector<std::string>& environment;  // NAME=value entries
  std::ostream& out;
  std::ostream& err;

  // A note for the sysop, when there is one: "vordesk: ..." on `err`.
  void note(const std::optional<std::string>& text) const;
};

enum class Operands { None, RequestNumbers };

struct DeskCommand {
  std::string_view name;
  std::string_view usage;  // after the name in the usage text
  std::vector<OptionId> options;  // beyond --home, which every command takes
  Operands operands;
  int (*run)(const DeskRun&);
};

// In the order the usage lists them.
const std::vector<DeskCommand>& desk_commands();
// None for a name that is no command.
const DeskCommand* find_desk_command(std::string_view name);
// What --help prints.
std::string usage_text();

int list_command(const DeskRun& run);
int count_command(const DeskRun& run);
int check_command(const DeskRun& run);
int done_command(const DeskRun& run);
int watch_command(const DeskRun& run);

}  // namespace vordesk
