// Any file name and working directory: normalising never crashes, fails
// only with the errors of the name rules, and what it accepts is a clean
// DOS path (drive, no "." or ".." steps, no forbidden byte, upper case, at
// most 129 characters) that normalises to itself and maps onto a host path
// without "." or ".." steps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/file_names.h"
#include "fuzz/fuzz_support.h"
#include "host/dos_path.h"

using fuzzing::require;

namespace {

// The first byte picks the working directory; a fourth choice takes it from
// the input, up to the first NUL.
std::optional<std::string> working_directory(std::string_view& input) {
  if (input.empty()) return std::nullopt;
  unsigned choice = static_cast<unsigned char>(input.front()) % 4;
  input.remove_prefix(1);
  if (choice == 0) return std::nullopt;
  if (choice == 1) return "/";
  if (choice == 2) return "/srv/bbs/Node1";
  std::size_t end = input.find('\0');
  std::string given(input.substr(0, end));
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return given;
}

// Whether any component of `path` (split at both separators) is "." or "..".
bool has_dot_step(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      std::string_view component = path.substr(start, i - start);
      if (component == "." || component == "..") return true;
      start = i + 1;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> directory = working_directory(input);
  console::NormalisedName normalised = console::normalise_file_name(input, directory);

  if (normalised.error != 0) {
    require(normalised.error == 52 || normalised.error == 64 || normalised.error == 68,
            "a refused name is error 52, 64 or 68");
    return 0;
  }
  const std::string& name = normalised.name;
  require(name.size() >= 3 && name.size() <= console::kLongestNormalisedName, "a name holds 3 to 129 characters");
  require(name[0] >= 'A' && name[0] <= 'Z' && name[1] == ':', "a name starts with its drive");
  require(name[2] == '\\' || name[2] == '/', "a name is a full path");
  for (std::size_t i = 2; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    require(c >= 32 && std::string_view("\"+,:;<=>[]|").find(name[i]) == std::string_view::npos,
            "a name holds no forbidden character");
    require(!(c >= 'a' && c <= 'z'), "a name is upper-cased");
  }
  require(!has_dot_step(name), "a name holds no . or .. step");
  require(terminal::equal_ignoring_case(normalised.spelling, name), "the spelling is the name in its own case");

  // The wildcard test looks at the last component as written, before "."
  // and ".." steps are taken ("A*\." passes it and leaves "C:\A*"); such a
  // name is refused when normalised again. Any other normalises to itself.
  console::NormalisedName again = console::normalise_file_name(name, directory);
  std::string_view own_name = std::string_view(name).substr(name.find_last_of("\\/") + 1);
  if (own_name.find_first_of("*?") != std::string_view::npos) {
    require(again.error == 64, "a wildcard in the name's own part is refused once it stands last");
  } else {
    require(again.error == 0 && again.name == name, "a normalised name normalises to itself");
  }

  require(!has_dot_step(host::host_path_for(normalised.spelling)), "the host path holds no . or .. step");
  return 0;
}
