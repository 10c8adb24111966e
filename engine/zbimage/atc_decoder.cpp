/*
 * Expands ATC blocks into blue, green, red, alpha bytes. The public function picks the block
 * layout by index and hands DecodeBlockImage a matching decoder, which runs once for each 4 x 4
 * block. Where alpha is stored, DecodeAlphaFirstBlock runs the colour decoder on the second eight
 * bytes and then an alpha decoder on the first eight. That order matters, because the colour step
 * fills the alpha byte with 255.
 */
#include "engine/zbimage/atc_decoder.h"

#include <cmath>

#include "engine/zbimage/block_image_writer.h"

namespace zubo::image {

namespace {

constexpr unsigned kAtcRgb = 21;
constexpr unsigned kAtcExplicitAlpha = 22;
constexpr unsigned kAtcInterpolatedAlpha = 23;

uint16_t Read16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint8_t ToByte(float fraction) {
    const float scaled = std::fabs(fraction) * 255.0f;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

// Channels as fractions of their maximum, red, green, blue.
struct Colour {
    float channel[3];
};

void DecodeColourBlock(const uint8_t* block, uint8_t pixels[16][4]) {
    const uint16_t word0 = Read16(block);
    const uint16_t word1 = Read16(block + 2);
    // The first colour has five bits a channel and leaves its top bit free as the palette mode;
    // the second spends all 16 bits as 5-6-5.
    const Colour c0 = {{((word0 >> 10) & 31) / 31.0f, ((word0 >> 5) & 31) / 31.0f, (word0 & 31) / 31.0f}};
    const Colour c1 = {{(word1 >> 11) / 31.0f, ((word1 >> 5) & 63) / 63.0f, (word1 & 31) / 31.0f}};
    Colour palette[4];
    for (int i = 0; i < 3; ++i) {
        const float a = c0.channel[i];
        const float b = c1.channel[i];
        if ((word0 & 0x8000) == 0) {
            palette[0].channel[i] = a;
            palette[1].channel[i] = a + (b - a) / 3.0f;
            palette[2].channel[i] = a + 2.0f * (b - a) / 3.0f;
            palette[3].channel[i] = b;
        } else {
            // With the top bit set, entry 0 is black and entry 1 is the first colour less a
            // quarter of the second, which can fall below zero; ToByte handles that.
            palette[0].channel[i] = 0.0f;
            palette[1].channel[i] = a - b / 4.0f;
            palette[2].channel[i] = a;
            palette[3].channel[i] = b;
        }
    }
    uint8_t bgra[4][4];
    for (int entry = 0; entry < 4; ++entry) {
        bgra[entry][0] = ToByte(palette[entry].channel[2]);
        bgra[entry][1] = ToByte(palette[entry].channel[1]);
        bgra[entry][2] = ToByte(palette[entry].channel[0]);
        bgra[entry][3] = 255;
    }
    const uint32_t indices =
        uint32_t{block[4]} | uint32_t{block[5]} << 8 | uint32_t{block[6]} << 16 | uint32_t{block[7]} << 24;
    // Two bits a pixel, lowest bits first: pixel 5 uses bits 10 and 11.
    for (int i = 0; i < 16; ++i) {
        const uint8_t* colour = bgra[(indices >> (2 * i)) & 3];
        for (int c = 0; c < 4; ++c) {
            pixels[i][c] = colour[c];
        }
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t pixels[16][4]) {
    for (int i = 0; i < 16; ++i) {
        // Even pixels take the low nibble. Times 17 stretches 0 to 15 over 0 to 255, so 8 gives
        // 136.
        pixels[i][3] = static_cast<uint8_t>(((block[i / 2] >> (4 * (i % 2))) & 15) * 17);
    }
}

// As the DXT5 alpha block, but the six-value table needs a0 < a1 and the divisions truncate.
void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t pixels[16][4]) {
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    uint8_t table[8] = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
    if (a0 < a1) {
        for (unsigned k = 0; k < 4; ++k) {
            // With a0 = 0 and a1 = 255 the four steps are 51, 102, 153 and 204.
            table[2 + k] = static_cast<uint8_t>(((4 - k) * a0 + (k + 1) * a1) / 5);
        }
        table[6] = 0;
        table[7] = 255;
    } else {
        for (unsigned k = 0; k < 6; ++k) {
            // Equal ends also land here and give eight equal entries.
            table[2 + k] = static_cast<uint8_t>(((6 - k) * a0 + (k + 1) * a1) / 7);
        }
    }
    // Three bits for each of 16 pixels make 48, and an index may straddle two bytes, so the six
    // bytes are joined first.
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i) {
        indices |= uint64_t{block[2 + i]} << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        pixels[i][3] = table[(indices >> (3 * i)) & 7];
    }
}

}  // namespace

void DecodeATCImage(const uint8_t* blocks, uint8_t* out, unsigned width, unsigned height, unsigned outPitch,
                    unsigned compressedIndex) {
    switch (compressedIndex) {
        case kAtcRgb:
            DecodeBlockImage(blocks, 8, DecodeColourBlock, width, height, out, outPitch, false);
            break;
        case kAtcExplicitAlpha:
            DecodeBlockImage(blocks, 16, DecodeAlphaFirstBlock<DecodeColourBlock, DecodeExplicitAlpha>, width, height,
                             out, outPitch, false);
            break;
        case kAtcInterpolatedAlpha:
            DecodeBlockImage(blocks, 16, DecodeAlphaFirstBlock<DecodeColourBlock, DecodeInterpolatedAlpha>, width,
                             height, out, outPitch, false);
            break;
        default:
            break;
    }
}

}  // namespace zubo::image
