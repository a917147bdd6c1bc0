// StreamScreen over the test support's libvterm reader.
#include "tests/stream_screen.h"

namespace e2e {

char32_t StreamScreen::character(int row, int column) const { return screen_.cell(row, column).character; }

std::string StreamScreen::row_text(int row) const { return trim_right(screen_.row_utf8(row)); }

}  // namespace e2e
