#include "engine/python/pycrypto/counter.h"

#include <cstring>

namespace zubo::pycrypto {

Counter::Counter(std::string_view prefix, std::string_view initial, std::string_view suffix, bool littleEndian,
                 bool allowWraparound)
    : fieldOffset(prefix.size()),
      fieldSize(initial.size()),
      littleEndian(littleEndian),
      allowWraparound(allowWraparound) {
    block.reserve(prefix.size() + initial.size() + suffix.size());
    block.insert(block.end(), prefix.begin(), prefix.end());
    block.insert(block.end(), initial.begin(), initial.end());
    block.insert(block.end(), suffix.begin(), suffix.end());
}

bool Counter::Take(uint8_t* out) {
    if (carry && !allowWraparound) {
        return false;
    }
    std::memcpy(out, block.data(), block.size());
    uint8_t* field = block.data() + fieldOffset;
    for (size_t step = 0; step < fieldSize; ++step) {
        uint8_t& byte = field[littleEndian ? step : fieldSize - 1 - step];
        if (++byte != 0) {
            return true;
        }
    }
    carry = true;
    return true;
}

}  // namespace zubo::pycrypto
