// vorlesk: the sysop pages through the requests.
#include "console/termination.h"
#include "listing/request_list.h"

int main(int argc, char** argv) { return console::run_program_main(listing::kIdentity, argc, argv, listing::run_vorlesk); }
