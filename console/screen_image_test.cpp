// The screen image loader against real files: where the header sends the
// data, what a short or odd file does to the screen, and the open failures.
#include "console/screen_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "console/screen.h"
#include "console/termination.h"
#include "console/test_support.h"
#include "tests/doubles/fake_host.h"
#include "tests/doubles/test_directory.h"

namespace console {
namespace {

using host::testing::TestDirectory;
using host::testing::write_file;

constexpr std::size_t kScreenBytes = 4000;
constexpr std::uint16_t kTextSegment = 0xB800;

// The n-th data byte of an image: never equal to a byte of the screen the
// image is loaded over, so every replaced byte shows.
char data_byte(std::size_t n) { return static_cast<char>(0x80 | (n % 64)); }

// The screen before loading: 'x' in attribute 0x4F in every cell.
constexpr std::uint8_t kOldCharacter = 'x';
constexpr std::uint8_t kOldAttribute = 0x4F;
std::uint8_t old_byte(std::size_t index) { return index % 2 == 0 ? kOldCharacter : kOldAttribute; }

void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

struct Header {
  std::uint8_t identification = 253;
  std::uint16_t segment = kTextSegment;
  std::uint16_t offset = 0;
  std::uint16_t length = 4000;
};

// A file of the header, `data_count` data bytes and `extra` bytes of 0xEE.
std::string image_file(const Header& header, std::size_t data_count, std::size_t extra = 0) {
  std::string file(1, static_cast<char>(header.identification));
  put16(file, header.segment);
  put16(file, header.offset);
  put16(file, header.length);
  for (std::size_t n = 0; n < data_count; ++n) file += data_byte(n);
  file += std::string(extra, '\xEE');
  return file;
}

struct Loaded {
  int error = 0;  // the run-time error the load ended with, 0 for none
  TextScreen screen;
};

// Loads `name` over the old screen, with the cursor and the colours set to
// values the loader must leave alone.
Loaded load_over_old_screen(const std::string& name) {
  host::FakeHost fake;
  Console console(fake, testing::kTestIdentity, {}, {});
  for (std::size_t i = 0; i < kScreenBytes; ++i) console.screen.memory.cells[i] = old_byte(i);
  Loaded loaded;
  try {
    set_color(console, 14, 1);
    locate(console, 5, 9);
    load_screen_image(console, name);
  } catch (const ProgramEnding& ending) {
    loaded.error = ending.error_number;
  }
  loaded.screen = console.screen;
  return loaded;
}

struct ImageCase {
  const char* what;
  std::string file;
  int error;               // 0: loads without error
  std::size_t first, end;  // the screen bytes [first, end) that take data, the rest keep the old screen
  std::size_t first_data;  // the data byte that lands on `first`
};

TEST(LoadScreenImage, DataGoWhereTheHeaderSaysAndNowhereElse) {
  Header whole;
  Header row_two;
  row_two.offset = 160;
  row_two.length = 160;
  Header not_253 = whole;
  not_253.identification = 0;
  Header empty;
  empty.length = 0;
  Header first_row;
  first_row.length = 160;
  Header past_the_end;
  past_the_end.offset = 3900;
  past_the_end.length = 300;
  Header beyond;
  beyond.offset = 5000;
  beyond.length = 10;
  Header other_segment = first_row;
  other_segment.segment = 0xB000;

  const ImageCase cases[] = {
      {"whole screen", image_file(whole, 4000), 0, 0, 4000, 0},
      {"first byte not 253", image_file(not_253, 4000), 0, 0, 4000, 0},
      // Rows 1 to 12 and the first 40 columns of row 13, then "Bad file mode".
      {"4000 announced, 2000 there", image_file(whole, 2000), 54, 0, 2000, 0},
      {"offset 160, length 160: row 2 only", image_file(row_two, 160), 0, 160, 320, 0},
      {"data length 0", image_file(empty, 0, 100), 0, 0, 0, 0},
      {"bytes after the data are not read", image_file(first_row, 160, 500), 0, 0, 160, 0},
      {"data past byte 4000 accepted, not shown", image_file(past_the_end, 300), 0, 3900, 4000, 0},
      {"data wholly past the screen", image_file(beyond, 10), 0, 0, 0, 0},
      {"another segment is placed all the same", image_file(other_segment, 160), 0, 0, 160, 0},
      {"header only", image_file(whole, 0), 54, 0, 0, 0},
      {"six header bytes", image_file(whole, 0).substr(0, 6), 54, 0, 0, 0},
      {"empty file", "", 54, 0, 0, 0},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestDirectory directory;
    write_file(directory / "IMAGE.BSV", c.file);
    Loaded loaded = load_over_old_screen(directory / "IMAGE.BSV");
    EXPECT_EQ(loaded.error, c.error);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < kScreenBytes; ++i) {
      bool replaced = i >= c.first && i < c.end;
      auto expected = static_cast<std::uint8_t>(replaced ? data_byte(c.first_data + i - c.first) : old_byte(i));
      if (loaded.screen.memory.cells[i] != expected && wrong++ < 5) {
        ADD_FAILURE() << "screen byte " << i << " (row " << i / 160 + 1 << ", column " << i % 160 / 2 + 1
                      << ") is " << int{loaded.screen.memory.cells[i]} << ", not " << int{expected};
      }
    }
    // Cursor and colours as they were.
    EXPECT_EQ(loaded.screen.row, 5);
    EXPECT_EQ(loaded.screen.column, 9);
    EXPECT_EQ(loaded.screen.foreground, 14);
    EXPECT_EQ(loaded.screen.background, 1);
    EXPECT_EQ(loaded.screen.attribute, 0x1E);
  }
}

TEST(LoadScreenImage, TheWrapPendingStateSurvivesTheLoad) {
  TestDirectory directory;
  write_file(directory / "IMAGE.BSV", image_file(Header{}, 4000));
  host::FakeHost fake;
  Console console(fake, testing::kTestIdentity, {}, {});
  locate(console, 3, 71);
  put_text(console, "0123456789");  // into column 80: wrap pending
  load_screen_image(console, directory / "IMAGE.BSV");
  EXPECT_EQ(console.screen.row, 3);
  EXPECT_EQ(console.screen.column, kWrapPending);
}

struct OpenFailure {
  const char* what;
  std::string name;  // inside the test directory, or as it stands when absolute
  int error;
};

TEST(LoadScreenImage, OpenFailuresLeaveTheScreenAlone) {
  TestDirectory directory;
  std::filesystem::create_directory(directory / "ADIR.BSV");
  const OpenFailure cases[] = {
      {"missing file", directory / "NONE.BSV", 53},
      {"missing directory", directory / "NODIR/IMAGE.BSV", 76},
      {"a directory in place of the file", directory / "ADIR.BSV", 75},
      {"empty name", "", 52},
      {"a name the rules refuse", directory / "A<B.BSV", 64},
  };
  for (const OpenFailure& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded loaded = load_over_old_screen(c.name);
    EXPECT_EQ(loaded.error, c.error);
    for (std::size_t i = 0; i < kScreenBytes; ++i) {
      ASSERT_EQ(loaded.screen.memory.cells[i], old_byte(i)) << "screen byte " << i;
    }
  }
}

}  // namespace
}  // namespace console
