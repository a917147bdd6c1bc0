// vordesk's command line read against its command table: which option goes
// with which command, the forms of a value, --exec taking the rest, and the
// usage drawn from the table.
#include "tools/vordesk/command_line.h"

#include <gtest/gtest.h>

#include "tools/vordesk/command_table.h"
#include "tools/vordesk/desk_error.h"

namespace vordesk {
namespace {

// The error's sentence, "" when the line is accepted.
std::string error_of(const std::vector<std::string>& arguments) {
  try {
    parse_command_line(arguments);
  } catch (const DeskError& error) {
    EXPECT_EQ(error.status(), kUsageError);
    return error.what();
  }
  return "";
}

TEST(DeskCommandLine, EachOptionGoesWithTheCommandsThatTakeIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // before " (vordesk --help shows the usage)"; "" accepted
  };
  const Case cases[] = {
      {{"list", "--json"}, ""},
      {{"watch", "--json", "--exec", "true"}, ""},
      {{"done", "1", "--note", "x"}, ""},
      {{"--home", "/h", "check"}, ""},  // --home with every command
      {{"count", "--json"}, "--json is for list and watch"},
      {{"list", "--note", "x"}, "--note is for done"},
      {{"done", "1", "--exec", "true"}, "--exec is for watch"},
      {{"count", "--json", "--note", "x"}, "--json is for list and watch"},  // the first in the options' order
      {{"help", "--note=x"}, "--note is for done"},
      {{"list", "--json=1"}, "unknown option --json=1"},  // a flag takes no value
      {{"list", "x"}, "'x' is not an argument of list"},
      {{"done", "--note"}, "--note needs a value"},
      {{"watch", "--exec"}, "--exec needs a command"},
      {{"erase", "x"}, "'x' is not an argument of erase"},  // told as it is read, before the command is judged
  };
  for (const Case& row : cases) {
    std::string expected = row.error.empty() ? "" : row.error + " (vordesk --help shows the usage)";
    EXPECT_EQ(error_of(row.arguments), expected) << row.arguments.front() << " " << row.arguments.back();
  }
}

TEST(DeskCommandLine, ValuesInEitherFormAndExecTakesTheRest) {
  CommandLine line = parse_command_line({"--home=/a", "done", "--note", "--json", "3", "--", "4"});
  EXPECT_EQ(line.home, "/a");
  EXPECT_EQ(line.note, "--json");  // a value is the next word, whatever it looks like
  EXPECT_FALSE(line.json);
  EXPECT_EQ(line.numbers, (std::vector<std::size_t>{3, 4}));
  EXPECT_EQ(error_of({"done", "--", "-1"}), "'-1' is not a request number (counted from 1, as list numbers them) "
                                            "(vordesk --help shows the usage)");  // after --, an operand

  CommandLine watch = parse_command_line({"watch", "--exec", "mail", "--json", "--note", "x"});
  EXPECT_EQ(watch.exec, (std::vector<std::string>{"mail", "--json", "--note", "x"}));
  EXPECT_FALSE(watch.json);
  EXPECT_FALSE(watch.note);

  EXPECT_TRUE(parse_command_line({"help"}).help);
  EXPECT_TRUE(parse_command_line({"erase", "--help"}).help);  // asked for before the command is judged
}

TEST(DeskCommandLine, TheUsageHasALineForEachCommandOfTheTable) {
  std::string usage = usage_text();
  for (const DeskCommand& command : desk_commands()) {
    std::string line = "vordesk [--home DIR] " + std::string(command.name);
    if (!command.usage.empty()) line += " " + std::string(command.usage);
    EXPECT_NE(usage.find(line + "\n"), std::string::npos) << usage;
  }
  EXPECT_TRUE(usage.starts_with("usage: vordesk [--home DIR] list [--json]\n       vordesk [--home DIR] count\n"));
  EXPECT_TRUE(usage.ends_with("       vordesk --version\nThe BBS home directory is the value of RA, as the doors "
                              "take it, unless --home gives it.\nSee vordesk(1).\n"));
}

}  // namespace
}  // namespace vordesk
