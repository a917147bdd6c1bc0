// Reading DOOR32.SYS, DOOR.SYS, DORINFOn.DEF and CHAIN.TXT.
#include "bbs/drop_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "console/environment.h"
#include "console/text_file_marks.h"
#include "terminal/ascii_case.h"

namespace bbs {

namespace {

// DOOR32.SYS lines, counted from 1.
constexpr int kDoor32CommType = 1;
constexpr int kDoor32Handle = 2;
constexpr int kDoor32RealName = 6;
constexpr int kDoor32Alias = 7;
constexpr int kDoor32MinutesLeft = 9;
constexpr int kDoor32Emulation = 10;
constexpr int kDoor32Node = 11;
constexpr int kDoor32AsciiEmulation = 0;
constexpr int kDoor32Lines = 11;

// DOOR.SYS lines.
constexpr int kDoorSysPort = 1;
constexpr int kDoorSysNode = 4;
constexpr int kDoorSysName = 10;
constexpr int kDoorSysSecondsLeft = 18;
constexpr int kDoorSysMinutesLeft = 19;
constexpr int kDoorSysGraphics = 20;
constexpr int kDoorSysAlias = 36;

// DORINFOn.DEF lines.
constexpr int kDorinfoPort = 4;         // "COM0" local, "COM1" and on serial
constexpr int kDorinfoFirstName = 7;    // the caller's first name
constexpr int kDorinfoLastName = 8;     // the caller's last name, may be empty
constexpr int kDorinfoGraphics = 10;    // 0 none, 1 ANSI, 2 and on richer
constexpr int kDorinfoMinutesLeft = 12;
constexpr int kDorinfoNoGraphics = 0;

// CHAIN.TXT lines.
constexpr int kChainAlias = 2;          // the user's handle
constexpr int kChainRealName = 3;
constexpr int kChainAnsi = 14;          // 1 ANSI, 0 none
constexpr int kChainSecondsLeft = 16;   // time allowed on, may carry a fraction
constexpr int kChainPort = 22;          // COM port, 0 local
constexpr int kChainNoAnsi = 0;

constexpr auto kMinute = std::chrono::seconds(60);

struct GraphicsMode {
  std::string_view text;
  bool ansi;
};
// DOOR.SYS line 20: graphics, no graphics, a 7-bit even-parity caller, RIP.
constexpr std::array<GraphicsMode, 4> kGraphicsModes = {{{"GR", true}, {"NG", false}, {"7E", true}, {"RIP", true}}};

constexpr std::array<CommType, 3> kDoor32CommTypes = {CommType::Local, CommType::Serial, CommType::Telnet};

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The lines up to the first Ctrl-Z, each without its CR LF or LF.
std::vector<std::string_view> lines_of(std::string_view bytes) {
  if (std::size_t end = bytes.find(console::kEndOfData); end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
  }
  return lines;
}

// A whole line of decimal digits (blanks around them allowed) that fits an int.
std::optional<int> whole_number(std::string_view text) {
  text = trimmed(text);
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A count of seconds with a decimal fraction after it (cut off) allowed.
std::optional<int> whole_seconds(std::string_view text) {
  text = trimmed(text);
  if (std::size_t point = text.find('.'); point != std::string_view::npos && point > 0) {
    std::string_view fraction = text.substr(point + 1);
    if (!fraction.empty() && !whole_number(fraction)) return std::nullopt;
    text = text.substr(0, point);
  }
  return whole_number(text);
}

// A time left of 0 tells nothing: writers that do not know fill their
// lines with zeros, and a BBS starts no door for a caller without time.
std::optional<std::chrono::seconds> time_told(std::optional<std::chrono::seconds> left) {
  if (!left || left->count() == 0) return std::nullopt;
  return left;
}

std::optional<std::chrono::seconds> seconds_left(std::optional<int> seconds) {
  if (!seconds) return std::nullopt;
  return time_told(std::chrono::seconds(*seconds));
}

std::optional<std::chrono::seconds> minutes_left(std::string_view text) {
  std::optional<int> minutes = whole_number(text);
  if (!minutes) return std::nullopt;
  return time_told(*minutes * kMinute);
}

DropFileReading malformed(int line) { return DropFileReading{std::nullopt, DropFileFault::Malformed, line}; }

DropFileReading parsed(DropFile drop_file) {
  DropFileReading reading;
  reading.file = std::move(drop_file);
  return reading;
}

// The first name that is not blank.
std::string first_name(std::string_view preferred, std::string_view fallback) {
  std::string_view name = trimmed(preferred);
  return std::string(name.empty() ? trimmed(fallback) : name);
}

class Lines {
 public:
  explicit Lines(std::string_view bytes) : lines_(lines_of(bytes)) {}
  int count() const { return static_cast<int>(lines_.size()); }
  // Line `number`, counted from 1; empty past the end.
  std::string_view operator[](int number) const {
    return number <= count() ? lines_[static_cast<std::size_t>(number - 1)] : std::string_view{};
  }

 private:
  std::vector<std::string_view> lines_;
};

DropFileReading parse_door32_sys(const Lines& lines) {
  DropFile drop_file;
  drop_file.format = DropFileFormat::Door32Sys;
  std::optional<int> comm_type = whole_number(lines[kDoor32CommType]);
  if (!comm_type || *comm_type >= static_cast<int>(kDoor32CommTypes.size())) return malformed(kDoor32CommType);
  if (lines.count() < kDoor32Emulation) return malformed(lines.count() + 1);
  drop_file.comm_type = kDoor32CommTypes[static_cast<std::size_t>(*comm_type)];
  std::string_view handle = trimmed(lines[kDoor32Handle]);
  // A BBS that hands down no descriptor (standard I/O doors, or one that
  // cannot pass a socket) writes -1 there.
  bool no_descriptor = handle.starts_with('-') && whole_number(handle.substr(1));
  if (!no_descriptor) {
    drop_file.handle = whole_number(handle);
    if (!drop_file.handle) return malformed(kDoor32Handle);
  }
  std::optional<int> emulation = whole_number(lines[kDoor32Emulation]);
  if (!emulation) return malformed(kDoor32Emulation);
  drop_file.ansi = *emulation != kDoor32AsciiEmulation;
  drop_file.caller = first_name(lines[kDoor32Alias], lines[kDoor32RealName]);
  // Lines the BBS may leave out or fill oddly are only information: the
  // file still serves without them.
  drop_file.time_left = minutes_left(lines[kDoor32MinutesLeft]);
  drop_file.node = whole_number(lines[kDoor32Node]);
  return parsed(std::move(drop_file));
}

// "COM" and the port number, with or without the colon; 0 is local.
std::optional<int> com_port(std::string_view line) {
  std::string text = terminal::ascii_upper_cased(trimmed(line));
  if (!text.starts_with("COM")) return std::nullopt;
  std::string_view number = std::string_view(text).substr(3);
  if (number.ends_with(':')) number.remove_suffix(1);
  if (number.empty() || blank(number.front()) || blank(number.back())) return std::nullopt;
  return whole_number(number);
}

DropFileReading parse_door_sys(const Lines& lines) {
  DropFile drop_file;
  drop_file.format = DropFileFormat::DoorSys;
  std::optional<int> port = com_port(lines[kDoorSysPort]);
  if (!port) return malformed(kDoorSysPort);
  drop_file.comm_type = *port == 0 ? CommType::Local : CommType::Serial;
  if (lines.count() < kDoorSysGraphics) return malformed(lines.count() + 1);
  std::string graphics = terminal::ascii_upper_cased(trimmed(lines[kDoorSysGraphics]));
  const GraphicsMode* mode = nullptr;
  for (const GraphicsMode& row : kGraphicsModes) {
    if (row.text == graphics) mode = &row;
  }
  if (mode == nullptr) return malformed(kDoorSysGraphics);
  drop_file.ansi = mode->ansi;
  // Line 36 is missing from the shorter DOOR.SYS some BBS packages write.
  drop_file.caller = first_name(lines[kDoorSysAlias], lines[kDoorSysName]);
  drop_file.node = whole_number(lines[kDoorSysNode]);
  drop_file.time_left = seconds_left(whole_number(lines[kDoorSysSecondsLeft]));
  if (!drop_file.time_left) drop_file.time_left = minutes_left(lines[kDoorSysMinutesLeft]);
  return parsed(std::move(drop_file));
}

DropFileReading parse_dorinfo_def(const Lines& lines, std::optional<int> node) {
  DropFile drop_file;
  drop_file.format = DropFileFormat::DorinfoDef;
  drop_file.node = node;
  if (lines.count() < kDorinfoPort) return malformed(lines.count() + 1);
  std::optional<int> port = com_port(lines[kDorinfoPort]);
  if (!port) return malformed(kDorinfoPort);
  drop_file.comm_type = *port == 0 ? CommType::Local : CommType::Serial;
  if (lines.count() < kDorinfoGraphics) return malformed(lines.count() + 1);
  std::optional<int> graphics = whole_number(lines[kDorinfoGraphics]);
  if (!graphics) return malformed(kDorinfoGraphics);
  drop_file.ansi = *graphics != kDorinfoNoGraphics;
  std::string_view first = trimmed(lines[kDorinfoFirstName]);
  std::string_view last = trimmed(lines[kDorinfoLastName]);
  drop_file.caller = std::string(first);
  if (!first.empty() && !last.empty()) drop_file.caller += ' ';
  drop_file.caller += last;
  drop_file.time_left = minutes_left(lines[kDorinfoMinutesLeft]);
  return parsed(std::move(drop_file));
}

DropFileReading parse_chain_txt(const Lines& lines) {
  DropFile drop_file;
  drop_file.format = DropFileFormat::ChainTxt;
  if (lines.count() < kChainAnsi) return malformed(lines.count() + 1);
  std::optional<int> ansi = whole_number(lines[kChainAnsi]);
  if (!ansi) return malformed(kChainAnsi);
  drop_file.ansi = *ansi != kChainNoAnsi;
  drop_file.caller = first_name(lines[kChainAlias], lines[kChainRealName]);
  drop_file.time_left = seconds_left(whole_seconds(lines[kChainSecondsLeft]));
  std::optional<int> port = whole_number(lines[kChainPort]);
  drop_file.comm_type = port.value_or(0) == 0 ? CommType::Local : CommType::Serial;
  return parsed(std::move(drop_file));
}

// DORINFOn.DEF's node from its name: "DORINFO" then the node before ".DEF"
// (DORINFO1.DEF), or as the extension (DORINFO.12, for nodes past 9).
std::optional<int> dorinfo_node(std::string_view file_name) {
  constexpr std::string_view kStem = "DORINFO";
  constexpr std::string_view kExtension = ".DEF";
  std::string name = terminal::ascii_upper_cased(file_name);
  std::string_view rest(name);
  if (!rest.starts_with(kStem)) return std::nullopt;
  rest.remove_prefix(kStem.size());
  if (rest.ends_with(kExtension)) {
    rest.remove_suffix(kExtension.size());
  } else if (rest.starts_with('.')) {
    rest.remove_prefix(1);
  } else {
    return std::nullopt;
  }
  if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return whole_number(rest);
}

bool named(std::string_view file_name, std::string_view name) { return terminal::ascii_upper_cased(file_name) == name; }

// The layout from what each one's opening lines hold; only CHAIN.TXT and
// DOOR32.SYS look alike (a number first), and there the name decides.
DropFileFormat layout_of(const Lines& lines, std::string_view file_name) {
  if (terminal::ascii_upper_cased(trimmed(lines[1])).starts_with("COM")) return DropFileFormat::DoorSys;
  if (com_port(lines[kDorinfoPort])) return DropFileFormat::DorinfoDef;
  if (named(file_name, "CHAIN.TXT")) return DropFileFormat::ChainTxt;
  if (named(file_name, "DOOR32.SYS")) return DropFileFormat::Door32Sys;
  // DOOR32.SYS is 11 lines with the baud rate on line 3; CHAIN.TXT is
  // longer and has the real name there.
  if (whole_number(lines[1]) && lines.count() > kDoor32Lines && !whole_number(lines[kChainRealName])) {
    return DropFileFormat::ChainTxt;
  }
  return DropFileFormat::Door32Sys;
}

}  // namespace

std::optional<int> caller_socket(const DropFile& drop_file) {
  if (drop_file.comm_type != CommType::Telnet) return std::nullopt;
  return drop_file.handle;
}

DropFileReading parse_drop_file(std::string_view bytes, std::string_view file_name) {
  Lines lines(bytes);
  if (lines.count() == 0) return malformed(1);
  switch (layout_of(lines, file_name)) {
    case DropFileFormat::DoorSys:
      return parse_door_sys(lines);
    case DropFileFormat::DorinfoDef:
      return parse_dorinfo_def(lines, dorinfo_node(file_name));
    case DropFileFormat::ChainTxt:
      return parse_chain_txt(lines);
    case DropFileFormat::Door32Sys:
      break;
  }
  return parse_door32_sys(lines);
}

DropFileReading read_drop_file(host::FileSystem& files, const std::string& path) {
  const DropFileReading unreadable{std::nullopt, DropFileFault::Unreadable, 0};
  host::OpenOutcome opened = files.open_existing(path, host::FileAccess::Read);
  if (opened.error != 0) return unreadable;
  host::FileKind kind;
  // A device could hold the run up for ever; a drop file is a plain file.
  if (files.file_kind(opened.handle, kind) != 0 || kind.directory || kind.character_device) return unreadable;
  std::string bytes;
  std::array<std::uint8_t, 4096> buffer;
  for (;;) {
    host::IoOutcome read = files.read_bytes(opened.handle, buffer.data(), buffer.size());
    if (read.error != 0) return unreadable;
    if (read.count == 0) break;
    bytes.append(reinterpret_cast<const char*>(buffer.data()), read.count);
    if (bytes.size() > kLargestDropFile) return malformed(0);
  }
  std::string_view name(path);
  if (std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return parse_drop_file(bytes, name);
}

DropFileReading read_named_drop_file(host::FileSystem& files, const std::vector<std::string>& environment) {
  std::optional<std::string> path = console::setting(environment, kDropFileSetting);
  if (!path) return {};
  return read_drop_file(files, *path);
}

}  // namespace bbs
