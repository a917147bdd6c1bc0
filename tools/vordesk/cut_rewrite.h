// Cutting byte ranges (the lines a done takes off) out of the request file
// in place, front to back, under the exclusive lock the caller holds. First
// FILEREQ.JNL is written and synced: what the rewrite needs to be finished
// when it is cut off at any byte, and no more than the part of the file
// that moves, so that neither memory nor the journal holds the whole file.
//
//   vordesk journal ID\n
//   cuts LENGTH APPEND_START COUNT\n   (the file's length and where callers append on it)
//   cut OFFSET LENGTH\n                (COUNT times, in file order)
//   tail LENGTH:BYTES\n                (the file's bytes from its new length to its end)
//   kept LENGTH:BYTES\n                (the bytes from the first cut to the new end, as they are to be)
//   check HASH\n                       (of everything before it)
//
// Until the rewrite is truncated the file is the kept bytes' first part over
// the old bytes, with the tail untouched after the new end; callers who
// append once the lock is gone do so where they would on the old file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.h"

namespace vordesk {

struct ByteRange {
  std::size_t offset = 0;
  std::size_t length = 0;
};

struct CutPlan {
  std::string batch_id;
  std::size_t length = 0;        // of the file before the cut
  std::size_t append_start = 0;  // where callers append on it: a Ctrl-Z at its end, else its end
  std::vector<ByteRange> cuts;   // in file order, none overlapping, at least one

  std::size_t new_length() const;
  std::size_t first() const { return cuts.front().offset; }
};

// The journal as read back: the plan, the tail, and where the kept bytes
// stand in the journal file.
struct CutJournal {
  CutPlan plan;
  std::string tail;
  std::size_t kept_at = 0;
};

// Writes the journal of `plan` for `file` (the request file at `path`):
// a new file, synced, renamed over `journal_path`, its directory synced.
void write_cut_journal(host::FileSystem& files, const host::FileHandle& file, const std::string& path,
                       const std::string& journal_path, const CutPlan& plan);

// Rewrites `file` as the journalled plan wants it: the kept bytes moved to
// the first cut, then the file cut to its new length and synced.
void cut_in_place(host::FileSystem& files, const host::FileHandle& file, const std::string& path, const CutPlan& plan);

// The journal at `journal_path` when it is a whole journal of this form.
std::optional<CutJournal> read_cut_journal(host::FileSystem& files, const std::string& journal_path);

// Whether the journal at `journal_path` begins as one of this form (whole or not).
bool is_cut_journal(host::FileSystem& files, const std::string& journal_path);

// Finishes the journalled cut of a run that was cut off: the kept bytes
// written again from the journal, then whatever callers appended since moved
// to the new end (journalled again first, as a cut of its own), or the file
// cut to its new length. False, with the file untouched, when it is in no
// state that the rewrite and appends can leave.
bool finish_cut(host::FileSystem& files, const host::FileHandle& file, const std::string& path,
                const std::string& journal_path, const CutJournal& journal);

}  // namespace vordesk
