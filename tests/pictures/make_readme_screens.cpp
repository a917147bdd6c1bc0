// Writes the README's screens as screen images into the directory given,
// one NAME.bsv each, for vorscreen png to draw (the readme-pictures target).
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "tests/pictures/readme_screens.h"
#include "tests/support/screen_image_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_readme_screens DIRECTORY\n");
    return 2;
  }
  try {
    for (const pictures::ReadmeScreen& screen : pictures::readme_screens()) {
      std::string path = std::string(argv[1]) + "/" + screen.name + ".bsv";
      std::string_view cells(reinterpret_cast<const char*>(screen.cells.data()), screen.cells.size());
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << e2e::whole_screen_image(cells);
      if (!out.flush()) throw std::runtime_error(path + ": could not be written");
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_readme_screens: %s\n", error.what());
    return 1;
  }
  return 0;
}
