/*
 * Decodes DXT1, DXT3 and DXT5 images into four-byte pixels. Each entry point gives
 * DecodeBlockImage the block size and a function that turns one block into 16 pixels, blue first.
 * DXT1 uses the colour decoder alone; the other two pair it with an alpha decoder that replaces
 * just the fourth byte of each pixel.
 */
#include "engine/zbimage/s3tc_decoder.h"

#include <cstring>

#include "engine/zbimage/block_image_writer.h"
#include "engine/zbimage/three_dc_decoder.h"

namespace zubo::image {

namespace {

uint16_t ReadS3tcWord16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

// Put together byte by byte, so the result depends neither on the host's byte order nor on the
// block's alignment.
uint32_t ReadS3tcWord32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// Bit replication: the top bits fill the low bits, so full intensity stays 255.
void Expand565(uint16_t colour, uint8_t* bgra) {
    const unsigned r = colour >> 11;
    const unsigned g = (colour >> 5) & 0x3F;
    const unsigned b = colour & 0x1F;
    // A 5-bit 16 becomes 128 + 4 = 132 and 31 becomes 248 + 7 = 255; a 6-bit 32 becomes 128 + 2 =
    // 130.
    bgra[0] = static_cast<uint8_t>(b << 3 | b >> 2);
    bgra[1] = static_cast<uint8_t>(g << 2 | g >> 4);
    bgra[2] = static_cast<uint8_t>(r << 3 | r >> 2);
    bgra[3] = 255;
}

// The three-colour mode (c0 <= c1) holds for the colour blocks of all three formats.
void DecodeS3tcColourBlock(const uint8_t* block, uint8_t pixels[16][4]) {
    const uint16_t c0 = ReadS3tcWord16(block);
    const uint16_t c1 = ReadS3tcWord16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    for (int channel = 0; channel < 3; ++channel) {
        const unsigned a = palette[0][channel];
        const unsigned b = palette[1][channel];
        // The raw 16-bit words choose the mode, not the expanded colours. For channel values 255
        // and 0, the four-colour mode adds 170 and 85, the three-colour mode 127 and a transparent
        // black.
        if (c0 <= c1) {
            palette[2][channel] = static_cast<uint8_t>((a + b) / 2);
            palette[3][channel] = 0;
        } else {
            palette[2][channel] = static_cast<uint8_t>((2 * a + b) / 3);
            palette[3][channel] = static_cast<uint8_t>((a + 2 * b) / 3);
        }
    }
    palette[2][3] = 255;
    palette[3][3] = c0 <= c1 ? 0 : 255;
    const uint32_t indices = ReadS3tcWord32(block + 4);
    for (int i = 0; i < 16; ++i) {
        // Pixel 0 has the lowest two bits: a first index byte of 0xE4 gives pixels 0 to 3 the
        // entries 0, 1, 2, 3. All four bytes are written, so a separate alpha must be stored after
        // the colour.
        std::memcpy(pixels[i], palette[(indices >> (2 * i)) & 3], 4);
    }
}

void DecodeS3tcExplicitAlpha(const uint8_t* block, uint8_t pixels[16][4]) {
    for (int i = 0; i < 16; ++i) {
        // The low half of a byte belongs to the even pixel: 0x3A gives 10 and then 3, which scale
        // to 170 and 51.
        const unsigned value = (block[i / 2] >> (4 * (i % 2))) & 15;
        pixels[i][3] = static_cast<uint8_t>(value * 255 / 15);
    }
}

// The DXT5 alpha block is a 3Dc channel block.
void DecodeS3tcInterpolatedAlpha(const uint8_t* block, uint8_t pixels[16][4]) {
    uint8_t values[16];
    Decode3DCBlock(values, block);
    for (int i = 0; i < 16; ++i) {
        pixels[i][3] = values[i];
    }
}

}  // namespace

void DecodeDXT1Image(const uint8_t* blocks, unsigned width, unsigned height, uint8_t* out, unsigned outPitch,
                     bool swapRB) {
    DecodeBlockImage(blocks, 8, DecodeS3tcColourBlock, width, height, out, outPitch, swapRB);
}

void DecodeDXT3Image(const uint8_t* blocks, unsigned width, unsigned height, uint8_t* out, unsigned outPitch,
                     bool swapRB) {
    DecodeBlockImage(blocks, 16, DecodeAlphaFirstBlock<DecodeS3tcColourBlock, DecodeS3tcExplicitAlpha>, width, height,
                     out, outPitch, swapRB);
}

void DecodeDXT5Image(const uint8_t* blocks, unsigned width, unsigned height, uint8_t* out, unsigned outPitch,
                     bool swapRB) {
    DecodeBlockImage(blocks, 16, DecodeAlphaFirstBlock<DecodeS3tcColourBlock, DecodeS3tcInterpolatedAlpha>, width,
                     height, out, outPitch, swapRB);
}

}  // namespace zubo::image
