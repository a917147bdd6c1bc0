// Command text and usage screen.
#include "bbs/command_line.h"

#include "console/ending.h"
#include "console/screen.h"
#include "terminal/ascii_case.h"

namespace bbs {

std::string command_text(const std::vector<std::string>& arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // An empty argument still gets its blank: "a", "", "b" join to "a  b" with two blanks.
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  std::size_t at = 0;
  while (at < tail.size() && tail[at] == ' ') ++at;
  std::string text;
  // The limit counts kept characters, so the leading blanks skipped above use up none of it.
  for (; at < tail.size() && text.size() < kCommandTextLimit; ++at) {
    char c = tail[at];
    // This ends the whole joined text, not just one argument: "a\rb", "c" gives "A".
    if (c == '\r' || c == '\0') break;
    text += terminal::ascii_upper(c);
  }
  return text;
}

std::string command_text(const console::Console& console) { return command_text(console.arguments); }

Language choose_language(std::int16_t language_number) {
  // Zero, negative and unknown numbers all fall back to English.
  return language_number == 1 ? Language::Dutch : Language::English;
}

void show_usage(console::Console& console) {
  console::clear_screen(console, 0);
  console::print_line(console, usage_banner(console));
  console::print_line(console, "");
  console::print_line(console, message_text(MessageId::usage_english, Language::English));
  console::print_line(console, message_text(MessageId::usage_dutch, Language::English));
  console::print_line(console, "");
  // Must stay last and not return: the function is declared noreturn, so running off its end would
  // be undefined behaviour.
  console::end_program(console);
}

}  // namespace bbs
