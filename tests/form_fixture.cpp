// The form tests' BBS home and its drawing.
#include "tests/form_fixture.h"

#include <filesystem>
#include <string_view>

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
  return ImageCell{character, static_cast<std::uint8_t>(background << 4 | foreground)};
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
  std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};  // 0xB800:0, 4000 bytes
  for (int row = 1; row <= TerminalHarness::kRows; ++row) {
    for (int column = 1; column <= TerminalHarness::kColumns; ++column) {
      ImageCell cell = form_image_cell(language, row, column);
      bytes += static_cast<char>(cell.character);
      bytes += static_cast<char>(cell.attribute);
    }
  }
  return bytes;
}

FormHome::FormHome() {
  std::string screens = *this / "screens";
  std::filesystem::create_directory(screens);
  host::testing::write_file(*this / "GaLmOr.cfg", ";VORLINDE\r\n" + screens + "\r\n");
  host::testing::write_file(screens + "/EntrFrNL.bsv", form_image_file(FormLanguage::Dutch));
  host::testing::write_file(screens + "/EntrFrUK.bsv", form_image_file(FormLanguage::English));
}

std::optional<std::string> FormHome::request_bytes() const {
  if (!std::filesystem::exists(request_file())) return std::nullopt;
  return host::testing::read_file(request_file());
}

ProgramRun FormHome::vorlinde(FormLanguage language) const {
  ProgramRun run;
  run.program = VORLINDE_PATH;
  run.arguments = {language == FormLanguage::Dutch ? "1" : "2"};
  set_variable(run.environment, "RA", directory_.path());
  return run;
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

std::optional<ExitStatus> answer_closing_prompt(TerminalHarness& terminal) {
  auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!terminal.send("x")) break;
    if (auto status = terminal.wait_for_exit(250ms)) return status;
  }
  return terminal.wait_for_exit(0ms);
}

}  // namespace e2e
