// Name normalisation for the file operations.
#include "console/file_names.h"

#include <array>
#include <vector>

#include "terminal/ascii_case.h"

namespace console {

namespace {

constexpr char kCurrentDrive = 'C';
constexpr std::string_view kWildcards = "*?";
// The devices a name with a colon in fifth place chooses; none of them
// exists on this host.
constexpr std::array<std::string_view, 9> kDeviceNames = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                          "LPT1", "LPT2", "LPT3", "PIPE"};


// One path component with the separator written before it.
struct Piece {
  char separator;
  std::string text;
};

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_device_name(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') return false;
  std::string first_four = terminal::ascii_upper_cased(name.substr(0, 4));
  for (std::string_view device : kDeviceNames) {
    if (first_four == device) return true;
  }
  return false;
}

// The working directory as the DOS components of drive C's current
// directory; none when it cannot be written as a DOS path.
std::optional<std::vector<Piece>> current_directory_pieces(const std::optional<std::string>& working_directory) {
  if (!working_directory || working_directory->empty() || working_directory->front() != '/') return std::nullopt;
  std::vector<Piece> pieces;
  std::string_view rest = *working_directory;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (component.empty()) continue;
    for (char c : component) {
      if (is_forbidden_name_character(c) || c == '\\') return std::nullopt;
    }
    if (component == "." || component == ".." || !is_valid_name_component(component)) return std::nullopt;
    pieces.push_back({'\\', std::string(component)});
  }
  return pieces;
}

NormalisedName failure(RunTimeError error) {
  NormalisedName result;
  result.error = error;
  return result;
}

}  // namespace

bool is_forbidden_name_character(char c) {
  return static_cast<unsigned char>(c) < 32 || kForbiddenNameCharacters.find(c) != std::string_view::npos;
}

// The components "." and ".." are dealt with before this is asked.
bool is_valid_name_component(std::string_view text) {
  if (!text.empty() && text.front() == '.') return false;
  return text.find('.') == text.rfind('.');
}

NormalisedName normalise_file_name(std::string_view name, const std::optional<std::string>& working_directory) {
  if (name.empty()) return failure(kBadFileNameOrNumber);
  if (is_device_name(name)) return failure(kDeviceUnavailable);

  char drive = kCurrentDrive;
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    drive = terminal::ascii_upper(name[0]);
    rest.remove_prefix(2);
    if (drive < 'A' || drive > 'Z') return failure(kDeviceUnavailable);
  }

  // Pieces of the result so far; a relative name starts in the drive's
  // current directory.
  std::vector<Piece> pieces;
  std::string written(rest);
  if (rest.empty() || !is_separator(rest.front())) {
    if (drive == kCurrentDrive) {
      auto current = current_directory_pieces(working_directory);
      if (!current) return failure(kDeviceUnavailable);
      pieces = std::move(*current);
    }
    written.insert(written.begin(), '\\');
  }

  std::vector<Piece> given;
  for (char c : written) {
    if (is_separator(c)) {
      given.push_back({c, {}});
    } else if (is_forbidden_name_character(c)) {
      return failure(kBadFileName);
    } else {
      given.back().text += c;
    }
  }
  if (given.back().text.find_first_of(kWildcards) != std::string::npos) return failure(kBadFileName);

  for (Piece& piece : given) {
    if (piece.text == ".") continue;
    if (piece.text == "..") {
      if (pieces.empty()) return failure(kBadFileName);  // above the root of the drive
      pieces.pop_back();
      continue;
    }
    if (!is_valid_name_component(piece.text)) return failure(kBadFileName);
    pieces.push_back(std::move(piece));
  }

  NormalisedName result;
  result.name = {drive, ':'};
  if (pieces.empty()) result.name += '\\';
  result.spelling = result.name;
  for (const Piece& piece : pieces) {
    result.name += piece.separator;
    result.name += terminal::ascii_upper_cased(piece.text);
    result.spelling += piece.separator;
    result.spelling += piece.text;
  }
  if (result.name.size() > kLongestNormalisedName) return failure(kBadFileName);
  return result;
}

}  // namespace console
