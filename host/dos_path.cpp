// Mapping DOS names onto the host's directories, one component at a time.
#include "host/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "terminal/ascii_case.h"

namespace host {

namespace {

// The first entry of `directory` in byte order that matches `component`
// ignoring case; none when the directory holds no such entry or cannot be read.
std::optional<std::string> first_match(const std::string& directory, std::string_view component) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // std::string orders by unsigned byte value, which is the order wanted.
    if (terminal::equal_ignoring_case(name, component) && (!best || name < *best)) best = std::string(name);
  }
  closedir(listing);
  return best;
}

// How `component` is spelled in the directory `prefix` (a host path ending
// in "/", or empty for the working directory). `exists` turns false once a
// component is missing: what follows it cannot exist either.
std::string spelled(const std::string& prefix, std::string_view component, bool& exists) {
  std::string given(component);
  struct stat status {};
  if (lstat((prefix + given).c_str(), &status) == 0) return given;
  if (errno == ENOENT) {
    if (auto match = first_match(prefix.empty() ? std::string(".") : prefix, component)) return *match;
  }
  exists = false;
  return given;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string host_path_for(std::string_view dos_path) {
  if (dos_path.size() >= 2 && dos_path[1] == ':') dos_path.remove_prefix(2);
  std::string path;
  bool exists = true;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < dos_path.size() && !is_separator(dos_path[end])) ++end;
    std::string_view component = dos_path.substr(start, end - start);
    if (!component.empty()) path += exists ? spelled(path, component, exists) : std::string(component);
    if (end == dos_path.size()) break;
    path += '/';
    start = end + 1;
  }
  return path;
}

}  // namespace host
