// The words of the sysop's log line: what ended the run, in the order that
// tells the sysop most (an error over everything, what the program said it
// did over how the caller left).
#include "bbs/run_log.h"

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "terminal/cp437.h"

namespace bbs {

namespace {

using console::ProgramEnding;

void append_escaped_byte(std::string& out, unsigned char byte) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
  out += escaped;
}

// An ASCII byte of a quoted text: the quote and the backslash escaped, a
// control byte written as \xNN.
void append_ascii(std::string& out, unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) {
    append_escaped_byte(out, byte);
    return;
  }
  if (byte == '"' || byte == '\\') out += '\\';
  out += static_cast<char>(byte);
}

// The length of the well-formed UTF-8 sequence at `at` (shortest form, no
// surrogates, up to U+10FFFF), 0 when there is none; `code` gets its value.
std::size_t utf8_sequence(std::string_view text, std::size_t at, char32_t& code) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4                    ? 4
                                                                         : 0;
  if (length == 0 || at + length > text.size()) return 0;
  code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  bool shortest = (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000) || length == 2;
  if (!shortest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

std::string_view signal_name(int signal_number) {
  const char* name = sigabbrev_np(signal_number);
  return name != nullptr ? name : "";
}

// "OPERATION PATH: TEXT", in English whatever the locale.
std::string failure_text(const console::FileFailure& failure) {
  std::string text(failure.operation);
  text += ' ';
  text += failure.path;
  text += ": ";
  if (failure.host_error == 0) return text + "fewer bytes written than given";
  const char* description = strerrordesc_np(failure.host_error);
  return text + (description != nullptr ? description : "error " + std::to_string(failure.host_error));
}

// The report without the line ends around it.
std::string_view report_text(std::string_view report) {
  while (!report.empty() && (report.front() == '\r' || report.front() == '\n')) report.remove_prefix(1);
  while (!report.empty() && (report.back() == '\r' || report.back() == '\n')) report.remove_suffix(1);
  return report;
}

std::string error_outcome(const console::RunRecord& record) {
  std::string outcome = "outcome=error report=" + quoted_host_text(report_text(record.error_report));
  if (record.file_failure) outcome += " failed=" + quoted_host_text(failure_text(*record.file_failure));
  return outcome;
}

// The outcome, most telling first: an error report (whatever came after it
// at the closing prompt: the prompt never changes what the run did), then
// what the program said it did, then how the caller left.
std::string outcome_of(const console::RunRecord& record) {
  const ProgramEnding& ending = record.ending;
  if (!record.error_report.empty()) {
    // Error 62 of a key wait on input that had run out: the caller left.
    if (record.input_ended && !record.file_failure) return "outcome=hung-up";
    return error_outcome(record);
  }
  if (!record.program_result.empty()) return record.program_result;
  if (record.input_ended) return "outcome=hung-up";
  switch (ending.kind) {
    case ProgramEnding::Kind::Break:
      return "outcome=break";
    case ProgramEnding::Kind::Idle:
      return "outcome=idle";
    case ProgramEnding::Kind::TimeUsedUp:
      return "outcome=time-up";
    case ProgramEnding::Kind::Signal:
      if (ending.signal_number == SIGHUP) return "outcome=hung-up";
      return "outcome=signal signal=SIG" + std::string(signal_name(ending.signal_number));
    case ProgramEnding::Kind::Normal:
    case ProgramEnding::Kind::Error:
      break;
  }
  return "outcome=ended";
}

// The node number the drop file gives; none without one.
std::optional<std::string> node_of(const std::optional<DropFile>& drop_file) {
  if (!drop_file || !drop_file->node) return std::nullopt;
  return std::to_string(*drop_file->node);
}

}  // namespace

std::string placed_result(const RequestEntry& entry) {
  return "outcome=placed file=" + quoted_caller_text(entry.file_name) +
         " line=" + std::to_string(request_line(entry).size());
}

std::string not_started_result(std::string_view reason) {
  return "outcome=not-started reason=" + quoted_host_text(reason);
}

std::string run_log_message(const console::RunRecord& record, const std::optional<DropFile>& drop_file) {
  std::string message = "node=" + node_of(drop_file).value_or("-");
  message += " caller=";
  bool named = drop_file && !drop_file->caller.empty();
  message += named ? quoted_caller_text(drop_file->caller) : "-";
  message += ' ';
  message += outcome_of(record);
  return message;
}

std::string run_log_line(const std::tm& local_time, std::string_view program, const console::RunRecord& record,
                         const std::optional<DropFile>& drop_file) {
  std::string line = log_time_text(local_time);
  line += ' ';
  line += program;
  line += ' ';
  line += run_log_message(record, drop_file);
  line += '\n';
  return line;
}

std::string log_time_text(const std::tm& local_time) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local_time);
  long offset = local_time.tm_gmtoff;
  char zone[40];
  long minutes = (offset < 0 ? -offset : offset) / 60;
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return std::string(stamp) + zone;
}

std::string quoted_caller_text(std::string_view cp437) {
  std::string out = "\"";
  for (char c : cp437) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      append_ascii(out, byte);
    } else {
      out += terminal::cp437_utf8(byte);
    }
  }
  return out + "\"";
}

std::string quoted_host_text(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      append_ascii(out, byte);
      ++at;
      continue;
    }
    char32_t code = 0;
    std::size_t length = utf8_sequence(text, at, code);
    // The C1 controls (U+0080 to U+009F) act in a terminal as well.
    if (length == 0 || code < 0xA0) {
      append_escaped_byte(out, byte);
      ++at;
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
  return out + "\"";
}

}  // namespace bbs
