// Bright foregrounds as the terminal's entry has them, end to end: a
// terminal of 16 colours gets SGR 90-97 and no bold, one of 8 colours bold
// with SGR 30-37 (the form's white-on-blue frame is bright white).
#include <gtest/gtest.h>

#include <string>

#include "tests/form_fixture.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

TEST(BrightForeground, IsWhatTheTerminalsColourCountAllows) {
  struct Case {
    const char* term;
    int foreground;       // as the terminal shows the frame's bright white
    bool bold;
    const char* sequence;  // a parameter of the SGR that sets it
  };
  const Case cases[] = {
      {"xterm-16color", 15, false, "97"},
      {"xterm", 7, true, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    FormHome home;
    ProgramRun run = home.vorlinde(FormLanguage::English);
    set_variable(run.environment, "TERM", c.term);
    TerminalHarness terminal(run);
    ASSERT_TRUE(wait_for_field(terminal, " File Name: ", 13)) << terminal.screen_text();
    ScreenCell corner = terminal.cell(1, 1);
    EXPECT_EQ(corner.foreground, c.foreground);
    EXPECT_EQ(corner.bold, c.bold);
    EXPECT_EQ(corner.background, 1);
    const std::string& output = terminal.output();
    bool bright_sgr = false;
    for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 2)) {
      std::size_t end = output.find_first_not_of("0123456789;", at + 2);
      if (end == std::string::npos || output[end] != 'm') continue;
      std::string parameters = ";" + output.substr(at + 2, end - at - 2) + ";";
      bright_sgr = bright_sgr || parameters.find(std::string(";") + c.sequence + ";") != std::string::npos;
      for (int sixteen = 90; sixteen <= 97 && std::string(c.sequence) == "1"; ++sixteen) {
        EXPECT_EQ(parameters.find(";" + std::to_string(sixteen) + ";"), std::string::npos) << parameters;
      }
    }
    EXPECT_TRUE(bright_sgr);
  }
}

}  // namespace
}  // namespace e2e
