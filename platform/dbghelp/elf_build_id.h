#pragma once

#include <cstddef>
#include <cstdint>

namespace dbghelp {

// The GNU build id of the ELF image mapped at base (its first mapping, which holds the ELF and
// program headers), read from the image's notes in memory; the id's length, 0 when it has none.
size_t ReadElfBuildId(uint64_t base, uint8_t* out, size_t capacity);

}  // namespace dbghelp
