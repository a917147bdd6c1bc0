// Reading vordesk's command line against its options and its command table.
#include "tools/vordesk/command_line.h"

#include <algorithm>
#include <charconv>

#include "tools/vordesk/command_table.h"
#include "tools/vordesk/desk_error.h"

namespace vordesk {

namespace {

enum class Takes { Nothing, Value, Rest };

struct OptionRule {
  OptionId id;
  std::string_view name;
  Takes takes;
  bool every_command;  // else only the commands whose row names it
};

// In the order a misplaced one is told.
constexpr OptionRule kOptions[] = {
    {OptionId::Home, "--home", Takes::Value, true},
    {OptionId::Json, "--json", Takes::Nothing, false},
    {OptionId::Note, "--note", Takes::Value, false},
    {OptionId::Exec, "--exec", Takes::Rest, false},
};

// Asks for the usage, like --help.
constexpr std::string_view kHelpWord = "help";

[[noreturn]] void usage_error(const std::string& what) { throw DeskError(kUsageError, what + " (vordesk --help shows the usage)"); }

std::size_t request_number(const std::string& text) {
  std::size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0) {
    usage_error("'" + text + "' is not a request number (counted from 1, as list numbers them)");
  }
  return value;
}

// The commands that take `option`: "list and watch".
std::string commands_taking(OptionId option) {
  std::vector<std::string_view> names;
  for (const DeskCommand& command : desk_commands()) {
    if (std::find(command.options.begin(), command.options.end(), option) != command.options.end()) {
      names.push_back(command.name);
    }
  }
  std::string text;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (index > 0) text += index + 1 == names.size() ? " and " : ", ";
    text += names[index];
  }
  return text;
}

void store(CommandLine& line, OptionId option, std::string value) {
  switch (option) {
    case OptionId::Home:
      line.home = std::move(value);
      break;
    case OptionId::Note:
      line.note = std::move(value);
      break;
    case OptionId::Json:
      line.json = true;
      break;
    case OptionId::Exec:
      break;  // takes the rest of the line
  }
}

// Each option given goes with the command; a word that is no command goes
// with none but --home.
void check_options_fit(const CommandLine& line, const std::vector<OptionId>& given) {
  const DeskCommand* command = find_desk_command(line.command);
  for (const OptionRule& rule : kOptions) {
    if (rule.every_command || std::find(given.begin(), given.end(), rule.id) == given.end()) continue;
    bool fits = command != nullptr &&
                std::find(command->options.begin(), command->options.end(), rule.id) != command->options.end();
    if (!fits) usage_error(std::string(rule.name) + " is for " + commands_taking(rule.id));
  }
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<OptionId> given;
  bool options_end = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (!options_end && argument.starts_with("-") && argument.size() > 1) {
      if (argument == "--") {
        options_end = true;
        continue;
      }
      if (argument == "--help" || argument == "-h") {
        line.help = true;
        return line;
      }
      if (argument == "--version") {
        line.version = true;
        return line;
      }
      const OptionRule* rule = nullptr;
      std::optional<std::string> value;
      for (const OptionRule& candidate : kOptions) {
        if (argument == candidate.name) {
          rule = &candidate;
        } else if (candidate.takes == Takes::Value && argument.starts_with(std::string(candidate.name) + "=")) {
          rule = &candidate;
          value = argument.substr(candidate.name.size() + 1);
        }
      }
      if (rule == nullptr) usage_error("unknown option " + argument);
      given.push_back(rule->id);
      if (rule->takes == Takes::Rest) {
        line.exec.assign(arguments.begin() + static_cast<std::ptrdiff_t>(index) + 1, arguments.end());
        if (line.exec.empty()) usage_error(std::string(rule->name) + " needs a command");
        break;
      }
      if (rule->takes == Takes::Value && !value) {
        if (index + 1 >= arguments.size()) usage_error(std::string(rule->name) + " needs a value");
        value = arguments[++index];
      }
      store(line, rule->id, value.value_or(""));
    } else if (line.command.empty()) {
      line.command = argument;
    } else if (const DeskCommand* command = find_desk_command(line.command);
               command != nullptr && command->operands == Operands::RequestNumbers) {
      line.numbers.push_back(request_number(argument));
    } else {
      usage_error("'" + argument + "' is not an argument of " + line.command);
    }
  }
  if (line.command.empty()) usage_error("no command given");
  const DeskCommand* command = find_desk_command(line.command);
  if (command == nullptr && line.command != kHelpWord) usage_error("unknown command '" + line.command + "'");
  check_options_fit(line, given);
  if (command != nullptr && command->operands == Operands::RequestNumbers && line.numbers.empty()) {
    usage_error(std::string(command->name) + " needs the numbers of the requests");
  }
  line.help = line.command == kHelpWord;
  return line;
}

}  // namespace vordesk
