// The sysop's log: the words of the one line each run leaves. Where the line
// goes (a file, the system log) is the start-up's matter.
//
//   TIME PROGRAM node=NODE caller="NAME" outcome=WORD [DETAILS]
//
// NODE and "NAME" are "-" when the drop file does not say. The outcomes:
// placed file="FILE" line=LENGTH, not-placed, hung-up, idle, time-up, break,
// signal signal=SIGNAME, ended (a run that places nothing: the list, the
// usage screen, a set-up message), not-started reason="TEXT" (a VOR_ setting
// it does not take), and error report="REPORT" (as the caller
// saw it) with failed="OPERATION PATH: SYSTEM ERROR TEXT" when a file
// operation failed. Quoted texts cannot hold a control byte: see
// quoted_caller_text and quoted_host_text.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "bbs/drop_file.h"
#include "bbs/request_file.h"
#include "console/run_record.h"

namespace bbs {

// What vorlinde's form says of a run that refused the request.
constexpr std::string_view kNotPlacedResult = "outcome=not-placed";
// The same for a placed request: the file asked for and the request line's
// length in bytes, without its line end.
std::string placed_result(const RequestEntry& entry);

// The words for a run that never started: a VOR_ setting it does not take
// (`reason`, as the program tells it on standard error).
std::string not_started_result(std::string_view reason);

// Everything after the program's name: node and caller (from `drop_file`,
// the run's when it had one) and outcome.
std::string run_log_message(const console::RunRecord& record, const std::optional<DropFile>& drop_file);
// The whole line with its line end (LF), for a log file.
std::string run_log_line(const std::tm& local_time, std::string_view program, const console::RunRecord& record,
                         const std::optional<DropFile>& drop_file);

// ISO 8601 with the zone's offset, as 2027-01-01T05:00:14+01:00.
std::string log_time_text(const std::tm& local_time);

// A caller's text (code page 437 bytes, as typed or as the BBS wrote it)
// in double quotes: its glyphs above 127 in UTF-8, a double quote and a
// backslash after a backslash, and every control byte as \xNN.
std::string quoted_caller_text(std::string_view cp437);
// A text of this machine (a path, an error text) in double quotes: UTF-8
// kept, every control character and every byte that is no UTF-8 as \xNN.
std::string quoted_host_text(std::string_view text);

}  // namespace bbs
