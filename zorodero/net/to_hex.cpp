#include "zorodero/net/to_hex.h"

#include "engine/utils/hex_text.h"

namespace async {

std::string to_hex(const uint8_t* data, std::size_t length) { return zubo::common::LowerHex(data, length); }

std::string to_hex(std::string_view bytes) { return zubo::common::LowerHex(bytes.data(), bytes.size()); }

}  // namespace async
