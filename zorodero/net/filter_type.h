#pragma once

#include <cstdint>

namespace async::filter {

// Comparison kinds the scripts read as numbers.
enum ftype : int32_t { eq = 0, ne = 1, gt = 2, ge = 3, lt = 4, le = 5 };

}  // namespace async::filter
