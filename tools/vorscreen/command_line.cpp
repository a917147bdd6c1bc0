// Parsing the command line against a table of the options and the command
// table, whose rows name the options each command takes.
#include "tools/vorscreen/command_line.h"

#include <algorithm>
#include <string_view>

#include "tools/vorscreen/command_table.h"
#include "tools/vorscreen/tool_error.h"

namespace vorscreen {

namespace {

struct OptionRule {
  std::string_view long_name;
  char short_name;  // 0: none
  bool takes_value;
  bool every_command;  // else only the commands whose row in the command table names it
};

const std::vector<OptionRule>& option_table() {
  static const std::vector<OptionRule> table = {
      {"output", 'o', true, false}, {"force", 'f', false, false}, {"ice", 0, false, false},
      {"cut", 0, false, false},     {"ansi", 0, false, false},    {"utf8", 0, false, false},
      {"cp437", 0, false, false},   {"help", 'h', false, true},   {"version", 0, false, true},
  };
  return table;
}

const OptionRule* find_long(std::string_view name) {
  for (const OptionRule& rule : option_table()) {
    if (rule.long_name == name) return &rule;
  }
  return nullptr;
}

const OptionRule* find_short(char name) {
  for (const OptionRule& rule : option_table()) {
    if (rule.short_name != 0 && rule.short_name == name) return &rule;
  }
  return nullptr;
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  Invocation parse() {
    bool options_ended = false;
    for (index_ = 0; index_ < arguments_.size(); ++index_) {
      const std::string& argument = arguments_[index_];
      if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
        take_word(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument.rfind("--", 0) == 0) {
        take_long(argument.substr(2));
      } else {
        take_shorts(argument);
      }
    }
    check_options_fit();
    return invocation_;
  }

 private:
  void take_word(const std::string& word) {
    if (invocation_.command.empty() && !command_seen_) {
      if (word == "help") {
        invocation_.options["help"] = "";
      } else if (find_command(word) == nullptr) {
        std::string list;
        for (const Command& command : command_table()) list += (list.empty() ? "" : ", ") + std::string(command.name);
        throw UsageError("'" + word + "' is not a command; the commands are " + list);
      } else {
        invocation_.command = word;
      }
      command_seen_ = true;
      return;
    }
    invocation_.operands.push_back(word);
  }

  void take_long(const std::string& text) {
    std::size_t equals = text.find('=');
    std::string name = text.substr(0, equals);
    const OptionRule* rule = find_long(name);
    if (rule == nullptr) throw UsageError("unknown option '--" + name + "'");
    if (rule->takes_value) {
      if (equals != std::string::npos) {
        record(*rule, text.substr(equals + 1));
      } else {
        record(*rule, next_value("--" + name));
      }
    } else {
      if (equals != std::string::npos) throw UsageError("option '--" + name + "' takes no value");
      record(*rule, "");
    }
  }

  void take_shorts(const std::string& argument) {
    for (std::size_t i = 1; i < argument.size(); ++i) {
      const OptionRule* rule = find_short(argument[i]);
      if (rule == nullptr) throw UsageError("unknown option '-" + std::string(1, argument[i]) + "'");
      if (!rule->takes_value) {
        record(*rule, "");
        continue;
      }
      std::string rest = argument.substr(i + 1);
      record(*rule, rest.empty() ? next_value("-" + std::string(1, argument[i])) : rest);
      return;
    }
  }

  std::string next_value(const std::string& option) {
    if (index_ + 1 >= arguments_.size()) throw UsageError("option '" + option + "' needs a file name after it");
    return arguments_[++index_];
  }

  void record(const OptionRule& rule, const std::string& value) {
    invocation_.options[std::string(rule.long_name)] = value;
    given_.push_back(&rule);
  }

  // Options are checked against the command once it is known, wherever they stood.
  void check_options_fit() const {
    if (invocation_.has("help") || invocation_.has("version")) return;
    const Command* command = find_command(invocation_.command);
    for (const OptionRule* rule : given_) {
      if (rule->every_command) continue;
      if (command == nullptr ||
          std::find(command->options.begin(), command->options.end(), rule->long_name) == command->options.end()) {
        std::string where = invocation_.command.empty() ? "without a command" : "with '" + invocation_.command + "'";
        throw UsageError("option '--" + std::string(rule->long_name) + "' does not go " + where);
      }
    }
  }

  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  bool command_seen_ = false;
  Invocation invocation_;
  std::vector<const OptionRule*> given_;
};

}  // namespace

std::optional<std::string> Invocation::value(const std::string& option) const {
  auto found = options.find(option);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

Invocation parse_command_line(const std::vector<std::string>& arguments) { return Parser(arguments).parse(); }

}  // namespace vorscreen
