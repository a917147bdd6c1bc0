// Writing requests as text lines and as JSON.
#include "tools/vordesk/request_output.h"

#include <cstdio>

#include "bbs/request_file.h"

namespace vordesk {

std::string json_string(std::string_view utf8) {
  std::string quoted = "\"";
  for (char c : utf8) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string request_text_line(std::size_t number, const StoredLine& line, const TerminalText& text) {
  std::string shown = std::to_string(number);
  std::string read = line.text();
  if (std::optional<bbs::RequestEntry> fields = bbs::parse_request_line(read)) {
    shown += "\t" + text(fields->mailbox) + "\t" + text(fields->file_name) + "\t" + text(fields->description);
  } else {
    shown += "\t" + text(read);
  }
  return shown + "\n";
}

std::string request_json_line(std::size_t number, const StoredLine& line) {
  std::string read = line.text();
  std::optional<bbs::RequestEntry> fields = bbs::parse_request_line(read);
  auto field = [&](const std::string* value) { return value ? json_string(cp437_to_utf8(*value)) : std::string("null"); };
  std::string hex;
  for (char c : line.stored) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    hex += digits;
  }
  return "{\"number\":" + std::to_string(number) + ",\"line\":" + json_string(cp437_to_utf8(read)) +
         ",\"mailbox\":" + field(fields ? &fields->mailbox : nullptr) +
         ",\"file\":" + field(fields ? &fields->file_name : nullptr) +
         ",\"description\":" + field(fields ? &fields->description : nullptr) + ",\"stored_hex\":\"" + hex + "\"}\n";
}

}  // namespace vordesk
