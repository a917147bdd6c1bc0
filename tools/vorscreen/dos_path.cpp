// Whether the programs' file-name rules take a screen directory, and if
// not, why in words. The verdict and the rules are the programs' own
// (console/file_names.h).
#include "tools/vorscreen/dos_path.h"

#include "console/file_names.h"
#include "host/dos_path.h"
#include "tools/vorscreen/program_images.h"

#include <system_error>
#include <vector>

namespace vorscreen {

namespace {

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
    if (!console::is_forbidden_name_character(c)) continue;
    if (static_cast<unsigned char>(c) < 32) return "it holds a control character, which DOS names cannot hold";
    return "it holds '" + std::string(1, c) + "', which DOS names cannot hold (nor any of " +
           std::string(console::kForbiddenNameCharacters) + ")";
  }
  return std::nullopt;
}

std::optional<std::string> component_problem(std::string_view part) {
  if (console::is_valid_name_component(part)) return std::nullopt;
  if (part.front() == '.') return "the component '" + std::string(part) + "' begins with a dot, which DOS names cannot";
  return "the component '" + std::string(part) + "' holds more than one dot, which DOS names cannot";
}

}  // namespace

std::optional<std::string> dos_path_problem(std::string_view directory) {
  if (directory.empty() || directory.front() != '/') return "it is not an absolute path";
  // The verdict is the programs' own name rules; what follows only explains
  // a refusal in words.
  std::string longest_image_path = std::string(directory) + "/" + std::string(kLongestImageName);
  if (console::normalise_file_name(longest_image_path, std::nullopt).error == 0) return std::nullopt;
  if (auto problem = character_problem(directory)) return problem;
  for (std::string_view part : components(directory)) {
    if (auto problem = component_problem(part)) return problem;
  }
  std::size_t longest = kDriveBytes + directory.size() + 1 + kLongestImageName.size();
  if (longest > console::kLongestNormalisedName) {
    return "it is " + std::to_string(directory.size()) + " characters long; the programs take names of at most " +
           std::to_string(console::kLongestNormalisedName) + " characters with the drive and the image's name, so the directory may have at most " +
           std::to_string(console::kLongestNormalisedName - kDriveBytes - 1 - kLongestImageName.size());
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
