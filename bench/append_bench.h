// One vorlinde append to a small and to a huge request file.
#pragma once

namespace bench {

void register_append_benchmarks();

}  // namespace bench
