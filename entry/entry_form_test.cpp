// The whole of vorlinde in-process on the fake host: the form over its image
// in both languages, where prompts and messages land, the request file it
// leaves, the refusals, Ctrl-Z in a field, the final pause and the failures.
#include "entry/entry_form.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bbs/test_support.h"
#include "console/keyboard.h"
#include "console/termination.h"
#include "console/test_support.h"
#include "tests/doubles/fake_host.h"
#include "tests/doubles/test_directory.h"
#include "tests/support/screen_image_file.h"

namespace entry {
namespace {

using console::testing::RunResult;
using host::testing::read_file;
using host::testing::TestDirectory;
using host::testing::write_file;
using namespace std::chrono_literals;

constexpr std::uint8_t kPromptAttribute = 7;

// The test's two form images: every cell one character in one attribute,
// so that what the form wrote over them stands out.
struct FormImage {
  const char* file_name;
  std::uint8_t character;
  std::uint8_t attribute;
};
constexpr FormImage kEnglishImage{"EntrFrUK.bsv", '#', 0x1E};
constexpr FormImage kDutchImage{"EntrFrNL.bsv", '%', 0x2F};

std::string image_bytes(const FormImage& image) {
  return e2e::whole_screen_image(e2e::ImageCell{image.character, image.attribute});
}

struct Language {
  const char* number;
  FormImage image;
  std::string file_prompt, description_prompt, mailbox_prompt, placed, not_placed;
  std::string idle, time_used_up;
};

const Language kEnglish{"2",
                        kEnglishImage,
                        " File Name: ",
                        " Description: ",
                        " Mailbox-name: ",
                        " Your file-request has been placed in the BBS",
                        " Your file-request isn't placed on the BBS",
                        " No key pressed for too long: the door closes",
                        " Your time on the BBS is used up: the door closes"};
const Language kDutch{"1",
                      kDutchImage,
                      " Bestandsnaam: ",
                      " Beschrijving: ",
                      " Mailbox-naam: ",
                      " Je file-request is geplaatst op het BBS",
                      " Je file-request is niet geplaatst op het BBS",
                      " Te lang geen toets ingedrukt: de door sluit af",
                      " Je tijd op het BBS is op: de door sluit af"};

void PrintTo(const Language& language, std::ostream* out) { *out << "language " << language.number; }

// A BBS home with the configuration file and both images.
class EntryForm : public ::testing::Test {
 protected:
  EntryForm() {
    std::filesystem::create_directory(home / "screens");
    write_file(home / "GaLmOr.cfg", ";VORLINDE\r\n" + (home / "screens") + "\r\n");
    for (const FormImage& image : {kEnglishImage, kDutchImage}) {
      write_file(home / "screens" + "/" + image.file_name, image_bytes(image));
    }
  }

  RunResult run(const Language& language, std::vector<std::string> more_environment = {}) {
    std::vector<std::string> environment = {"RA=" + home.path()};
    environment.insert(environment.end(), more_environment.begin(), more_environment.end());
    return bbs::testing::run_door(host, run_vorlinde, {language.number}, environment);
  }
  std::string request_file() const { return home / "FILEREQ.BBS"; }
  std::optional<std::string> request_bytes() const {
    if (!std::filesystem::exists(request_file())) return std::nullopt;
    return read_file(request_file());
  }

  TestDirectory home;
  host::FakeHost host;
};

// Row `row` holds `text` from column 1 in the prompt colour and the image
// in every cell after it.
void expect_row(const console::TextScreen& screen, int row, const std::string& text, const FormImage& image) {
  SCOPED_TRACE("row " + std::to_string(row));
  for (int column = 1; column <= console::kScreenColumns; ++column) {
    bool written = static_cast<std::size_t>(column) <= text.size();
    auto character = written ? static_cast<std::uint8_t>(text[column - 1]) : image.character;
    std::uint8_t attribute = written ? kPromptAttribute : image.attribute;
    ASSERT_EQ(screen.character_at(row, column), character) << "column " << column << ": "
                                                           << console::testing::row_text(screen, row);
    ASSERT_EQ(screen.attribute_at(row, column), attribute) << "column " << column;
  }
}

struct FormCase {
  const char* what;
  std::string typed;
  std::vector<std::pair<int, std::string>> rows;  // row and its text; "" for a row of the image alone
  std::optional<std::string> request;             // the request file after the run; none: not created
};

// The cases for one language: its prompts and messages filled in.
std::vector<FormCase> form_cases(const Language& l) {
  return {
      {"placed", "game.zip\rfun\rjohn\r",
       {{12, ""}, {13, l.file_prompt + "game.zip"}, {14, l.description_prompt + "fun"},
        {15, l.mailbox_prompt + "john"}, {16, ""}, {17, l.placed}, {18, ""}},
       "john - game.zip -> fun\r\n"},
      {"empty description", "game.zip\r\rjohn\r",
       {{14, l.description_prompt}, {17, l.placed}},
       "john - game.zip -> \r\n"},
      {"a file name of blanks is not empty", "   \r\rjohn\r",
       {{13, l.file_prompt + "   "}, {17, l.placed}},
       "john -     -> \r\n"},
      {"empty file name: refused at once", "\r",
       {{13, l.file_prompt}, {14, ""}, {15, l.not_placed}, {16, ""}, {17, ""}},
       std::nullopt},
      {"empty mailbox name: refused", "game.zip\rfun\r\r",
       {{15, l.mailbox_prompt}, {16, ""}, {17, l.not_placed}},
       std::nullopt},
      {"Ctrl-Z is taken out of every field", "ga\x1ame.zip\r\x1a\rjo\x1a\x1ahn\r",
       {{17, l.placed}},
       "john - game.zip -> \r\n"},
      {"a file name of Ctrl-Z alone is empty", "\x1a\r",
       {{15, l.not_placed}},
       std::nullopt},
      {"a mailbox name of Ctrl-Z alone is empty", "game.zip\rfun\r\x1a\x1a\r",
       {{17, l.not_placed}},
       std::nullopt},
  };
}

class EntryFormInBothLanguages : public EntryForm, public ::testing::WithParamInterface<Language> {};

TEST_P(EntryFormInBothLanguages, PromptsMessagesAndTheRequestFile) {
  const Language& language = GetParam();
  for (const FormCase& c : form_cases(language)) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(request_file());
    host = host::FakeHost();
    host.type_text(c.typed);
    RunResult result = run(language);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.ending.kind, console::ProgramEnding::Kind::Normal);
    for (const auto& [row, text] : c.rows) expect_row(result.screen, row, text, language.image);
    EXPECT_EQ(request_bytes(), c.request);
    // The last key came at once; then one second of 18 ticks, no key to end it.
    EXPECT_EQ(host.now().time_since_epoch(), console::tick_time(18));
  }
}

// Left at the description: no key for the idle minute, or the one minute
// left that a DORINFO1.DEF tells. The message follows the field's row.
TEST_P(EntryFormInBothLanguages, IdleOrTimeUsedUpEndsTheFormWithNothingPlaced) {
  const Language& language = GetParam();
  write_file(home / "DORINFO1.DEF", "BBS\r\nSy\r\nSop\r\nCOM1\r\n\r\n0\r\nCarla\r\nSmit\r\nLeiden\r\n1\r\n5\r\n1\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    console::ProgramEnding::Kind ending;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"idle", {"VOR_IDLE_MINUTES=1"}, console::ProgramEnding::Kind::Idle, language.idle},
      {"time used up", {"VOR_IDLE_MINUTES=5", "VOR_DROPFILE=" + home / "DORINFO1.DEF"},
       console::ProgramEnding::Kind::TimeUsedUp, language.time_used_up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host = host::FakeHost();
    host.type_text("game.zip\r", 10s);
    RunResult result = run(language, c.environment);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.ending.kind, c.ending);
    EXPECT_EQ(host.now().time_since_epoch(), c.ending == console::ProgramEnding::Kind::Idle ? 70s : 60s);
    EXPECT_EQ(host.row_text(15).substr(0, c.message.size()), c.message);
    EXPECT_EQ(request_bytes(), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EntryFormInBothLanguages, ::testing::Values(kEnglish, kDutch),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return info.param.number == std::string("1") ? "Dutch" : "English";
                         });

TEST_F(EntryForm, ARefusalLeavesAnExistingRequestFileAsItWas) {
  const std::string before = "ann - a.zip -> \r\n\x1a";
  write_file(request_file(), before);
  for (const char* typed : {"\r", "game.zip\rfun\r\r"}) {
    host = host::FakeHost();
    host.type_text(typed);
    run(kEnglish);
    EXPECT_EQ(request_bytes(), before) << typed;
  }
}

TEST_F(EntryForm, AKeyEndsTheFinalPauseAtOnce) {
  for (const char* typed : {"game.zip\rfun\rjohn\r", "\r"}) {
    host = host::FakeHost();
    host.type_text(typed);
    host.type_key(terminal::KeyEvent{'x', 45}, 300ms);
    RunResult result = run(kEnglish);
    EXPECT_EQ(result.ending.kind, console::ProgramEnding::Kind::Normal) << typed;
    EXPECT_EQ(host.now().time_since_epoch(), 300ms) << typed;
  }
}

TEST_F(EntryForm, AFailedAppendShowsTheReportAlone) {
  std::filesystem::create_directory(request_file());  // cannot be opened for appending, also by root
  host.type_text("game.zip\rfun\rjohn\r");
  RunResult result = run(kEnglish);

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.ending.kind, console::ProgramEnding::Kind::Error);
  EXPECT_EQ(result.ending.error_number, 75);
  // The final frame: no success message; the report's own line end, the report.
  for (int row = 16; row <= console::kScreenRows; ++row) {
    EXPECT_EQ(host.row_text(row).find(kEnglish.placed), std::string::npos) << "row " << row;
  }
  EXPECT_EQ(host.row_text(16), std::string(80, kEnglishImage.character));
  EXPECT_TRUE(host.row_text(17).starts_with("Path/File access error in module TESTPROG at address "))
      << host.row_text(17);
  EXPECT_TRUE(std::filesystem::is_directory(request_file()));
  // What the report does not say, kept for the run's record.
  ASSERT_TRUE(result.record.file_failure.has_value());
  EXPECT_EQ(result.record.file_failure->operation, "open");
  EXPECT_EQ(result.record.file_failure->path, request_file());
  EXPECT_EQ(result.record.file_failure->host_error, EISDIR);
  EXPECT_TRUE(result.record.error_report.starts_with("\r\nPath/File access error in module TESTPROG at address "));
  EXPECT_EQ(result.record.program_result, "");
}

// What the form tells the run's record, and what the console adds.
TEST_F(EntryForm, TheRunsRecordSaysWhatTheFormDid) {
  struct RecordCase {
    const char* typed;
    bool input_ends;
    std::string program_result;
    bool input_ended;
  };
  const RecordCase cases[] = {
      {"game.zip\rfun\rjohn\r", false, "outcome=placed file=\"game.zip\" line=22", false},
      {"game.zip\rfun\r\r", false, "outcome=not-placed", false},
      {"game.zip\rfun\r\r", true, "outcome=not-placed", false},  // the input ran out in the pause, not in a field
      {"game.zip\rfu", true, "", true},  // the line dropped in a field
  };
  for (const RecordCase& c : cases) {
    host = host::FakeHost();
    host.type_text(c.typed);
    if (c.input_ends) host.end_input();
    RunResult result = run(kEnglish);
    EXPECT_EQ(result.record.program_result, c.program_result) << c.typed;
    EXPECT_EQ(result.record.input_ended, c.input_ended) << c.typed;
    EXPECT_FALSE(result.record.file_failure.has_value()) << c.typed;
  }
}

TEST_F(EntryForm, AMissingImageEndsTheRunBeforeAnyPrompt) {
  std::filesystem::remove(home / "screens/EntrFrUK.bsv");
  host.type_text("game.zip\rfun\rjohn\r");
  RunResult result = run(kEnglish);

  EXPECT_EQ(result.ending.kind, console::ProgramEnding::Kind::Error);
  EXPECT_EQ(result.ending.error_number, 53);
  for (int row = 1; row <= console::kScreenRows; ++row) {
    EXPECT_EQ(console::testing::row_text(result.screen, row), std::string(80, ' ')) << "row " << row;
  }
  EXPECT_EQ(request_bytes(), std::nullopt);
}

// ---- the caller's name from the BBS's drop file

// A DOOR32.SYS of a telnet caller with these names (lines 6 and 7).
std::string door32_sys(const std::string& real_name, const std::string& alias) {
  return "2\r\n7\r\n38400\r\nTest BBS\r\n42\r\n" + real_name + "\r\n" + alias + "\r\n50\r\n60\r\n1\r\n3\r\n";
}

// A DOOR.SYS (LF line ends) with this name on line 10 and no alias (36).
std::string door_sys(const std::string& name) {
  std::string bytes = "COM1:\n";
  for (int line = 2; line <= 52; ++line) {
    bytes += line == 10 ? name : line == 20 ? "NG" : line == 36 ? "" : "0";
    bytes += "\n";
  }
  return bytes;
}

struct DropFileCase {
  const char* what;
  std::string drop_file;
  std::string typed;
  std::string mailbox_row;         // row 15 after the run
  std::optional<std::string> request;
};

TEST_F(EntryForm, TheDropFilesCallerIsTheMailboxNameShownNotTyped) {
  const std::string drop_file = home / "door32.sys";
  const std::vector<DropFileCase> cases = {
      {"the alias", door32_sys("Anna de Vries", "annadv"), "game.zip\rfun\r", " Mailbox-name: annadv",
       "annadv - game.zip -> fun\r\n"},
      {"no alias: the real name, blanks around it cut", door32_sys("  Anna de Vries ", ""), "game.zip\r\r",
       " Mailbox-name: Anna de Vries", "Anna de Vries - game.zip -> \r\n"},
      {"DOOR.SYS, CP437 bytes", door_sys("Ren\x82 \x9a"), "a.zip\rb\r", " Mailbox-name: Ren\x82 \x9a",
       "Ren\x82 \x9a - a.zip -> b\r\n"},
      {"the file names nobody: the field asks", door32_sys("", " "), "game.zip\rfun\rjohn\r",
       " Mailbox-name: john", "john - game.zip -> fun\r\n"},
      {"an empty file name still refuses at once", door32_sys("Anna", "annadv"), "\r",
       " Your file-request isn't placed on the BBS", std::nullopt},
  };
  for (const DropFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(request_file());
    write_file(drop_file, c.drop_file);
    host = host::FakeHost();
    host.type_text(c.typed);
    RunResult result = run(kEnglish, {"VOR_DROPFILE=" + drop_file});

    EXPECT_EQ(result.ending.kind, console::ProgramEnding::Kind::Normal);
    expect_row(result.screen, 15, c.mailbox_row, kEnglishImage);
    EXPECT_EQ(request_bytes(), c.request);
    // Every typed key was taken by the fields; none is left for the pause.
    EXPECT_EQ(host.now().time_since_epoch(), console::tick_time(18));
  }
}

TEST_F(EntryForm, TheDutchFormShowsTheNameAfterItsOwnPrompt) {
  write_file(home / "door.sys", door_sys("Bert Jansen"));
  host.type_text("spel.zip\rleuk\r");
  RunResult result = run(kDutch, {"VOR_DROPFILE=" + home / "door.sys"});
  expect_row(result.screen, 15, kDutch.mailbox_prompt + "Bert Jansen", kDutchImage);
  expect_row(result.screen, 17, kDutch.placed, kDutchImage);
  EXPECT_EQ(request_bytes(), "Bert Jansen - spel.zip -> leuk\r\n");
}

struct BadDropFile {
  const char* what;
  std::optional<std::string> bytes;  // none: no such file
  const Language* language;
  std::string message;
};

TEST_F(EntryForm, ADropFileThatWillNotDoEndsTheRunBeforeTheForm) {
  const std::string drop_file = home / "door32.sys";
  const std::string unreadable_en = "The drop file of VOR_DROPFILE can't be read!!";
  const std::string error_en = "There has been an error found in the drop file!!";
  const std::vector<BadDropFile> cases = {
      {"missing", std::nullopt, &kEnglish, unreadable_en},
      {"missing, Dutch", std::nullopt, &kDutch, "Het dropbestand uit VOR_DROPFILE kan niet gelezen worden!!"},
      {"a short file", "2\r\n7\r\n38400\r\n", &kEnglish, error_en},
      {"a bad number", door32_sys("Anna", "annadv").replace(0, 1, "x"), &kEnglish, error_en},
      {"a bad file, Dutch", "hello\n", &kDutch, "Er is een error gevonden in het dropbestand!!"},
      // Names that no one could have typed into the field.
      {"an escape sequence in the name", door32_sys("Anna", "\x1b[2J\x1b]0;x\x07"), &kEnglish, error_en},
      {"Ctrl-A in the name", door32_sys("Anna", "an\x01na"), &kEnglish, error_en},
      {"a byte the field drops", door32_sys("Anna", "\xfd"), &kEnglish, error_en},
      {"longer than the field", door32_sys("Anna", std::string(256, 'a')), &kEnglish, error_en},
  };
  for (const BadDropFile& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(drop_file);
    if (c.bytes) write_file(drop_file, *c.bytes);
    host = host::FakeHost();
    host.type_text("game.zip\rfun\rjohn\r");
    RunResult result = run(*c.language, {"VOR_DROPFILE=" + drop_file});

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.ending.kind, console::ProgramEnding::Kind::Normal);
    EXPECT_EQ(console::testing::row_text(result.screen, 1), c.message + std::string(80 - c.message.size(), ' '));
    for (int row = 2; row <= console::kScreenRows; ++row) {
      ASSERT_EQ(console::testing::row_text(result.screen, row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_EQ(request_bytes(), std::nullopt);
    // The message's pause of one second (keys typed before it do not end it).
    EXPECT_EQ(host.now().time_since_epoch(), console::tick_time(18));
  }
}

}  // namespace
}  // namespace entry
