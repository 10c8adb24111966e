#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zubo::pycrypto {

// CTR's counter block: a fixed prefix, a counter field in big- or little-endian order and a
// fixed suffix. The field steps by one after each block it gives.
class Counter {
public:
    Counter(std::string_view prefix, std::string_view initial, std::string_view suffix, bool littleEndian,
            bool allowWraparound);

    size_t Size() const { return block.size(); }
    // Writes `count` blocks one after another, stepping on after each; false once the field has
    // wrapped to zero unless wrapping is allowed (the blocks before that are written and taken).
    bool Take(uint8_t* out, size_t count = 1);
    // OpenSSL's CTR steps the whole block as one big-endian number. When the next `count` blocks are
    // that run (a big-endian field ending the block that does not wrap in them), writes the first
    // and steps past them all; otherwise false with nothing taken.
    bool TakeRun(uint8_t* first, size_t count);

    bool Carry() const { return carry; }
    bool AllowWraparound() const { return allowWraparound; }
    bool LittleEndian() const { return littleEndian; }
    const uint8_t* Field() const { return block.data() + fieldOffset; }
    size_t FieldSize() const { return fieldSize; }

private:
    // Carries a wrap of the field's low bytes into the bytes above them.
    void StepHigh(size_t lowSize);

    std::vector<uint8_t> block;
    size_t fieldOffset;
    size_t fieldSize;
    bool littleEndian;
    bool allowWraparound;
    bool carry = false;
};

}  // namespace zubo::pycrypto
