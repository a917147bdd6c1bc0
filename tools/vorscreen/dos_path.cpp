// The file-name rules the programs apply to a path before they open it:
// no control characters, no '"' and none of "+,:;<=>[]|" (the drive colon
// aside), at most one dot per component and none at its start, at most 129
// characters with the drive and the file name.
#include "tools/vorscreen/dos_path.h"

#include "console/file_names.h"
#include "host/dos_path.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace vorscreen {

namespace {

constexpr std::string_view kRefusedCharacters = "\"+,:;<=>[]|";
constexpr std::size_t kDriveBytes = 2;  // "C:"

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    if (slash != 0) parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

std::optional<std::string> character_problem(std::string_view directory) {
  for (char c : directory) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32) return "it holds a control character, which DOS names cannot hold";
    if (kRefusedCharacters.find(c) != std::string_view::npos) {
      return "it holds '" + std::string(1, c) + "', which DOS names cannot hold (nor any of " + std::string(kRefusedCharacters) + ")";
    }
  }
  return std::nullopt;
}

std::optional<std::string> component_problem(std::string_view part) {
  if (part.front() == '.') return "the component '" + std::string(part) + "' begins with a dot, which DOS names cannot";
  if (std::count(part.begin(), part.end(), '.') > 1) {
    return "the component '" + std::string(part) + "' holds more than one dot, which DOS names cannot";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> dos_path_problem(std::string_view directory) {
  if (directory.empty() || directory.front() != '/') return "it is not an absolute path";
  // The verdict is the programs' own name rules; what follows only explains
  // a refusal in words.
  std::string longest_image_path = std::string(directory) + "/ENTRFRNL.BSV";
  if (console::normalise_file_name(longest_image_path, std::nullopt).error == 0) return std::nullopt;
  if (auto problem = character_problem(directory)) return problem;
  for (std::string_view part : components(directory)) {
    if (auto problem = component_problem(part)) return problem;
  }
  std::size_t longest = kDriveBytes + directory.size() + 1 + kLongestImageName;
  if (longest > console::kLongestNormalisedName) {
    return "it is " + std::to_string(directory.size()) + " characters long; the programs take names of at most " +
           std::to_string(console::kLongestNormalisedName) + " characters with the drive and the image's name, so the directory may have at most " +
           std::to_string(console::kLongestNormalisedName - kDriveBytes - 1 - kLongestImageName);
  }
  return "the programs' file-name rules refuse it";
}

std::optional<std::string> case_lookup_problem(const std::filesystem::path& directory) {
  if (!std::filesystem::is_directory(directory)) return "the programs cannot find it: " + directory.native();
  // Asked of the programs' own lookup, so the answer cannot drift from it.
  std::string reached = host::host_path_for(directory.native());
  if (reached == directory.native()) return std::nullopt;
  return "the programs look names up ignoring case and would take '" + reached + "' for '" + directory.native() + "'";
}

}  // namespace vorscreen
