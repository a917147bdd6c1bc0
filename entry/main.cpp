// vorlinde: a caller leaves a request for a file.
#include "console/termination.h"
#include "entry/entry_form.h"

int main(int argc, char** argv) { return console::run_program_main(entry::kIdentity, argc, argv, entry::run_vorlinde); }
