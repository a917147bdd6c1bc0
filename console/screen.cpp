// Screen services over the text screen record.
#include "console/screen.h"

#include "console/ending.h"

namespace console {

namespace {

bool outside_byte_range(std::optional<int> value) { return value && (*value < 0 || *value > 255); }

}  // namespace

void clear_screen(Console& console, std::optional<int> mode, Where where) {
  TextScreen& screen = console.screen;
  int chosen = mode.value_or(0);
  if (chosen == 1) return;
  if (chosen != 0 && chosen != 2) fatal_error(console, kIllegalFunctionCall, where);
  blank_rows(screen, 1, chosen == 0 ? kScreenRows : kWindowBottom);
  screen.row = 1;
  screen.column = 1;
}

void locate(Console& console, std::optional<int> row, std::optional<int> column, Where where) {
  if (outside_byte_range(row) || outside_byte_range(column)) fatal_error(console, kIllegalFunctionCall, where);
  if (row && (*row < 1 || *row > kScreenRows)) fatal_error(console, kIllegalFunctionCall, where);
  if (column && (*column < 1 || *column > kScreenColumns)) fatal_error(console, kIllegalFunctionCall, where);
  TextScreen& screen = console.screen;
  if (row) screen.row = *row;
  if (column) {
    screen.column = *column;
  } else if (screen.column == kWrapPending) {
    screen.column = kScreenColumns;  // out of the wrap-pending state, on the cell it showed
  }
}

void set_color(Console& console, std::optional<int> foreground, std::optional<int> background,
               std::optional<int> border, Where where) {
  if (!foreground && !background && !border) fatal_error(console, kIllegalFunctionCall, where);
  if (outside_byte_range(foreground) || outside_byte_range(background) || outside_byte_range(border)) {
    fatal_error(console, kIllegalFunctionCall, where);
  }
  if ((foreground && *foreground > 31) || (background && *background > 15) || (border && *border > 15)) {
    fatal_error(console, kIllegalFunctionCall, where);
  }
  TextScreen& screen = console.screen;
  if (foreground) screen.foreground = *foreground;
  if (background) screen.background = *background;
  // The border colour has no stand-in on a terminal.
  screen.attribute = static_cast<std::uint8_t>((screen.foreground >= 16 ? 128 : 0) + (screen.background % 8) * 16 +
                                               (screen.foreground % 16));
}

void put_text(Console& console, std::string_view text, ControlCodes codes) {
  console.output->put_text(console, text, codes);
}

void print_line(Console& console, std::string_view text) { console.output->print_line(console, text); }

void beep(Console& console) { console.output->beep(console); }

}  // namespace console
