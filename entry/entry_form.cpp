// vorlinde: the shared start-up, then the form.
#include "entry/entry_form.h"

#include "console/termination.h"

namespace entry {

void run_vorlinde(console::Console& console) {
  common::StartupState state = common::run_startup(console);
  (void)state;
  console::end_program(console);
}

}  // namespace entry
