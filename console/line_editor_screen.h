// Where the edit line stands on the text screen, and keeping it drawn there.
// It writes the text screen's cells only (the model), never the host, so
// that plain mode does not echo each keystroke.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "console/line_editor.h"
#include "console/text_screen.h"

namespace console {

struct ScreenCell {
  int row;  // below 1 once scrolled off the top
  int column;
};

struct EditLineLayout {
  // cells[p]: the cell of position p, as far as the line has reached; the
  // print window's scrolls are already counted in.
  std::vector<ScreenCell> cells;
  std::size_t drawn_length = 0;  // bytes of the edit line now on the screen
};

// The layout from where the prompt ended. A prompt that ended at the right
// edge first gets a space at column 1 of the next row, where the line starts.
EditLineLayout start_edit_line(TextScreen& screen);

// After an edit: the bytes from `changed_from` to the end drawn again, the
// cells the line no longer covers blanked, the cursor on the cell of the
// cursor position.
void show_edit_line(TextScreen& screen, EditLineLayout& layout, const EditLine& line,
                    std::optional<std::size_t> changed_from);

// The screen cursor to the cell of `position`, scrolling the print window
// when that cell lies past row 24.
void place_cursor(TextScreen& screen, EditLineLayout& layout, std::size_t position);

}  // namespace console
