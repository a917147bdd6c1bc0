// Any screen image file: loading it puts exactly the bytes the header
// names into the cells at the offset it names (none beyond the 4000 bytes
// of the screen), leaves every other cell, the cursor and the colours as
// they were, and fails with error 54 exactly when the file is shorter than
// its header or than the data it announces.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/screen_image.h"
#include "console/termination.h"
#include "fuzz/fuzz_support.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const fuzzing::MemoryFile file;
  file.set(bytes);

  fuzzing::FuzzConsole run;
  console::TextScreen& screen = run.console.screen;
  auto& cells = screen.memory.cells;
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i * 7 + 3);
  screen.row = 5;
  screen.column = 81;
  screen.foreground = 14;
  screen.attribute = 0x1E;
  console::TextScreen before = screen;

  bool short_file = false;
  try {
    console::load_screen_image(run.console, file.name());
  } catch (const console::ProgramEnding& ending) {
    require(ending.kind == console::ProgramEnding::Kind::Error && ending.error_number == 54,
            "a screen image fails only with error 54");
    short_file = true;
  }

  auto expected = before.memory.cells;
  bool expected_short = size < 7;
  if (!expected_short) {
    std::size_t offset = data[3] | (data[4] << 8);
    std::size_t length = data[5] | (data[6] << 8);
    std::size_t present = std::min(length, size - 7);
    expected_short = present < length;
    for (std::size_t i = 0; i < present; ++i) {
      if (offset + i < expected.size()) expected[offset + i] = data[7 + i];
    }
  }
  require(short_file == expected_short, "error 54 exactly for a file shorter than it says");
  require(cells == expected, "the cells hold the image's bytes where its header puts them, and nothing else changed");
  require(screen.row == before.row && screen.column == before.column && screen.attribute == before.attribute &&
              screen.foreground == before.foreground && screen.background == before.background,
          "the cursor and the colours stay");
  return 0;
}
