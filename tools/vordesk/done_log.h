// The done file, FILEREQ.DONE beside the request file: every request taken
// off the list, as it was stored, with when and why. One record per done:
//
//   batch ID TIME COUNT\n
//   note LENGTH:BYTES\n
//   request NUMBER LENGTH:BYTES\n      (COUNT times)
//   end ID\n                           (once the request file holds the rest)
//
// LENGTH:BYTES carries any bytes exactly, so a line is kept whole. A batch
// without its end line was interrupted before the request file was changed
// (or, while FILEREQ.JNL exists, before the change was finished).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vordesk/request_lines.h"

namespace vordesk {

struct DoneRequest {
  std::size_t number = 0;  // its number in the list the done was given
  std::string stored;      // the line as stored, without its line end
};

struct DoneBatch {
  std::string id;    // unique to the batch
  std::string time;  // UTC, as 2026-12-24T16:40:05Z
  std::string note;
  std::vector<DoneRequest> requests;
  bool ended = false;
};

struct DoneLog {
  std::vector<DoneBatch> batches;
  // Where the records stop being whole: the length when they all are. A
  // record cut short by an interruption is dropped before the next is added.
  std::size_t whole_length = 0;
  // Set when the bytes at whole_length are no record at all (not merely cut
  // short): then nothing is added to the file.
  std::optional<std::string> damage;
};

// The done file's records from `source`, a block at a time: the batches
// that `keep` wants, once it is known whether they ended, in file order.
// Holds those, the batches without their end so far and one record.
DoneLog scan_done_log(const ByteSource& source, const std::function<bool(const DoneBatch&)>& keep);
// The same for bytes in memory, every batch kept.
DoneLog parse_done_log(std::string_view bytes);
std::string batch_record(const DoneBatch& batch);
std::string end_record(std::string_view id);

// The length-prefixed form of `bytes`: "LENGTH:BYTES".
std::string counted(std::string_view bytes);

}  // namespace vordesk
