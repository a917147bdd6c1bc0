// The table of vordesk's commands and the usage drawn from it.
#include "tools/vordesk/command_table.h"

namespace vordesk {

void DeskRun::note(const std::optional<std::string>& text) const {
  if (text) err << "vordesk: " << *text << "\n";
}

const std::vector<DeskCommand>& desk_commands() {
  static const std::vector<DeskCommand> commands = {
      {"list", "[--json]", {OptionId::Json}, Operands::None, list_command},
      {"count", "", {}, Operands::None, count_command},
      {"check", "", {}, Operands::None, check_command},
      {"done", "N... [--note TEXT]", {OptionId::Note}, Operands::RequestNumbers, done_command},
      {"watch", "[--json] [--exec COMMAND [ARG...]]", {OptionId::Json, OptionId::Exec}, Operands::None, watch_command},
  };
  return commands;
}

const DeskCommand* find_desk_command(std::string_view name) {
  for (const DeskCommand& command : desk_commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::string usage_text() {
  std::string text;
  for (const DeskCommand& command : desk_commands()) {
    text += text.empty() ? "usage: " : "       ";
    text += "vordesk [--home DIR] " + std::string(command.name);
    if (!command.usage.empty()) text += " " + std::string(command.usage);
    text += "\n";
  }
  text += "       vordesk --version\n"
          "The BBS home directory is the value of RA, as the doors take it, unless --home gives it.\n"
          "See vordesk(1).\n";
  return text;
}

}  // namespace vordesk
