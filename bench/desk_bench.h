// vordesk on a request file of 10^6 requests: its peak memory, and how long
// done keeps callers out.
#pragma once

namespace bench {

void register_desk_benchmarks();

}  // namespace bench
