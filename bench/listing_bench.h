// vorlesk paging through long request files: time and peak memory.
#pragma once

namespace bench {

void register_listing_benchmarks();

}  // namespace bench
