// Finding the BBS home directory and the screen directory at start-up.
#include "bbs/config_lookup.h"

#include "console/ending.h"
#include "console/environment.h"
#include "console/files.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/texts.h"
#include "terminal/ascii_case.h"

namespace bbs {

namespace {

constexpr std::string_view kHomeEntryPrefix = "RA=";
constexpr std::string_view kConfigurationFile = "GaLmOr.cfg";
constexpr std::string_view kMarkerKeyword = ";VORLINDE";
constexpr int kConfigurationFileNumber = 1;

// Directories are prefixes of the paths built from them.
std::string with_trailing_backslash(console::Console& console, std::string directory,
                                    console::Where where = console::Where::current()) {
  if (directory.back() == '\\') return directory;
  return console::join_texts(console, directory, "\\", where);
}

// The value of the last "RA=" entry; none when there is none or it is empty.
std::optional<std::string> home_value_in(const std::vector<std::string>& entries) {
  std::string home;
  // Every entry is looked at: the last RA entry wins.
  for (const std::string& entry : entries) {
    if (entry.starts_with(kHomeEntryPrefix)) home = entry.substr(kHomeEntryPrefix.size());
  }
  if (home.empty()) return std::nullopt;
  return home;
}

}  // namespace

std::optional<std::string> bbs_home_in(const std::vector<std::string>& entries) {
  std::optional<std::string> home = home_value_in(entries);
  // The "\" that with_trailing_backslash adds; its length check is left to
  // the name rules, which refuse far shorter names.
  if (home && home->back() != '\\') *home += '\\';
  return home;
}

std::string find_bbs_home(console::Console& console, Language language) {
  // Asked for by number up to the empty entry past the last, so that an
  // environment of 255 entries or more ends the run as the rules say.
  std::vector<std::string> entries;
  for (int number = 1;; ++number) {
    std::string entry = console::environment_entry(console, number);
    if (entry.empty()) break;
    entries.push_back(std::move(entry));
  }
  std::optional<std::string> home = home_value_in(entries);
  if (!home) pause_and_exit(console, message_text(MessageId::home_missing, language));
  return with_trailing_backslash(console, std::move(*home));
}

std::string find_screen_directory(console::Console& console, std::string_view home, Language language) {
  constexpr int file = kConfigurationFileNumber;
  console::open_input(console, console::join_texts(console, home, kConfigurationFile), file);
  std::string screen_directory;
  while (!console::at_end(console, file)) {
    if (terminal::ascii_upper_cased(console::read_file_line(console, file)) == kMarkerKeyword) {
      screen_directory = console::read_file_line(console, file);
      break;
    }
  }
  // The file stays open here; the program's end closes it.
  if (screen_directory.empty()) pause_and_exit(console, message_text(MessageId::config_error, language));
  console::close_file(console, file);
  return with_trailing_backslash(console, std::move(screen_directory));
}

void pause_and_exit(console::Console& console, std::string_view message) {
  console::print_line(console, message);
  console::pause(console, 1);
  console::end_program(console);
}

}  // namespace bbs
