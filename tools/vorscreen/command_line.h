// vorscreen's command line: a command, its options (GNU style: -o FILE,
// -oFILE, --output FILE, --output=FILE, clusters such as -fo, and "--" to end
// the options) and its file operands.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorscreen {

struct Invocation {
  std::string command;                          // empty with --help or --version alone
  std::vector<std::string> operands;
  std::map<std::string, std::string> options;   // by long name; "" for a flag

  bool has(const std::string& option) const { return options.count(option) != 0; }
  std::optional<std::string> value(const std::string& option) const;
};

// Throws UsageError for what the command line gets wrong.
Invocation parse_command_line(const std::vector<std::string>& arguments);

}  // namespace vorscreen
