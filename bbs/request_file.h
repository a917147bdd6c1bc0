// The request file: one line per placed request, "mailbox - file -> description".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/error_location.h"

namespace bbs {

// The name as the entry program spells it; the listing spells it "FileReq.bbs".
constexpr std::string_view kRequestFileName = "FILEREQ.BBS";

struct RequestEntry {
  std::string file_name;
  std::string description;
  std::string mailbox;
};

// The request line exactly as written: no trimming, quoting or escaping.
std::string request_line(const RequestEntry& entry);

// The typed texts of a line of that form, split at the first " - " and the
// first " -> " after it (a separator typed into a later text stays in it);
// none when the line does not have that form.
std::optional<RequestEntry> parse_request_line(std::string_view line);

// The text without its Ctrl-Z bytes: the end-of-data mark must never reach
// the request file, where it would hide every later line from readers.
std::string without_end_of_data_marks(std::string_view text);

// Appends the entry's line to the request file in the BBS home directory.
void append_request(console::Console& console, std::string_view home, const RequestEntry& entry);

}  // namespace bbs
