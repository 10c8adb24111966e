/*
 * Supplies one compressed block that, repeated, fills an image with a single colour. Both public
 * functions store the block size first and then choose by format index: indices 6, 15 and 26 to 39
 * can have a block built on request, while the remaining supported ones share constant white
 * blocks. Built blocks live in one mutex-guarded map, filled on first request, so callers on
 * several threads share it and may keep the returned pointers.
 */
#include "engine/zbimage/pixel_format_blocks.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <utility>

#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::image {

namespace {

using Block = std::array<uint8_t, 16>;

// The last four bytes are the colour word 0xFFFFFFFE: bit 0, the mode flag, is clear and both
// block colours are opaque white, so the modulation bits in the first four bytes do not affect the
// result.
constexpr Block kPvrtc2bppBlock = {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF};
constexpr Block kPvrtc4bppBlock = {0xAA, 0xAA, 0xAA, 0xAA, 0xFE, 0xFF, 0xFF, 0xFF};
constexpr Block kEtcWhiteBlock = {0xF8, 0xF8, 0xF8, 0x02, 0x00, 0x00, 0x00, 0x00};
constexpr Block kEtcPunchThroughWhiteBlock = {0xF8, 0xF8, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr Block kDxt5WhiteBlock = {0xFF, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
constexpr Block kEtc2RgbaWhiteBlock = {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0xF8, 0xF8, 0xF8, 0x02, 0x00, 0x00, 0x00, 0x00};
constexpr Block kAstcGreyBlock = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0xFF};

bool IsASTC2D(unsigned index) { return index >= 26 && index <= 39; }

// Equal endpoints with all-zero selectors give one flat colour, at 5:6:5 precision. For r 255, g
// 128, b 0 the colour is 0xFC00, stored low byte first as 00 FC.
Block MakeDxt5Block(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint16_t colour = static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    const uint8_t low = static_cast<uint8_t>(colour & 0xFF);
    const uint8_t high = static_cast<uint8_t>(colour >> 8);
    return {a, a, 0, 0, 0, 0, 0, 0, low, high, low, high, 0, 0, 0, 0};
}

// The zero second byte is a multiplier of 0, so each pixel's alpha is the base value a.
Block MakeEtc2RgbaBlock(uint8_t a) {
    Block block = {a, 0, 0, 0, 0, 0, 0, 0};
    std::copy(kEtcWhiteBlock.begin(), kEtcWhiteBlock.begin() + 8, block.begin() + 8);
    return block;
}

// Void-extent block: the colour channels are 16-bit values.
Block MakeAstcBlock(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Block block = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8_t channels[4] = {r, g, b, a};
    // Each channel is little-endian with the 8-bit value in the high byte, so 0x80 becomes 0x80FF.
    for (int i = 0; i < 4; ++i) {
        block[8 + 2 * i] = 0xFF;
        block[9 + 2 * i] = channels[i];
    }
    return block;
}

// Every colour asked for keeps its own block for the life of the process, so a pointer handed out is never
// overwritten by a later request for another colour.
class SolidColorBlocks {
public:
    const uint8_t* Get(unsigned family, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        const uint32_t rgba = (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | a;
        // The lock covers both the insertion and the fill, so no other thread can receive an entry
        // that is still zeroed.
        std::lock_guard<std::mutex> guard(lock);
        auto [entry, added] = blocks.try_emplace(std::make_pair(family, rgba));
        if (added) {
            entry->second = family == 6    ? MakeDxt5Block(r, g, b, a)
                            : family == 15 ? MakeEtc2RgbaBlock(a)
                                           : MakeAstcBlock(r, g, b, a);
        }
        // Map nodes do not move when others are inserted, which keeps this pointer valid after the
        // lock is released.
        return entry->second.data();
    }

private:
    std::mutex lock;
    std::map<std::pair<unsigned, uint32_t>, Block> blocks;
};

SolidColorBlocks& ColourBlocks() {
    // Never destroyed: blocks handed out stay valid during static destruction too.
    static SolidColorBlocks* instance = new SolidColorBlocks;
    return *instance;
}

const uint8_t* ConstantBlock(unsigned index) {
    switch (index) {
        case 7:
        case 8:
            return kPvrtc2bppBlock.data();
        case 9:
        case 10:
            return kPvrtc4bppBlock.data();
        case 13:
        case 14:
            return kEtcWhiteBlock.data();
        case 16:
            return kEtcPunchThroughWhiteBlock.data();
        default:
            return nullptr;
    }
}

void StoreBlockBytes(unsigned index, unsigned* blockBytes) {
    if (blockBytes != nullptr) {
        *blockBytes = GetBlockBytes(index);
    }
}

}  // namespace

const uint8_t* GetSolidColorBlock(unsigned index, uint8_t r, uint8_t g, uint8_t b, uint8_t a, unsigned* blockBytes) {
    StoreBlockBytes(index, blockBytes);
    if (index == 6 || index == 15) {
        return ColourBlocks().Get(index, r, g, b, a);
    }
    if (IsASTC2D(index)) {
        // A void-extent block does not depend on the footprint, so the ASTC sizes share entries
        // under key 26.
        return ColourBlocks().Get(26, r, g, b, a);
    }
    return ConstantBlock(index);
}

const uint8_t* GetFillBlock(unsigned index, unsigned* blockBytes) {
    StoreBlockBytes(index, blockBytes);
    if (index == 6) {
        return kDxt5WhiteBlock.data();
    }
    if (index == 15) {
        return kEtc2RgbaWhiteBlock.data();
    }
    if (IsASTC2D(index)) {
        return kAstcGreyBlock.data();
    }
    return ConstantBlock(index);
}

}  // namespace zubo::image
