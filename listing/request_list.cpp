// vorlesk: the shared start-up, then the request file below its header,
// twelve lines a page.
#include "listing/request_list.h"

#include <cstdint>
#include <string>

#include "bbs/messages.h"
#include "console/ending.h"
#include "console/files.h"
#include "console/key_buffer.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/screen_image.h"
#include "console/texts.h"
#include "listing/list_layout.h"

namespace listing {

namespace {

using bbs::MessageId;
using bbs::message_text;

constexpr std::string_view kRequestFile = "FileReq.bbs";  // the same file as "FILEREQ.BBS"
constexpr int kFileNumber = 1;
constexpr int kPageLength = 12;
constexpr int kListColour = 7;
constexpr int kPromptColour = 15;

struct Pager {
  console::Console& console;
  bbs::Language language;
  std::string header_image;
  std::int16_t line_counter = 0;
};

// Polls until Enter, dropping every other key and echoing nothing. Between
// polls it sleeps in the host until the next key arrives rather than burning
// a processor. With redirected input it consumes the input up to the next
// CR, and the end of that input ends the run (inside poll_key).
void wait_for_enter(Pager& pager) {
  while (console::poll_key(pager.console) != "\r") {
    console::wait_until_key_waiting(pager.console);
  }
}

// Drawn at the start and again at every page pause: each caller is a call
// site of its own in an error report.
void draw_header(Pager& pager, console::Where where = console::Where::current()) {
  console::load_screen_image(pager.console, pager.header_image, where);
  console::set_color(pager.console, kListColour, std::nullopt, std::nullopt, where);
  console::locate(pager.console, kListRow, 1, where);
}

void continue_prompt(Pager& pager) {
  console::print_line(pager.console, "");
  console::set_color(pager.console, kPromptColour);
  console::print_line(pager.console, message_text(MessageId::continue_prompt, pager.language));
  wait_for_enter(pager);
}

void page_pause(Pager& pager) {
  continue_prompt(pager);
  pager.line_counter = 0;
  draw_header(pager);
}

}  // namespace

void list_requests(console::Console& console, const bbs::StartupState& state) {
  Pager pager{console, state.language, console::join_texts(console, state.screen_directory, kHeaderImage)};
  std::string request_file = console::join_texts(console, state.home, kRequestFile);

  pager.line_counter = 0;
  draw_header(pager);

  // The length query creates a missing request file, empty.
  console::open_append(console, request_file, kFileNumber);
  std::uint32_t request_file_length = console::file_length(console, kFileNumber);
  console::close_file(console, kFileNumber);

  if (request_file_length == 0) {
    console::print_line(console, message_text(MessageId::no_requests, state.language));
  } else {
    console::open_input(console, request_file, kFileNumber);
    while (!console::at_end(console, kFileNumber)) {
      std::string current_line = console::read_file_line(console, kFileNumber);
      console::print_line(console, console::join_texts(console, " ", current_line));
      ++pager.line_counter;
      if (pager.line_counter == kPageLength) page_pause(pager);
    }
    console::close_file(console, kFileNumber);
  }

  continue_prompt(pager);
  console::set_color(console, kListColour);
  console::end_program(console);
}

void run_vorlesk(console::Console& console, const bbs::DropFileReading& drop_file) {
  bbs::StartupState state = bbs::run_startup(console, drop_file);
  list_requests(console, state);
}

}  // namespace listing
