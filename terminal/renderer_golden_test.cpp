// Golden hashes of the renderer's bytes: seeded random frame sequences, and
// a list paged and scrolled as a pager shows it, on an xterm and an ANSI-BBS
// client.
// A change meant to leave every byte as it was (a faster search, a
// refactoring) must keep these hashes; one meant to send other bytes
// records the new hashes here, once the other renderer tests show the new
// bytes right.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "terminal/renderer.h"
#include "tests/doubles/test_canvas.h"

namespace terminal {
namespace {

using host::testing::Canvas;

constexpr TerminalProfile kUtf8{Encoding::Utf8, false};
const TerminalProfile kCp437 = ansi_bbs_profile("");

// FNV-1a over every byte the renderer sends.
class OutputHash {
 public:
  void add(std::string_view bytes) {
    for (char byte : bytes) value_ = (value_ ^ static_cast<std::uint8_t>(byte)) * 1099511628211u;
  }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
    return text;
  }

 private:
  std::uint64_t value_ = 14695981039346656037u;
};

// A renderer whose every byte goes into the hash.
struct HashedRenderer {
  explicit HashedRenderer(TerminalProfile profile) : renderer(profile) { hash.add(renderer.start()); }
  void draw(const Frame& frame) {
    std::string out;
    renderer.render(frame, out);
    hash.add(out);
  }
  std::string finish() {
    hash.add(renderer.finish());
    return hash.hex();
  }
  Renderer renderer;
  OutputHash hash;
};

// Edits, scrolls, clears, blank rows of mixed backgrounds (which the
// scroll's background turns on), cursor changes and lost terminals.
std::string random_sequences_hash(TerminalProfile profile) {
  std::mt19937 random(20261223);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto attribute = [&] {
    static constexpr std::array<std::uint8_t, 6> kCommon = {0x07, 0x0F, 0x1F, 0x17, 0x4E, 0x70};
    return pick(3) == 0 ? static_cast<std::uint8_t>(pick(256)) : kCommon[static_cast<std::size_t>(pick(6))];
  };
  auto character = [&] {
    return pick(4) == 0 ? static_cast<std::uint8_t>(pick(256)) : static_cast<std::uint8_t>(" .aZ\xCD\xB3"[pick(6)]);
  };

  OutputHash all;
  for (int sequence = 0; sequence < 200; ++sequence) {
    HashedRenderer rig(profile);
    Canvas canvas;
    for (int step = 0; step < 12; ++step) {
      for (int edit = 1 + pick(6); edit > 0; --edit) {
        switch (pick(8)) {
          case 0:
            canvas.put(1 + pick(kRows), 1 + pick(kColumns), character(), attribute());
            break;
          case 1: {
            int row = 1 + pick(kRows);
            int column = 1 + pick(kColumns);
            std::uint8_t a = attribute();
            for (int n = pick(81); n > 0 && column <= kColumns; --n) canvas.put(row, column++, character(), a);
            break;
          }
          case 2:
          case 3:
            canvas.scroll(1 + pick(pick(2) == 0 ? 3 : 23), attribute());
            break;
          case 4:
            if (pick(4) == 0) {
              std::uint8_t c = pick(2) == 0 ? ' ' : character();
              std::uint8_t a = attribute();
              for (int row = 1; row <= kRows; ++row) canvas.fill_row(row, c, a);
            }
            break;
          case 5:
            for (int row = 1 + pick(kRows), rows = 1 + pick(6); rows > 0 && row <= kRows; ++row, --rows) {
              canvas.fill_row(row, ' ', static_cast<std::uint8_t>(pick(256)));
            }
            break;
          case 6:
            canvas.frame.cursor_row = 1 + pick(kRows);
            canvas.frame.cursor_column = 1 + pick(kColumns);
            canvas.frame.cursor_visible = pick(2) == 0;
            canvas.frame.cursor_shape = pick(2) == 0 ? CursorShape::Underline : CursorShape::HalfBlock;
            break;
          default:
            if (pick(10) == 0) rig.renderer.invalidate();
            break;
        }
      }
      rig.draw(canvas.frame);
    }
    all.add(rig.finish());
  }
  return all.hex();
}

// A framed header, then request lines printed one by one below it (past
// row 24 each scrolls rows 1..24 up a row), a prompt and a fresh header
// after every twenty; the status line on row 25 stays.
std::string paged_list_hash(TerminalProfile profile) {
  HashedRenderer rig(profile);
  Canvas canvas;
  canvas.fill_row(25, ' ', 0x70);
  canvas.text(25, 2, "Test BBS  file requests", 0x70);
  int row = 0;
  auto header = [&] {
    for (int r = 1; r <= kPrintWindowRows; ++r) canvas.fill_row(r, ' ', 0x07);
    canvas.fill_row(1, 0xCD, 0x1B);
    for (int r = 2; r <= 4; ++r) {
      canvas.fill_row(r, ' ', 0x1B);
      canvas.put(r, 1, 0xBA, 0x1B);
      canvas.put(r, kColumns, 0xBA, 0x1B);
    }
    canvas.text(3, 10, "File requests", 0x1E);
    canvas.fill_row(5, 0xCD, 0x1B);
    canvas.text(6, 2, "Mailbox - File -> Description", 0x0B);
    row = 7;
  };
  auto print = [&](const std::string& line, std::uint8_t attribute) {
    if (row > kPrintWindowRows) {
      canvas.scroll(1, 0x07);
      row = kPrintWindowRows;
    }
    canvas.text(row++, 1, line, attribute);
    canvas.frame.cursor_row = std::min(row, kPrintWindowRows);
    rig.draw(canvas.frame);
  };
  header();
  for (int n = 1; n <= 60; ++n) {
    print("Caller " + std::to_string(10000 + n) + " - FILE" + std::to_string(1000 + n) + ".ZIP -> Part " +
              std::to_string(n) + " of the weekly upload",
          0x07);
    if (n % 20 == 0) {
      print(" Hit enter to continue", 0x0F);
      header();
      rig.draw(canvas.frame);
    }
  }
  return rig.finish();
}

TEST(RendererGolden, RandomFrameSequencesSendTheRecordedBytes) {
  EXPECT_EQ(random_sequences_hash(kUtf8), "d34ff2a37943ace1");
  EXPECT_EQ(random_sequences_hash(kCp437), "73e825d2f196add7");
}

TEST(RendererGolden, APagedListSendsTheRecordedBytes) {
  EXPECT_EQ(paged_list_hash(kUtf8), "9dc7c0f9d7f0376d");
  EXPECT_EQ(paged_list_hash(kCp437), "4887ef946342581d");
}

}  // namespace
}  // namespace terminal
