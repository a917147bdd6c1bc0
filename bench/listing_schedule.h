// Where each wait for Enter falls in vorlesk's terminal output, so that a
// terminal run can send each Enter just after the page that waits for it
// and every page is drawn (an Enter typed ahead would let vorlesk go on
// without drawing). Found by running vorlesk in-process on a host that
// draws with the real renderer, as on a UTF-8 xterm, and answers every wait
// with Enter: the renderer is deterministic, so the real run writes the
// same bytes.
#pragma once

#include <cstddef>
#include <vector>

#include "bench/bbs_home.h"

namespace bench {

struct ListingSchedule {
  std::vector<std::size_t> waits;  // output bytes written before each wait, in order
  std::size_t total_bytes = 0;     // everything written, the ending included
};

ListingSchedule listing_schedule(const BbsHome& home);

}  // namespace bench
