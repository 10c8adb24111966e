#pragma once

#include <cstddef>
#include <string>

namespace zubo::common {

// Two lower-case hexadecimal digits per byte, high nibble first.
std::string LowerHex(const void* bytes, size_t length);

}  // namespace zubo::common
