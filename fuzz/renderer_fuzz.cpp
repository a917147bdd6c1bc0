// Any sequence of frames, in either encoding and with any mix of terminal
// capabilities: everything the renderer
// sends is its own sequences (cursor moves, erases, repeats, colours, the print
// window's scroll, the cursor's shape and visibility, autowrap), CR, LF, BS
// and the glyphs of the cells. No cell byte reaches the terminal as a
// control: no byte below 32 or 127 outside a sequence, no C1 character in
// UTF-8, no BEL. A frame the terminal already shows costs nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "terminal/print_window.h"
#include "terminal/renderer.h"
#include "tests/support/terminal_output_check.h"

using fuzzing::require;

namespace {

// Reads the input a byte at a time; 0 once it has run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  int index(int count) { return (next() << 8 | next()) % count; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void set_cell(terminal::Frame& frame, int cell, std::uint8_t character, std::uint8_t attribute) {
  frame.cells[static_cast<std::size_t>(2 * cell)] = character;
  frame.cells[static_cast<std::size_t>(2 * cell + 1)] = attribute;
}

void check(const std::string& output, terminal::Encoding encoding, const char* promise) {
  require(check_terminal_output(output, encoding, e2e::BellRule::Refused).clean, promise);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes input(data, size);
  terminal::TerminalProfile profile;
  std::uint8_t options = input.next();
  std::uint8_t capabilities = input.next();
  profile.encoding = (options & 1) != 0 ? terminal::Encoding::Cp437 : terminal::Encoding::Utf8;
  profile.ansi_bbs = (options & 2) != 0;
  // Any mix of what terminals may lack or have.
  using terminal::Capability;
  profile.capabilities.set(Capability::BackgroundErase, (capabilities & 1) == 0);
  profile.capabilities.set(Capability::EraseCharacters, (capabilities & 2) == 0);
  profile.capabilities.set(Capability::Repeat, (capabilities & 4) != 0);
  profile.capabilities.set(Capability::InsertDeleteLines, (capabilities & 8) == 0);
  profile.capabilities.set(Capability::ScrollRegion, (capabilities & 16) == 0);
  profile.bright_by_bold = (capabilities & 32) != 0;
  profile.capabilities.set(Capability::AutowrapSwitch, (capabilities & 64) == 0);
  profile.capabilities.set(Capability::CursorShapes, (capabilities & 128) == 0);

  terminal::Renderer renderer(profile);
  std::string output = renderer.start();
  terminal::Frame frame;
  while (input.more()) {
    switch (input.next() % 8) {
      case 0:
        set_cell(frame, input.index(2000), input.next(), input.next());
        break;
      case 1: {
        int row = input.next() % 25;
        std::uint8_t character = input.next();
        std::uint8_t attribute = input.next();
        for (int column = 0; column < 80; ++column) set_cell(frame, row * 80 + column, character, attribute);
        break;
      }
      case 2:
        terminal::scroll_print_window(frame.cells, 1 + input.next() % 24, input.next());
        break;
      case 3:
        frame.cursor_row = 1 + input.next() % 25;
        frame.cursor_column = 1 + input.next() % 80;
        frame.cursor_visible = (input.next() & 1) != 0;
        frame.cursor_shape = (input.next() & 1) != 0 ? terminal::CursorShape::HalfBlock : terminal::CursorShape::Underline;
        break;
      case 4: {
        // A run of cells, as a printed text leaves them.
        int start = input.index(2000);
        int length = input.next();
        std::uint8_t attribute = input.next();
        for (int cell = start; cell < std::min(2000, start + length); ++cell) set_cell(frame, cell, input.next(), attribute);
        break;
      }
      case 5: {
        std::string drawn;
        renderer.render(frame, drawn);
        output += drawn;
        std::string again;
        renderer.render(frame, again);
        require(again.empty(), "a frame the terminal already shows costs nothing");
        break;
      }
      case 6:
        renderer.invalidate();
        break;
      default:
        renderer.render(frame, output);
        break;
    }
  }
  renderer.render(frame, output);
  check(output, profile.encoding, "the renderer sends only its own sequences and glyphs");
  check(renderer.finish(), profile.encoding, "giving the terminal back sends only the renderer's own sequences");
  return 0;
}
