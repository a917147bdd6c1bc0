// The journal of a rewrite in place, and finishing a cut-off rewrite.
#include "tools/vordesk/journal.h"

#include <algorithm>

#include "console/text_file_marks.h"
#include "tools/vordesk/done_log.h"
#include "tools/vordesk/journal_hash.h"

namespace vordesk {

namespace {

constexpr std::string_view kHeader = "vordesk journal ";

std::string hash_text(std::string_view bytes) {
  JournalHash hash;
  hash.add(bytes);
  return hash.text();
}

// Reads "NAME LENGTH:BYTES\n" at `position`.
std::optional<std::string> counted_field(std::string_view bytes, std::size_t& position, std::string_view name) {
  std::string_view rest = bytes.substr(position);
  if (!rest.starts_with(name) || rest.size() <= name.size() || rest[name.size()] != ' ') return std::nullopt;
  std::size_t colon = rest.find(':', name.size() + 1);
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view digits = rest.substr(name.size() + 1, colon - name.size() - 1);
  if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t length = std::stoull(std::string(digits));
  if (rest.size() - colon - 1 < length + 1 || rest[colon + 1 + length] != '\n') return std::nullopt;
  position += colon + 1 + length + 1;
  return std::string(rest.substr(colon + 1, length));
}

}  // namespace

std::string journal_bytes(const Journal& journal) {
  std::string body = std::string(kHeader) + journal.batch_id + "\n";
  body += "base " + counted(journal.base) + "\n";
  body += "target " + counted(journal.target) + "\n";
  return body + "check " + hash_text(body) + "\n";
}

std::optional<Journal> parse_journal(std::string_view bytes) {
  if (!bytes.starts_with(kHeader)) return std::nullopt;
  std::size_t line_end = bytes.find('\n');
  if (line_end == std::string_view::npos) return std::nullopt;
  Journal journal;
  journal.batch_id = std::string(bytes.substr(kHeader.size(), line_end - kHeader.size()));
  std::size_t position = line_end + 1;
  std::optional<std::string> base = counted_field(bytes, position, "base");
  std::optional<std::string> target = base ? counted_field(bytes, position, "target") : std::nullopt;
  if (!target) return std::nullopt;
  if (bytes.substr(position) != "check " + hash_text(bytes.substr(0, position)) + "\n") return std::nullopt;
  journal.base = std::move(*base);
  journal.target = std::move(*target);
  return journal;
}

std::size_t append_start(std::string_view bytes) {
  constexpr auto kWindow = static_cast<std::size_t>(console::kAppendWindow);
  std::size_t window = bytes.size() > kWindow ? bytes.size() - kWindow : 0;
  std::size_t mark = bytes.find(console::kEndOfData, window);
  return mark == std::string_view::npos ? bytes.size() : mark;
}

std::optional<std::string> finished_rewrite(const Journal& journal, std::string_view current) {
  const std::string& base = journal.base;
  const std::string& target = journal.target;
  // Until the rewrite is truncated, the file is the target's first bytes
  // over the base's (the write goes front to back), and callers append where
  // they would have on the base.
  std::size_t appended_from = append_start(base);
  if (current.size() >= appended_from && target.size() < appended_from) {
    std::size_t limit = std::min(target.size(), appended_from);
    auto [differs, _] = std::mismatch(current.begin(), current.begin() + limit, target.begin());
    std::size_t written = static_cast<std::size_t>(differs - current.begin());
    std::string_view unwritten = current.substr(written, appended_from - written);
    if (unwritten == std::string_view(base).substr(written, appended_from - written)) {
      std::string_view appended = current.substr(appended_from);
      // The base's own tail, untouched, means that nobody appended.
      if (appended == std::string_view(base).substr(appended_from)) return target;
      return target + std::string(appended);
    }
  }
  // Truncated already: the target, and maybe appends after it.
  if (current.substr(0, target.size()) == target) return std::string(current);
  return std::nullopt;
}

}  // namespace vordesk
