// The request file as the doors read it: its lines in file order, each with
// the bytes as stored and where it stands, so that a line can be shown,
// taken apart, checked and taken off the file again without touching any
// other byte.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vordesk {

struct StoredLine {
  std::size_t offset = 0;      // of its first byte in the file
  std::string stored;          // the bytes as stored, without the line end
  std::size_t end_length = 0;  // its line end: 2 (CR LF), 1 (a CR alone), 0 (the data ended)

  // The line as the doors read it: the NUL bytes dropped.
  std::string text() const;
  // From its first byte to the end of its line end.
  std::size_t end_offset() const { return offset + stored.size() + end_length; }
};

struct RequestLines {
  std::vector<StoredLine> lines;  // request n is lines[n - 1]
  std::size_t data_end = 0;       // the first Ctrl-Z, or the length: where reading stops
  std::size_t length = 0;         // every byte of the file
};

// Gives up to `size` more bytes of the file into `data`; 0 at its end.
// Throws DeskError when the file cannot be read.
using ByteSource = std::function<std::size_t(char* data, std::size_t size)>;

// The file's lines one at a time, by the doors' line rule
// (console/text_file_marks.h); the data ends at the first Ctrl-Z. Holds one
// block and one line, whatever the file's size.
class RequestLineReader {
 public:
  // `start` is the offset in the file of the source's first byte, the
  // start of a line.
  explicit RequestLineReader(ByteSource source, std::size_t start = 0);

  // The next line into `line` (its buffer reused); false at the data's end.
  bool next(StoredLine& line);
  // Once next gave false: where the data ends (the first Ctrl-Z, or the
  // length).
  std::size_t data_end() const { return data_end_; }
  // Every byte of the file, reading past a Ctrl-Z to the end.
  std::size_t length();

 private:
  bool fill();

  ByteSource source_;
  std::string block_;
  std::size_t begin_ = 0;  // unread bytes are block_[begin_, end_)
  std::size_t end_ = 0;
  std::size_t offset_;  // in the file, of block_[begin_]
  bool data_ended_ = false;
  bool source_ended_ = false;
  std::size_t data_end_ = 0;
  std::optional<std::size_t> length_;
};

// The whole of `bytes` split into lines, as RequestLineReader reads them.
RequestLines split_request_lines(std::string_view bytes);

}  // namespace vordesk
