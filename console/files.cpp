// Placeholder until the text files are built: nothing is ever open.
#include "console/files.h"

#include "console/termination.h"

namespace console {

void open_input(Console& console, std::string_view, int, Where where) { fatal_error(console, 53, where); }
void open_append(Console& console, std::string_view, int, Where where) { fatal_error(console, 75, where); }
bool at_end(Console& console, int, Where where) { fatal_error(console, 52, where); }
std::string read_file_line(Console& console, int, Where where) { fatal_error(console, 52, where); }
void write_file_line(Console& console, int, std::string_view, Where where) { fatal_error(console, 52, where); }
std::uint32_t file_length(Console& console, int, Where where) { fatal_error(console, 52, where); }
void close_file(Console&, int, Where) {}
void close_all_files(Console& console, Where) { console.files.open.clear(); }

}  // namespace console
