// The README's pictures are what vorscreen png draws today from the demo
// screens with the programs' texts over them; after a change to either,
// `cmake --build build --target readme-pictures` makes them again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/doubles/test_directory.h"
#include "tests/pictures/readme_screens.h"
#include "tests/support/pipe_run.h"
#include "tests/support/png_pixels.h"
#include "tests/support/screen_image_file.h"

namespace pictures {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

e2e::Pixels decoded(const std::string& path) {
  std::string why;
  std::optional<e2e::Pixels> pixels = e2e::decode_png(read_file(path), &why);
  EXPECT_TRUE(pixels) << path << ": " << why;
  return pixels.value_or(e2e::Pixels{});
}

TEST(ReadmePictures, MatchWhatVorscreenDrawsFromTheDemoScreens) {
  host::testing::TestDirectory directory;
  for (const ReadmeScreen& screen : readme_screens()) {
    std::string image = directory / (screen.name + ".bsv");
    std::string picture = directory / (screen.name + ".png");
    std::ofstream(image, std::ios::binary)
        << e2e::whole_screen_image(std::string_view(reinterpret_cast<const char*>(screen.cells.data()), screen.cells.size()));
    e2e::ProgramRun run;
    run.program = VORSCREEN_PATH;
    run.arguments = {"png", image, "-o", picture};
    e2e::PipeResult drawn = e2e::run_with_pipes(run);
    ASSERT_EQ(drawn.status, e2e::exited_with(0)) << drawn.error_output;

    std::string committed = std::string(PICTURES_DIR) + "/" + screen.name + ".png";
    EXPECT_EQ(e2e::first_difference(decoded(picture), decoded(committed)), "")
        << committed << " is no longer what the programs show on the demo screens; "
        << "make the pictures again with: cmake --build build --target readme-pictures";
  }
}

}  // namespace
}  // namespace pictures
