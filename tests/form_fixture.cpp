// The form tests' BBS home and its drawing.
#include "tests/form_fixture.h"

#include <string_view>

#include "terminal/pc_colours.h"

namespace e2e {

namespace {

constexpr std::uint8_t kDoubleTopLeft = 201, kDoubleTopRight = 187, kDoubleBottomLeft = 200,
                       kDoubleBottomRight = 188, kDoubleHorizontal = 205, kDoubleVertical = 186;
constexpr std::uint8_t kLightShade = 176;  // then medium 177 and dark 178

constexpr std::uint8_t kFrameAttribute = 0x1F;   // white on blue
constexpr std::uint8_t kTitleAttribute = 0x8E;   // blinking yellow on black
constexpr std::uint8_t kFieldAttribute = 0x17;   // light grey on blue
constexpr std::uint8_t kLettersAttribute = 0x3C;  // light red on cyan

constexpr int kTitleRow = 3;
constexpr int kFrameBottom = 12;
constexpr int kFieldsTop = 13, kFieldsBottom = 17;

std::string_view title(FormLanguage language) {
  return language == FormLanguage::Dutch ? "BESTANDSAANVRAAG" : "FILE REQUEST";
}

// Shading and colours that change from cell to cell, so a cell drawn in the
// wrong place or colour shows.
ImageCell shade(int row, int column) {
  auto character = static_cast<std::uint8_t>(kLightShade + (row + column) % 3);
  auto foreground = static_cast<std::uint8_t>(1 + (row * 5 + column) % 15);
  auto background = static_cast<std::uint8_t>((row + 2 * column) % 8);
  return ImageCell{character, terminal::make_attribute(foreground, background, false)};
}

ImageCell frame_cell(FormLanguage language, int row, int column) {
  bool top = row == 1, bottom = row == kFrameBottom, left = column == 1, right = column == 80;
  if (top || bottom) {
    std::uint8_t corner = top ? (left ? kDoubleTopLeft : kDoubleTopRight) : (left ? kDoubleBottomLeft : kDoubleBottomRight);
    return ImageCell{left || right ? corner : kDoubleHorizontal, kFrameAttribute};
  }
  if (left || right) return ImageCell{kDoubleVertical, kFrameAttribute};
  std::string_view text = title(language);
  int title_start = 41 - static_cast<int>(text.size()) / 2;
  if (row == kTitleRow && column >= title_start && column < title_start + static_cast<int>(text.size())) {
    return ImageCell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(column - title_start)]), kTitleAttribute};
  }
  return shade(row, column);
}

}  // namespace

ImageCell form_image_cell(FormLanguage language, int row, int column) {
  if (row <= kFrameBottom) return frame_cell(language, row, column);
  if (row <= kFieldsBottom) {
    if (column <= kBlankColumns) return ImageCell{' ', kFieldAttribute};
    return ImageCell{static_cast<std::uint8_t>('a' + (row * 7 + column) % 26), kLettersAttribute};
  }
  return shade(row, column);
}

std::string form_image_file(FormLanguage language) {
  return whole_screen_image([&](int row, int column) { return form_image_cell(language, row, column); });
}

FormHome::FormHome() {
  write_screen("EntrFrNL.bsv", form_image_file(FormLanguage::Dutch));
  write_screen("EntrFrUK.bsv", form_image_file(FormLanguage::English));
}

ProgramRun FormHome::vorlinde(FormLanguage language) const {
  return run(VORLINDE_PATH, {language == FormLanguage::Dutch ? "1" : "2"});
}

std::string row_start(const TerminalHarness& terminal, int row, int columns) {
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    char32_t c = terminal.cell(row, column).character;
    // Only ASCII is compared this way; anything else reads as '?'.
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return trim_right(text);
}

bool wait_for_field(TerminalHarness& terminal, const std::string& prompt, int row) {
  return terminal.wait_until([&] {
    CursorState cursor = terminal.cursor();
    return terminal.row_utf8(row).starts_with(prompt) && cursor.visible && cursor.row == row &&
           cursor.column == static_cast<int>(prompt.size()) + 1;
  });
}

}  // namespace e2e
