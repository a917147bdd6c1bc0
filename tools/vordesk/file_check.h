// Whether the request file is whole as the doors write it: every line ended
// by CR LF, a Ctrl-Z at most as the very last byte, and only bytes that a
// caller can type into a field of the form.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/vordesk/request_lines.h"

namespace vordesk {

struct FileProblem {
  std::size_t byte = 0;  // where, counted from 1 in the file
  std::size_t line = 0;  // the request it is in, counted from 1; 0 when in none
  std::size_t column = 0;  // counted from 1 within the stored line; 0 when in none
  std::string what;
};

// The problems of request `number`, in order, to `found`.
void check_request_line(std::size_t number, const StoredLine& line, const std::function<void(FileProblem)>& found);
// A Ctrl-Z before the file's last byte, where reading stops.
std::optional<FileProblem> check_data_end(std::size_t data_end, std::size_t length);
// Every problem in file order.
std::vector<FileProblem> check_request_lines(const RequestLines& file);

// Whether a caller can type `byte` into a field of the form, as the
// programs' line editor keeps it (a Ctrl-Z never reaches the file).
bool typed_field_can_hold(unsigned char byte);

}  // namespace vordesk
