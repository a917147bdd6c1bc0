// Judging the drop file's reading at start-up.
#include "bbs/drop_file_lookup.h"

#include "bbs/config_lookup.h"

namespace bbs {

std::optional<DropFile> find_drop_file(console::Console& console, const DropFileReading& reading,
                                                Language language) {
  if (!reading.file) {
    if (reading.fault == DropFileFault::NotNamed) return std::nullopt;
    bool unreadable = reading.fault == DropFileFault::Unreadable;
    pause_and_exit(console, message_text(unreadable ? MessageId::drop_file_unreadable : MessageId::drop_file_error, language));
  }
  // A caller whose BBS says the terminal has no ANSI gets text lines only.
  if (!reading.file->ansi) console::keep_to_text(console);
  return reading.file;
}

}  // namespace bbs
