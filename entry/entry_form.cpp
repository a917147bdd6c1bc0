// vorlinde: the shared start-up, then the form that places one request.
#include "entry/entry_form.h"

#include <optional>
#include <string>

#include "bbs/config_lookup.h"
#include "bbs/messages.h"
#include "bbs/request_file.h"
#include "bbs/run_log.h"
#include "console/ending.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/screen_image.h"
#include "console/texts.h"
#include "entry/form_layout.h"

namespace entry {

namespace {

using bbs::MessageId;
using bbs::message_text;

std::string_view entry_screen_image(bbs::Language language) {
  return language == bbs::Language::Dutch ? kDutchFormImage : kEnglishFormImage;
}

// One field: prompt at column 1 of `row`, the typed text without Ctrl-Z.
std::string ask(console::Console& console, int row, MessageId prompt, bbs::Language language) {
  console::locate(console, row, 1);
  return bbs::without_end_of_data_marks(console::read_line(console, message_text(prompt, language)));
}

// The caller's name from the drop file, when it names one: it stands for the
// mailbox name. A name that no one could have typed into the field (too
// long, a control code, a byte the field drops) is an error in the drop
// file and ends the run before the form.
std::optional<std::string> mailbox_from_drop_file(console::Console& console, const bbs::StartupState& state) {
  if (!state.drop_file || state.drop_file->caller.empty()) return std::nullopt;
  const std::string& name = state.drop_file->caller;
  if (!console::fits_line_as_typed(name)) {
    bbs::pause_and_exit(console, message_text(MessageId::drop_file_error, state.language));
  }
  return name;
}

// The mailbox field: the name the drop file gave, shown after the prompt;
// else typed.
std::string mailbox_field(console::Console& console, bbs::Language language, const std::optional<std::string>& known) {
  if (!known) return ask(console, kMailboxRow, MessageId::prompt_mailbox, language);
  console::locate(console, kMailboxRow, 1);
  console::show_given_line(console, message_text(MessageId::prompt_mailbox, language), *known);
  return *known;
}

}  // namespace

void run_vorlinde(console::Console& console, const bbs::DropFileReading& drop_file) {
  bbs::StartupState state = bbs::run_startup(console, drop_file);
  bbs::Language language = state.language;
  std::optional<std::string> known_mailbox = mailbox_from_drop_file(console, state);

  console::load_screen_image(console, console::join_texts(console, state.screen_directory, entry_screen_image(language)));
  console::set_color(console, 7);

  bbs::RequestEntry entry;
  entry.file_name = ask(console, kFileNameRow, MessageId::prompt_file_name, language);
  bool placed = !entry.file_name.empty();  // an empty file name ends the form at once
  if (placed) {
    entry.description = ask(console, kDescriptionRow, MessageId::prompt_description, language);
    entry.mailbox = mailbox_field(console, language, known_mailbox);
    placed = !entry.mailbox.empty();
  }

  // The success message only once the line is in the file: a failing append
  // shows the error report alone.
  if (placed) bbs::append_request(console, state.home, entry);
  console.result_for_record = placed ? bbs::placed_result(entry) : std::string(bbs::kNotPlacedResult);
  console::print_line(console, "");
  console::print_line(console, message_text(placed ? MessageId::request_placed : MessageId::request_not_placed, language));
  console::pause(console, 1);
  console::end_program(console);
}

}  // namespace entry
