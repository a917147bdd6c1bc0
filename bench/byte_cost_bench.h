// The byte counts of the measured screens, ours next to ncurses'.
#pragma once

namespace bench {

void register_byte_cost_benchmarks();

}  // namespace bench
