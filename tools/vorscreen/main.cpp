// vorscreen: the screen image tool of vorlinde and vorlesk.
#include <iostream>

#include "tools/vorscreen/commands.h"
#include "tools/vorscreen/show.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  vorscreen::ToolIo io{std::cout, std::cerr, vorscreen::show_on_terminal};
  int status = vorscreen::run_vorscreen(arguments, io);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "vorscreen: standard output could not be written\n";
    return vorscreen::kFailure;
  }
  return status;
}
