#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace async {

// Two lowercase hexadecimal digits per byte, high nibble first.
std::string to_hex(const uint8_t* data, std::size_t length);
std::string to_hex(std::string_view bytes);

}  // namespace async
