// The file operations of vordesk: the request file opened, locked and read
// through the doors' own file system and locks, rewritten in place; the done
// file and the journal written so that they survive a crash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/file_system.h"

namespace vordesk {

// The files vordesk opens in the home are regular files reached by their own
// name, never through a symbolic link: anyone who may write the home could
// have planted a link to a file of the sysop's, or a FIFO that would block.

// Opens the existing request file; none when there is none yet. One that
// cannot be opened, or is no regular file, is a DeskError that says so.
std::optional<host::FileHandle> open_request_file_if_any(host::FileSystem& files, const std::string& path,
                                                         host::FileAccess access);
// The same, where a missing file is a DeskError too.
host::FileHandle open_request_file(host::FileSystem& files, const std::string& path, host::FileAccess access);
// The lock the doors take: Exclusive as an appender's, Shared as a reader's.
void lock_request_file(host::FileSystem& files, const host::FileHandle& file, host::LockKind kind, const std::string& path);
// Every byte, from the first.
std::string read_whole_file(host::FileSystem& files, const host::FileHandle& file, const std::string& path);
// Writes `target` over the file from its first byte, front to back, then
// cuts it to that length and syncs it. Never renamed or replaced: callers
// that wait for the lock hold this very file open.
void rewrite_in_place(host::FileSystem& files, const host::FileHandle& file, std::string_view target, const std::string& path);

// Whether a file of vordesk's own is there.
bool own_file_exists(host::FileSystem& files, const std::string& path);
// A whole file of vordesk's own; none when it does not exist.
std::optional<std::string> read_own_file(host::FileSystem& files, const std::string& path);
// Cuts the file to `keep` bytes, adds `bytes` after them and syncs it (and
// its directory when the file is new).
void append_synced(host::FileSystem& files, const std::string& path, std::size_t keep, std::string_view bytes);
// Makes the file hold exactly `bytes`, all or nothing: a new file (made
// under its own new name, never through a link) renamed over it, both synced.
void replace_synced(host::FileSystem& files, const std::string& path, std::string_view bytes);
// Removes the file and syncs its directory.
void remove_synced(host::FileSystem& files, const std::string& path);

// A file made afresh under the new name of `path` (a stale one from a run cut
// off, or a name planted there, removed first; never made through a link),
// to be written through `handle` and then put in its place.
struct FreshFile {
  std::string path;
  host::FileHandle handle;
};
FreshFile create_fresh_file(host::FileSystem& files, const std::string& path);
// Syncs and closes it, renames it over `path` and syncs the directory.
void put_fresh_file(host::FileSystem& files, FreshFile& fresh, const std::string& path);

// The steps of a file written piece by piece (the journal, a rewrite):
// `bytes` written at `offset`; up to `size` bytes from `offset` (fewer at
// the end); the length; a host answer turned into the DeskError that says
// what could not be written.
void write_at(host::FileSystem& files, const host::FileHandle& file, std::string_view bytes, std::size_t offset,
              const std::string& path);
void read_at(host::FileSystem& files, const host::FileHandle& file, std::size_t offset, std::size_t size, std::string& bytes,
             const std::string& path);
std::size_t file_length(host::FileSystem& files, const host::FileHandle& file, const std::string& path);
void check_written(const std::string& path, int error);

}  // namespace vordesk
