// vorlinde's form end to end, in both languages: the image with its colours,
// the prompts and answers on rows 13 to 15, the result message, the request
// file's exact bytes, the refusals, Ctrl+C in the middle, a request file that
// cannot be written, the final pause; and the same form through pipes.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "terminal/cp437.h"
#include "tests/form_fixture.h"
#include "tests/support/pipe_run.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

struct Language {
  const char* name;
  FormLanguage language;
  std::string file_prompt, description_prompt, mailbox_prompt, placed, not_placed;
};

const Language kEnglish{"English",
                        FormLanguage::English,
                        " File Name: ",
                        " Description: ",
                        " Mailbox-name: ",
                        " Your file-request has been placed in the BBS",
                        " Your file-request isn't placed on the BBS"};
const Language kDutch{"Dutch",
                      FormLanguage::Dutch,
                      " Bestandsnaam: ",
                      " Beschrijving: ",
                      " Mailbox-naam: ",
                      " Je file-request is geplaatst op het BBS",
                      " Je file-request is niet geplaatst op het BBS"};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

const std::regex kAccessErrorReport(
    "Path/File access error in module VORLINDE at address [0-9A-F]{4}:[0-9A-F]{4}");
constexpr int kReportLength = 62;

// The cell shows the image's character in the image's colours (a blank
// shows only its background).
void expect_image_cell(const TerminalHarness& terminal, FormLanguage language, int row, int column) {
  SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
  ImageCell image = form_image_cell(language, row, column);
  ScreenCell shown = terminal.cell(row, column);
  EXPECT_EQ(shown.character, terminal::cp437_glyph(image.character));
  EXPECT_EQ(shown.background, (image.attribute >> 4) & 0x07);
  if (image.character == ' ') return;
  EXPECT_EQ(shown.foreground, image.attribute & 0x0F);
  EXPECT_EQ(shown.blink, (image.attribute & 0x80) != 0);
}

// Row `row` shows `text` from column 1 in light grey on black, and the image
// after it up to column 80.
void expect_written_row(const TerminalHarness& terminal, FormLanguage language, int row, const std::string& text) {
  SCOPED_TRACE("row " + std::to_string(row) + ": " + terminal.row_utf8(row));
  EXPECT_EQ(terminal.row_utf8(row).substr(0, text.size()), text);
  for (int column = 1; column <= static_cast<int>(text.size()); ++column) {
    ScreenCell shown = terminal.cell(row, column);
    ASSERT_EQ(shown.foreground, 7) << "column " << column;
    ASSERT_EQ(shown.background, 0) << "column " << column;
    ASSERT_FALSE(shown.blink) << "column " << column;
  }
  for (int column = static_cast<int>(text.size()) + 1; column <= TerminalHarness::kColumns; column += 7) {
    expect_image_cell(terminal, language, row, column);
  }
  expect_image_cell(terminal, language, row, TerminalHarness::kColumns);
}

// The row holds nothing but the image.
void expect_image_row(const TerminalHarness& terminal, FormLanguage language, int row) {
  SCOPED_TRACE("untouched row " + std::to_string(row));
  for (int column = 1; column <= TerminalHarness::kColumns; column += 3) expect_image_cell(terminal, language, row, column);
}

// Types one answer and waits until the next prompt or message shows.
void answer(TerminalHarness& terminal, const std::string& typed, const std::string& next) {
  ASSERT_TRUE(terminal.send(typed + "\r"));
  ASSERT_TRUE(terminal.wait_for_text(next)) << "waiting for \"" << next << "\"\n" << terminal.screen_text();
}

class Form : public testing::TestWithParam<Language> {
 protected:
  FormHome home;
};

TEST_P(Form, PlacesTheRequestOverItsImage) {
  const Language& l = GetParam();
  TerminalHarness terminal(home.vorlinde(l.language));
  ASSERT_TRUE(wait_for_field(terminal, l.file_prompt, 13)) << terminal.screen_text();

  // The image in its colours: frame, blinking title, shading, the letters
  // beside the fields, the band below and row 25.
  for (auto [row, column] : std::vector<std::pair<int, int>>{
           {1, 1}, {1, 40}, {1, 80}, {2, 1}, {3, 35}, {3, 40}, {3, 46}, {5, 17}, {11, 79}, {12, 80},
           {14, 51}, {16, 77}, {18, 2}, {24, 80}, {25, 1}, {25, 64}}) {
    expect_image_cell(terminal, l.language, row, column);
  }
  // Waiting in the first field (the cursor right after the prompt, visible)
  // in overwrite mode: an underline.
  EXPECT_EQ(terminal.cursor().shape, CursorShape::Underline);

  answer(terminal, "game.zip", l.description_prompt);
  answer(terminal, "fun", l.mailbox_prompt);
  answer(terminal, "john", l.placed);

  expect_written_row(terminal, l.language, 13, l.file_prompt + "game.zip");
  expect_written_row(terminal, l.language, 14, l.description_prompt + "fun");
  expect_written_row(terminal, l.language, 15, l.mailbox_prompt + "john");
  expect_image_row(terminal, l.language, 16);
  expect_written_row(terminal, l.language, 17, l.placed);
  expect_image_row(terminal, l.language, 18);
  EXPECT_FALSE(terminal.cursor().visible);  // nothing is being typed in the pause

  // The pause ends by itself.
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "john - game.zip -> fun\r\n");
}

struct Refusal {
  const char* what;
  std::vector<std::string> answers;  // Enter after each
  int message_row;
};

TEST_P(Form, ARefusedRequestWritesNothing) {
  const Language& l = GetParam();
  const Refusal refusals[] = {
      {"empty file name", {""}, 15},
      {"empty mailbox name", {"game.zip", "fun", ""}, 17},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    TerminalHarness terminal(home.vorlinde(l.language));
    ASSERT_TRUE(wait_for_field(terminal, l.file_prompt, 13)) << terminal.screen_text();
    const std::string* next[] = {&l.description_prompt, &l.mailbox_prompt, &l.not_placed};
    for (std::size_t i = 0; i < refusal.answers.size(); ++i) {
      bool last = i + 1 == refusal.answers.size();
      answer(terminal, refusal.answers[i], last ? l.not_placed : *next[i]);
    }
    expect_written_row(terminal, l.language, refusal.message_row, l.not_placed);
    expect_image_row(terminal, l.language, refusal.message_row - 1);
    if (refusal.message_row == 15) expect_image_row(terminal, l.language, 14);  // no further prompt came
    ASSERT_TRUE(terminal.send("x"));  // no need to wait out the pause
    EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
    EXPECT_EQ(home.request_bytes(), std::nullopt);
  }
}

TEST_P(Form, CtrlCInTheMiddleBreaksOffAndAppendsNothing) {
  const Language& l = GetParam();
  TerminalHarness terminal(home.vorlinde(l.language));
  ASSERT_TRUE(wait_for_field(terminal, l.file_prompt, 13)) << terminal.screen_text();
  answer(terminal, "game.zip", l.description_prompt);
  ASSERT_TRUE(terminal.send("fun"));
  ASSERT_TRUE(terminal.wait_for_text(l.description_prompt + "fun"));
  ASSERT_TRUE(terminal.send(keys::kCtrlC));
  ASSERT_TRUE(terminal.wait_for_text("Hit any key to return to system")) << terminal.screen_text();

  EXPECT_EQ(row_start(terminal, 14), l.description_prompt + "fun*Break*");
  EXPECT_EQ(row_start(terminal, 15), "Hit any key to return to system");
  EXPECT_FALSE(terminal.wait_for_exit(300ms)) << "ended without a key";
  EXPECT_EQ(answer_closing_prompt(terminal), exited_with(0));
  EXPECT_EQ(home.request_bytes(), std::nullopt);
}

TEST_P(Form, ARequestFileThatCannotBeWrittenShowsTheReportAlone) {
  const Language& l = GetParam();
  // A directory in its place: refused as access denied (EISDIR), also to root.
  std::filesystem::create_directory(home.request_file());
  TerminalHarness terminal(home.vorlinde(l.language));
  ASSERT_TRUE(wait_for_field(terminal, l.file_prompt, 13)) << terminal.screen_text();
  answer(terminal, "game.zip", l.description_prompt);
  answer(terminal, "fun", l.mailbox_prompt);
  answer(terminal, "john", "Hit any key to return to system");

  // No success message: the report after its own line end, the prompt after its own.
  EXPECT_EQ(terminal.screen_text().find(l.placed), std::string::npos) << terminal.screen_text();
  expect_image_row(terminal, l.language, 16);
  EXPECT_TRUE(std::regex_match(row_start(terminal, 17, kReportLength), kAccessErrorReport)) << terminal.screen_text();
  expect_image_cell(terminal, l.language, 17, kReportLength + 1);
  expect_image_row(terminal, l.language, 18);
  EXPECT_EQ(row_start(terminal, 19, 31), "Hit any key to return to system");
  EXPECT_EQ(answer_closing_prompt(terminal), exited_with(0));
  EXPECT_TRUE(std::filesystem::is_directory(home.request_file()));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Form, testing::Values(kDutch, kEnglish),
                         [](const testing::TestParamInfo<Language>& info) { return info.param.name; });

// A key during the final pause ends the program at once rather than a
// second after the message. Told apart by time alone, so a slow moment of
// the machine gets two more tries before it counts as a failure.
TEST(FormPause, AKeyEndsTheFinalPauseAtOnce) {
  constexpr auto kPrompt = 500ms;  // well short of the pause's 989 ms
  std::chrono::milliseconds fastest = 10s;
  for (int attempt = 0; attempt < 3 && fastest >= kPrompt; ++attempt) {
    FormHome home;
    TerminalHarness terminal(home.vorlinde(FormLanguage::English));
    ASSERT_TRUE(wait_for_field(terminal, kEnglish.file_prompt, 13)) << terminal.screen_text();
    answer(terminal, "", kEnglish.not_placed);
    auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(terminal.send("x"));
    ASSERT_EQ(terminal.wait_for_exit(), exited_with(0));
    fastest = std::min(fastest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - sent));
  }
  EXPECT_LT(fastest, kPrompt);
}

// SIGINT stands for Ctrl+Break, which only cuts the pause short: no break.
TEST(FormPause, SigintDuringThePauseEndsItWithoutABreak) {
  FormHome home;
  TerminalHarness terminal(home.vorlinde(FormLanguage::English));
  ASSERT_TRUE(wait_for_field(terminal, kEnglish.file_prompt, 13)) << terminal.screen_text();
  answer(terminal, "game.zip", kEnglish.description_prompt);
  answer(terminal, "fun", kEnglish.mailbox_prompt);
  answer(terminal, "john", kEnglish.placed);
  terminal.send_signal(SIGINT);
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_EQ(terminal.screen_text().find("*Break*"), std::string::npos) << terminal.screen_text();
  EXPECT_EQ(terminal.screen_text().find("Hit any key"), std::string::npos) << terminal.screen_text();
  EXPECT_EQ(home.request_bytes(), "john - game.zip -> fun\r\n");
}

// Standard input from a file, the screen on the terminal: the form is drawn,
// the answers come from the file, and no ending waits for a key, since the
// console is not interactive.
TEST(FormWithInputFromAFile, DrawsTheFormAndNeverWaitsForAKey) {
  {
    FormHome home;
    host::testing::write_file(home / "answers", "game.zip\rfun\rjohn\r");
    TerminalOptions options;
    options.input_file = home / "answers";
    TerminalHarness terminal(home.vorlinde(FormLanguage::English), options);
    ASSERT_EQ(terminal.wait_for_exit(), exited_with(0)) << terminal.screen_text();
    expect_image_cell(terminal, FormLanguage::English, 3, 40);
    EXPECT_EQ(row_start(terminal, 15), kEnglish.mailbox_prompt + "john");
    EXPECT_EQ(row_start(terminal, 17), kEnglish.placed);
    EXPECT_EQ(home.request_bytes(), "john - game.zip -> fun\r\n");
  }
  {
    FormHome home;
    host::testing::write_file(home / "answers", "game.zip\r");
    TerminalOptions options;
    options.input_file = home / "answers";
    TerminalHarness terminal(home.vorlinde(FormLanguage::English), options);
    ASSERT_EQ(terminal.wait_for_exit(), exited_with(0)) << terminal.screen_text();
    // The report begins with its line end, below the unanswered prompt.
    EXPECT_EQ(row_start(terminal, 14), trim_right(kEnglish.description_prompt));
    EXPECT_TRUE(std::regex_match(row_start(terminal, 15, kReportLength),
                                 std::regex("Input past end of file in module VORLINDE at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << terminal.screen_text();
    EXPECT_EQ(terminal.screen_text().find("Hit any key"), std::string::npos) << terminal.screen_text();
    EXPECT_EQ(home.request_bytes(), std::nullopt);
  }
}

// ---- plain mode: standard input and output are pipes

struct PipeCase {
  const char* what;
  Language language;
  std::string input;
  std::string output;               // exactly; for a report, the part before its location
  std::optional<std::string> request;
};

TEST(FormThroughPipes, PromptsAnswersAndMessagesAsPlainLines) {
  const std::string english_answers = " File Name: game.zip\r\n Description: fun\r\n Mailbox-name: john\r\n";
  const PipeCase cases[] = {
      {"placed", kEnglish, "game.zip\rfun\rjohn\r",
       english_answers + "\r\n Your file-request has been placed in the BBS\r\n", "john - game.zip -> fun\r\n"},
      {"line feeds after the returns are skipped", kEnglish, "game.zip\r\nfun\r\njohn\r\n",
       english_answers + "\r\n Your file-request has been placed in the BBS\r\n", "john - game.zip -> fun\r\n"},
      {"placed, Dutch", kDutch, "game.zip\rfun\rjohn\r",
       " Bestandsnaam: game.zip\r\n Beschrijving: fun\r\n Mailbox-naam: john\r\n\r\n"
       " Je file-request is geplaatst op het BBS\r\n",
       "john - game.zip -> fun\r\n"},
      {"Ctrl-Z from the input stays out of the request file", kEnglish, "game\x1a.zip\rfun\rjohn\x1a\r",
       " File Name: game\x1a.zip\r\n Description: fun\r\n Mailbox-name: john\x1a\r\n"
       "\r\n Your file-request has been placed in the BBS\r\n",
       "john - game.zip -> fun\r\n"},
      {"empty file name", kEnglish, "\r", " File Name: \r\n\r\n Your file-request isn't placed on the BBS\r\n",
       std::nullopt},
      {"input ends before the mailbox name", kEnglish, "game.zip\rfun\r",
       " File Name: game.zip\r\n Description: fun\r\n Mailbox-name: \r\nInput past end of file in module VORLINDE",
       std::nullopt},
      {"input ends inside the file name", kEnglish, "game",
       " File Name: \r\nInput past end of file in module VORLINDE", std::nullopt},
  };
  const std::regex location(" at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.what);
    FormHome home;
    PipeOptions options;
    options.input_bytes = c.input;
    PipeResult result = run_with_pipes(home.vorlinde(c.language.language), options);
    EXPECT_EQ(result.status, exited_with(0));
    if (c.output.ends_with("VORLINDE")) {
      ASSERT_TRUE(result.output.starts_with(c.output)) << result.output;
      EXPECT_TRUE(std::regex_match(result.output.substr(c.output.size()), location)) << result.output;
    } else {
      EXPECT_EQ(result.output, c.output);
    }
    EXPECT_EQ(result.error_output, "");
    EXPECT_EQ(home.request_bytes(), c.request);
  }
}

}  // namespace
}  // namespace e2e
