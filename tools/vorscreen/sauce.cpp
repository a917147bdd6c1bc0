// SAUCE: a 128-byte record at the very end of the file, starting "SAUCE00",
// optionally preceded by "COMNT" and 64 bytes per comment line.
#include "tools/vorscreen/sauce.h"

#include <algorithm>
#include <cstddef>

namespace vorscreen {

namespace {

constexpr std::size_t kRecordBytes = 128;
constexpr std::size_t kCommentLineBytes = 64;
constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kDataTypeAt = 94;
constexpr std::size_t kCommentCountAt = 104;
constexpr std::size_t kFlagsAt = 105;
constexpr unsigned char kCharacterData = 1;
constexpr unsigned char kNonBlinkFlag = 0x01;
constexpr char kEndOfFile = 0x1A;

// Where the SAUCE record (or its comment block) begins; npos when absent.
std::size_t sauce_start(std::string_view file) {
  if (file.size() < kRecordBytes) return std::string_view::npos;
  std::size_t record = file.size() - kRecordBytes;
  if (file.substr(record, kRecordId.size()) != kRecordId) return std::string_view::npos;
  std::size_t comments = static_cast<unsigned char>(file[record + kCommentCountAt]);
  std::size_t block = kCommentId.size() + comments * kCommentLineBytes;
  if (comments > 0 && record >= block && file.substr(record - block, kCommentId.size()) == kCommentId) return record - block;
  return record;
}

}  // namespace

std::string_view art_bytes(std::string_view file) {
  std::size_t end = std::min(file.find(kEndOfFile), sauce_start(file));
  return file.substr(0, end);
}

std::optional<SauceRecord> find_sauce(std::string_view file) {
  if (sauce_start(file) == std::string_view::npos) return std::nullopt;
  std::string_view record = file.substr(file.size() - kRecordBytes);
  SauceRecord sauce;
  sauce.ice_colours = static_cast<unsigned char>(record[kDataTypeAt]) == kCharacterData &&
                      (static_cast<unsigned char>(record[kFlagsAt]) & kNonBlinkFlag) != 0;
  return sauce;
}

}  // namespace vorscreen
