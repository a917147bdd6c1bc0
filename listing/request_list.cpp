// vorlesk: the shared start-up, then the list.
#include "listing/request_list.h"

#include "console/termination.h"

namespace listing {

void run_vorlesk(console::Console& console) {
  common::StartupState state = common::run_startup(console);
  (void)state;
  console::end_program(console);
}

}  // namespace listing
