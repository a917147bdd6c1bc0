// The built programs on a BBS home holding the demo's screen images, in the
// terminal harness: what the terminal shows is turned back into cells, the
// CP437 byte of each glyph and the attribute byte of its colours.
#include "tests/pictures/readme_screens.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "bbs/messages.h"
#include "bbs/request_file.h"
#include "entry/form_layout.h"
#include "terminal/cp437.h"
#include "terminal/pc_colours.h"
#include "tests/support/bbs_home.h"
#include "tests/support/terminal_harness.h"
#include "tools/vorscreen/program_images.h"

namespace pictures {

namespace {

using bbs::Language;
using bbs::MessageId;
using bbs::message_text;

constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

std::string demo_image(const std::string& name) {
  std::ifstream in(std::string(DEMO_SCREENS_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("the demo screen " + name + " is missing: build the demo-bbs target first");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A BBS home whose screen directory holds the demo's images.
void copy_demo_screens(const e2e::BbsHome& home) {
  for (std::string_view name : vorscreen::kProgramImages) {
    home.write_screen(std::string(name), demo_image(std::string(name)));
  }
}

terminal::Cells cells_shown(const e2e::TerminalHarness& terminal) {
  terminal::Frame frame;
  for (int row = 1; row <= terminal::kRows; ++row) {
    for (int column = 1; column <= terminal::kColumns; ++column) {
      e2e::ScreenCell cell = terminal.cell(row, column);
      int foreground = cell.foreground == e2e::kNoPcColour ? kLightGrey : cell.foreground;
      int background = cell.background == e2e::kNoPcColour ? kBlack : cell.background;
      frame.character(row, column) = terminal::cp437_from_unicode(cell.character).value_or('?');
      frame.attribute(row, column) = terminal::make_attribute(foreground, background, cell.blink);
    }
  }
  return frame.cells;
}

void wait_or_throw(e2e::TerminalHarness& terminal, const std::function<bool()>& condition, const std::string& what) {
  if (!terminal.wait_until(condition)) {
    throw std::runtime_error("the screen never showed " + what + ":\n" + terminal.screen_text());
  }
}

bool row_starts_with(const e2e::TerminalHarness& terminal, int row, std::string_view text) {
  return terminal.row_utf8(row).starts_with(text);
}

struct Answers {
  std::string file_name;
  std::string description;
  std::string mailbox;  // typed, not yet sent: the form waits for its Enter
};

// Waits for the question on `row`, then types `answer` after it.
void type_after(e2e::TerminalHarness& terminal, int row, std::string_view question, const std::string& answer) {
  wait_or_throw(terminal, [&] { return row_starts_with(terminal, row, question); }, "the question \"" + std::string(question) + "\"");
  terminal.send(answer);
}

// The form with two answers given and the third being typed.
ReadmeScreen form(Language language, const std::string& name, const Answers& answers) {
  e2e::BbsHome home;
  copy_demo_screens(home);
  e2e::TerminalHarness terminal(home.run(VORLINDE_PATH, {language == Language::Dutch ? "1" : "2"}));
  type_after(terminal, entry::kFileNameRow, message_text(MessageId::prompt_file_name, language), answers.file_name + "\r");
  type_after(terminal, entry::kDescriptionRow, message_text(MessageId::prompt_description, language), answers.description + "\r");
  std::string_view mailbox_question = message_text(MessageId::prompt_mailbox, language);
  type_after(terminal, entry::kMailboxRow, mailbox_question, answers.mailbox);
  std::string typed = std::string(mailbox_question) + answers.mailbox;
  wait_or_throw(terminal, [&] { return row_starts_with(terminal, entry::kMailboxRow, typed); }, "the typed mailbox name");
  return {name, cells_shown(terminal)};
}

// The list of a few requests, waiting for Enter at its end.
ReadmeScreen list() {
  e2e::BbsHome home;
  copy_demo_screens(home);
  home.write_requests({
      bbs::request_line({"GAMES94.ZIP", "The games of the 1994 disk magazines", "Joan Smith"}),
      bbs::request_line({"FONTS.ARJ", "", "Piet de Vries"}),
      bbs::request_line({"ASTRO12.ZIP", "Planetarium, version 1.2 or later", "Ann Lee"}),
      bbs::request_line({"MODPLAY.LZH", "A player for MOD music files", "Karel Jansen"}),
  });
  e2e::TerminalHarness terminal(home.run(VORLESK_PATH, {"2"}));
  const std::string prompt(message_text(MessageId::continue_prompt, Language::English));
  wait_or_throw(terminal, [&] { return terminal.screen_text().find(prompt) != std::string::npos; }, "the continue prompt");
  return {"list", cells_shown(terminal)};
}

}  // namespace

std::vector<ReadmeScreen> readme_screens() {
  return {
      form(Language::English, "form-english", {"GAMES94.ZIP", "The games of the 1994 disk magazines", "Joan Smith"}),
      form(Language::Dutch, "form-dutch", {"ATLAS.ZIP", "De wereldatlas, liefst in kleur", "Piet de Vries"}),
      list(),
  };
}

}  // namespace pictures
