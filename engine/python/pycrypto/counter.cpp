/*
 * Produces the successive blocks of a CTR counter whose stepping field may be longer than a
 * machine word. The block is kept in memory ready to be given next, with up to eight low bytes of
 * the field stepped as one integer and the rest changed by StepHigh only when those wrap. Take
 * writes each block out, while TakeRun gives just the first of a run and skips the counter past
 * it. Both draw on the same block and carry flag, so their calls can be mixed.
 */
#include "engine/python/pycrypto/counter.h"

#include <algorithm>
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

namespace {

// The lowest bytes of the field (at most eight) live in a register while blocks are taken: copying
// a block just after one of its bytes was stepped in memory would stall every block.
uint64_t ReadLow(const uint8_t* bytes, size_t count, bool littleEndian) {
    // Collects the lowest byte first, whichever end it is stored at: the bytes 01 02 read as 258
    // in big-endian order and 513 in little-endian order.
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value |= uint64_t{bytes[littleEndian ? i : count - 1 - i]} << (8 * i);
    }
    return value;
}

void WriteLow(uint8_t* bytes, uint64_t value, size_t count, bool littleEndian) {
    if (count == 8) {
        // The single eight-byte store relies on the machine being little-endian, so only a
        // big-endian field needs its bytes swapped.
        const uint64_t ordered = littleEndian ? value : __builtin_bswap64(value);
        std::memcpy(bytes, &ordered, 8);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        bytes[littleEndian ? i : count - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

}  // namespace

bool Counter::Take(uint8_t* out, size_t count) {
    const size_t size = block.size();
    const size_t lowSize = std::min<size_t>(fieldSize, 8);
    const size_t lowOffset = littleEndian ? fieldOffset : fieldOffset + fieldSize - lowSize;
    // The largest value the low bytes can hold, such as 0xFFFFFF for a 3-byte field. Eight bytes
    // are a case of their own because shifting a 64-bit value by 64 is undefined.
    const uint64_t lowLast = lowSize == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * lowSize)) - 1;
    uint64_t low = ReadLow(block.data() + lowOffset, lowSize, littleEndian);
    bool taken = true;
    for (size_t i = 0; i < count; ++i, out += size) {
        // The test comes before the copy, so the block with the highest value is still given. A
        // one-byte field at FE asked for 3 blocks writes FE and FF, then fails on the third.
        if (carry && !allowWraparound) {
            taken = false;
            break;
        }
        // Cipher blocks are 16 or 8 bytes: copies of a known size stay inline.
        if (size == 16) {
            std::memcpy(out, block.data(), 16);
        } else if (size == 8) {
            std::memcpy(out, block.data(), 8);
        } else {
            std::memcpy(out, block.data(), size);
        }
        // The low bytes in block are out of date during the loop, so each copy gets the current
        // ones written over them. StepHigh does change block itself, and the next copy picks that
        // up.
        WriteLow(out + lowOffset, low, lowSize, littleEndian);
        if (low == lowLast) {
            low = 0;
            StepHigh(lowSize);
        } else {
            ++low;
        }
    }
    // Runs after an early stop as well, so the blocks already given stay taken.
    WriteLow(block.data() + lowOffset, low, lowSize, littleEndian);
    return taken;
}

bool Counter::TakeRun(uint8_t* first, size_t count) {
    if (littleEndian || fieldOffset + fieldSize != block.size() || count == 0 || (carry && !allowWraparound)) {
        return false;
    }
    const size_t lowSize = std::min<size_t>(fieldSize, 8);
    const size_t lowOffset = fieldOffset + fieldSize - lowSize;
    const uint64_t lowLast = lowSize == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * lowSize)) - 1;
    const uint64_t low = ReadLow(block.data() + lowOffset, lowSize, false);
    // Room above the low bytes lets them carry once; the field itself must not wrap.
    const bool highRoom =
        std::any_of(block.data() + fieldOffset, block.data() + lowOffset, [](uint8_t byte) { return byte != 0xff; });
    // The step after the run counts too: with a one-byte field at F0, 15 blocks end with the field
    // at FF and are allowed, but 16 would bring it to zero and are left to Take.
    if (!highRoom && count > lowLast - low) {
        return false;
    }
    std::memcpy(first, block.data(), block.size());
    const uint64_t next = (low + count) & lowLast;
    WriteLow(block.data() + lowOffset, next, lowSize, false);
    // A smaller result means that the low bytes wrapped, which the test above allows only for a
    // field longer than eight bytes with room higher up.
    if (next < low) {
        StepHigh(lowSize);
    }
    return true;
}

// Adds one to the bytes above the low part, going on only while a byte turns to zero: 00 FF
// becomes 01 00 in big-endian order. Running out of bytes, or having none, means the whole field
// wrapped, and carry then stays set.
void Counter::StepHigh(size_t lowSize) {
    uint8_t* field = block.data() + fieldOffset;
    for (size_t step = lowSize; step < fieldSize; ++step) {
        uint8_t& byte = field[littleEndian ? step : fieldSize - 1 - step];
        if (++byte != 0) {
            return;
        }
    }
    carry = true;
}

}  // namespace zubo::pycrypto
