// Time from start to the first frame, vorlinde next to a minimal C program.
#pragma once

namespace bench {

void register_startup_benchmarks();

}  // namespace bench
