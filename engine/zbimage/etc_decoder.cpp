/*
 * Decodes single 8-byte ETC2 and EAC blocks into 4 x 4 pixels of a caller's image. A block is read
 * as one big-endian 64-bit number, so bit 63 is the top bit of its first byte, and fields are cut
 * out by bit position. Colour blocks go through DecodeColourBlock, which picks a coding mode and
 * fills a DecodedBlock, from which WriteBlock copies the wanted channels. EAC blocks skip that
 * buffer and write their pixels directly. Nothing is kept between calls, so blocks can be decoded
 * in any order.
 */
#include "engine/zbimage/etc_decoder.h"

#include <algorithm>

namespace zubo::image {

namespace {

// Each row holds a small and a large step that DecodeSubBlocks both adds and subtracts: row 0 on a
// base of 100 gives 102, 108, 98 and 92 for indices 0 to 3.
constexpr int kIntensityTable[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

constexpr int kDistanceTable[8] = {3, 6, 11, 16, 23, 32, 41, 64};

// The low four bits of an EAC block's second byte pick the row, a pixel's 3-bit index the column.
// Columns 0 to 3 lower the base; columns 4 to 7 raise it or, in one entry, leave it alone.
constexpr int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

// Channels are int so that sums can leave 0 to 255 before Clamp255 pulls them back. SetPixel
// narrows without clamping, so a colour must be in range by then.
struct Rgb {
    int r;
    int g;
    int b;
};

uint64_t ReadBigEndian64(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Both ends are inclusive: Bits(v, 35, 34) is a two-bit value from 0 to 3. The field must be
// narrower than 64 bits, because the mask shifts by its width.
unsigned Bits(uint64_t value, unsigned high, unsigned low) {
    return static_cast<unsigned>((value >> low) & ((uint64_t{1} << (high - low + 1)) - 1));
}

// The Extend functions widen a field to 8 bits by repeating its top bits below it, so that 0 stays
// 0 and the largest value becomes 255. Five bits of 16 give 128 | 4 = 132. The argument must fit
// the named width.
int Extend4(unsigned v) { return static_cast<int>(v << 4 | v); }
int Extend5(unsigned v) { return static_cast<int>(v << 3 | v >> 2); }
int Extend6(unsigned v) { return static_cast<int>(v << 2 | v >> 4); }
int Extend7(unsigned v) { return static_cast<int>(v << 1 | v >> 6); }
int Clamp255(int v) { return std::clamp(v, 0, 255); }

Rgb Offset(const Rgb& colour, int amount) {
    return {Clamp255(colour.r + amount), Clamp255(colour.g + amount), Clamp255(colour.b + amount)};
}

// Pixel indices: pixel (x, y) has its low bit at bit x * 4 + y and its high bit 16 above.
unsigned PixelIndex(uint64_t bits, unsigned x, unsigned y) {
    // Indices run down the columns, not along the rows: pixel (1, 2) is position 6 and takes its
    // low bit from bit 6 and its high bit from bit 22.
    const unsigned position = x * 4 + y;
    return static_cast<unsigned>(((bits >> (position + 16)) & 1) << 1 | ((bits >> position) & 1));
}

struct DecodedBlock {
    uint8_t rgba[4][4][4];  // [y][x][channel]
};

void SetPixel(DecodedBlock* block, unsigned x, unsigned y, const Rgb& colour, uint8_t alpha) {
    uint8_t* pixel = block->rgba[y][x];
    pixel[0] = static_cast<uint8_t>(colour.r);
    pixel[1] = static_cast<uint8_t>(colour.g);
    pixel[2] = static_cast<uint8_t>(colour.b);
    pixel[3] = alpha;
}

// T and H modes: four paint colours chosen by the pixel index; in punch-through blocks index 2 is transparent.
void DecodePaintColours(uint64_t bits, const Rgb paint[4], bool punchThrough, DecodedBlock* out) {
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            const unsigned index = PixelIndex(bits, x, y);
            if (punchThrough && index == 2) {
                SetPixel(out, x, y, {0, 0, 0}, 0);
            } else {
                SetPixel(out, x, y, paint[index], 255);
            }
        }
    }
}

// Red skips bits 63 to 61 and bit 58: those are spent on making the differential red sum overflow,
// which is how DecodeColourBlock recognises this mode. Only the second base colour is varied by
// the distance; the first is a paint colour as it stands.
void DecodeTMode(uint64_t bits, bool punchThrough, DecodedBlock* out) {
    const Rgb base1 = {Extend4(Bits(bits, 60, 59) << 2 | Bits(bits, 57, 56)), Extend4(Bits(bits, 55, 52)),
                       Extend4(Bits(bits, 51, 48))};
    const Rgb base2 = {Extend4(Bits(bits, 47, 44)), Extend4(Bits(bits, 43, 40)), Extend4(Bits(bits, 39, 36))};
    // Bit 33 lies between the two parts of the index and is left out, as it is the flag bit. Bits
    // 35 and 34 holding 2 and bit 32 set give index 5, a distance of 32.
    const int distance = kDistanceTable[Bits(bits, 35, 34) << 1 | Bits(bits, 32, 32)];
    const Rgb paint[4] = {base1, Offset(base2, distance), base2, Offset(base2, -distance)};
    DecodePaintColours(bits, paint, punchThrough, out);
}

// The fields step around bit 63, bits 55 to 53 and bit 50, which leave the encoder room to keep
// red in range while forcing green out of it.
void DecodeHMode(uint64_t bits, bool punchThrough, DecodedBlock* out) {
    const unsigned r1 = Bits(bits, 62, 59);
    const unsigned g1 = Bits(bits, 58, 56) << 1 | Bits(bits, 52, 52);
    const unsigned b1 = Bits(bits, 51, 51) << 3 | Bits(bits, 49, 47);
    const unsigned r2 = Bits(bits, 46, 43);
    const unsigned g2 = Bits(bits, 42, 39);
    const unsigned b2 = Bits(bits, 38, 35);
    // The order of the two base colours carries the distance index's low bit.
    const unsigned ordered = (r1 << 8 | g1 << 4 | b1) >= (r2 << 8 | g2 << 4 | b2) ? 1 : 0;
    // Equal colours count as ordered. With bit 34 set, bit 32 clear and the first colour not below
    // the second, the index is 4 + 0 + 1 = 5, a distance of 32. The comparison must use the raw
    // 4-bit fields packed as red, green, blue.
    const int distance = kDistanceTable[Bits(bits, 34, 34) << 2 | Bits(bits, 32, 32) << 1 | ordered];
    const Rgb base1 = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const Rgb base2 = {Extend4(r2), Extend4(g2), Extend4(b2)};
    const Rgb paint[4] = {Offset(base1, distance), Offset(base1, -distance), Offset(base2, distance),
                          Offset(base2, -distance)};
    DecodePaintColours(bits, paint, punchThrough, out);
}

// The block holds three colours and no pixel indices: bits 31 to 0 are colour data here. Hence
// there is no transparent index, and alpha is 255 even in punch-through blocks.
void DecodePlanarMode(uint64_t bits, DecodedBlock* out) {
    const Rgb origin = {Extend6(Bits(bits, 62, 57)), Extend7(Bits(bits, 56, 56) << 6 | Bits(bits, 54, 49)),
                        Extend6(Bits(bits, 48, 48) << 5 | Bits(bits, 44, 43) << 3 | Bits(bits, 41, 39))};
    const Rgb horizontal = {Extend6(Bits(bits, 38, 34) << 1 | Bits(bits, 32, 32)), Extend7(Bits(bits, 31, 25)),
                            Extend6(Bits(bits, 24, 19))};
    const Rgb vertical = {Extend6(Bits(bits, 18, 13)), Extend7(Bits(bits, 12, 6)), Extend6(Bits(bits, 5, 0))};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            auto channel = [x, y](int o, int h, int v) {
                // The horizontal and vertical colours belong to x = 4 and y = 4, just outside the
                // block, so weights are quarters and the 2 rounds. With o = 0, h = 255, v = 0,
                // pixel (3, 0) is 767 >> 2 = 191. The clamp is needed because the slopes can add
                // up past either end: o = 255 with h = v = 0 gives -127 at (3, 3).
                return Clamp255((x * (h - o) + y * (v - o) + 4 * o + 2) >> 2);
            };
            const Rgb colour = {channel(origin.r, horizontal.r, vertical.r),
                                channel(origin.g, horizontal.g, vertical.g),
                                channel(origin.b, horizontal.b, vertical.b)};
            SetPixel(out, static_cast<unsigned>(x), static_cast<unsigned>(y), colour, 255);
        }
    }
}

// Two sub-blocks of 2 x 4 (side by side) or, flipped, 4 x 2 (one above the other), each with its base colour
// and intensity table. In punch-through blocks without the opaque bit, index 0 adds nothing and index 2 is
// transparent.
void DecodeSubBlocks(uint64_t bits, const Rgb base[2], bool transparentAllowed, DecodedBlock* out) {
    const unsigned tables[2] = {Bits(bits, 39, 37), Bits(bits, 36, 34)};
    const bool flip = Bits(bits, 32, 32) != 0;
    Rgb palette[2][4];
    for (int half = 0; half < 2; ++half) {
        const int* modifiers = kIntensityTable[tables[half]];
        // Only index 0 changes when transparency is allowed. The entry for index 2 is still filled
        // in but not read in that case, as the pixel loop tests for it first.
        palette[half][0] = Offset(base[half], transparentAllowed ? 0 : modifiers[0]);
        palette[half][1] = Offset(base[half], modifiers[1]);
        palette[half][2] = Offset(base[half], -modifiers[0]);
        palette[half][3] = Offset(base[half], -modifiers[1]);
    }
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            // Flipped blocks split at y = 2, others at x = 2. The pixel index layout is the same
            // for both.
            const unsigned half = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const unsigned index = PixelIndex(bits, x, y);
            if (transparentAllowed && index == 2) {
                SetPixel(out, x, y, {0, 0, 0}, 0);
            } else {
                SetPixel(out, x, y, palette[half][index], 255);
            }
        }
    }
}

// Reads three bits as two's complement, -4 to 3: 5 becomes -3.
int SignExtend3(unsigned v) { return v >= 4 ? static_cast<int>(v) - 8 : static_cast<int>(v); }

// Chooses the mode from the block's own bits. The second base colour is the first plus a signed
// delta, and a sum outside 0 to 31 is not a colour but the signal for another mode.
void DecodeColourBlock(const uint8_t* block, bool punchThrough, DecodedBlock* out) {
    const uint64_t bits = ReadBigEndian64(block);
    // Without punch-through the bit chooses differential coding; with it, it marks the block opaque and the
    // coding is always differential.
    const bool flagBit = Bits(bits, 33, 33) != 0;
    if (!punchThrough && !flagBit) {
        const Rgb base[2] = {{Extend4(Bits(bits, 63, 60)), Extend4(Bits(bits, 55, 52)), Extend4(Bits(bits, 47, 44))},
                             {Extend4(Bits(bits, 59, 56)), Extend4(Bits(bits, 51, 48)), Extend4(Bits(bits, 43, 40))}};
        DecodeSubBlocks(bits, base, false, out);
        return;
    }
    const int r = static_cast<int>(Bits(bits, 63, 59));
    const int g = static_cast<int>(Bits(bits, 55, 51));
    const int b = static_cast<int>(Bits(bits, 47, 43));
    const int r2 = r + SignExtend3(Bits(bits, 58, 56));
    const int g2 = g + SignExtend3(Bits(bits, 50, 48));
    const int b2 = b + SignExtend3(Bits(bits, 42, 40));
    const bool transparentAllowed = punchThrough && !flagBit;
    // The order of these tests matters: in a T block the green and blue positions hold other data
    // and may overflow too, so red must be asked first, then green, then blue. A red of 30 with a
    // delta of 3 makes 33 and selects T mode.
    if (r2 < 0 || r2 > 31) {
        DecodeTMode(bits, transparentAllowed, out);
    } else if (g2 < 0 || g2 > 31) {
        DecodeHMode(bits, transparentAllowed, out);
    } else if (b2 < 0 || b2 > 31) {
        DecodePlanarMode(bits, out);
    } else {
        const Rgb base[2] = {
            {Extend5(static_cast<unsigned>(r)), Extend5(static_cast<unsigned>(g)), Extend5(static_cast<unsigned>(b))},
            {Extend5(static_cast<unsigned>(r2)), Extend5(static_cast<unsigned>(g2)),
             Extend5(static_cast<unsigned>(b2))}};
        DecodeSubBlocks(bits, base, transparentAllowed, out);
    }
}

// Touches only the first channels bytes of a pixel, so anything after them up to pixelBytes keeps
// its value. The size_t casts make the offset product as wide as a pointer offset rather than
// unsigned.
void WriteBlock(const DecodedBlock& block, unsigned channels, uint8_t* out, unsigned outPitch, unsigned pixelBytes) {
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            uint8_t* pixel = out + size_t{y} * outPitch + size_t{x} * pixelBytes;
            for (unsigned c = 0; c < channels; ++c) {
                pixel[c] = block.rgba[y][x][c];
            }
        }
    }
}

// EAC blocks: a base codeword, a multiplier and a modifier row, then sixteen 3-bit indices, pixel (x, y) at
// position x * 4 + y counted from the most significant end.
struct EacBlock {
    unsigned multiplier;
    const int* modifiers;
    uint64_t bits;

    explicit EacBlock(const uint8_t* block)
        : multiplier(block[1] >> 4), modifiers(kEacModifiers[block[1] & 15]), bits(ReadBigEndian64(block)) {}

    int Modifier(unsigned x, unsigned y) const {
        // The sixteen indices fill bits 47 to 0, below the base and the control byte. Pixel (0, 0)
        // reads bits 47 to 45, pixel (1, 0) is position 4 and reads bits 35 to 33, and pixel (3,
        // 3) reads bits 2 to 0.
        return modifiers[Bits(bits, 47 - 3 * (x * 4 + y), 45 - 3 * (x * 4 + y))];
    }
};

// The conversion to uint16_t wraps modulo 65536, so a negative value is stored as two's
// complement: -1 becomes FF FF. Writing bytes singly fixes the order whatever the host, and needs
// no alignment.
void Write16(uint8_t* pixel, int value) {
    const uint16_t bits = static_cast<uint16_t>(value);
    pixel[0] = static_cast<uint8_t>(bits & 0xFF);
    pixel[1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

void DecodeETC2RGBBlock(const uint8_t* block, uint8_t* out, unsigned outPitch, unsigned pixelBytes) {
    DecodedBlock decoded;
    DecodeColourBlock(block, false, &decoded);
    WriteBlock(decoded, 3, out, outPitch, pixelBytes);
}

void DecodeETC2PunchThroughBlock(const uint8_t* block, uint8_t* out, unsigned outPitch, unsigned pixelBytes) {
    DecodedBlock decoded;
    DecodeColourBlock(block, true, &decoded);
    WriteBlock(decoded, 4, out, outPitch, pixelBytes);
}

void DecodeEACAlphaBlock(const uint8_t* block, uint8_t* out, unsigned outPitch, unsigned pixelBytes) {
    const EacBlock eac(block);
    const int base = block[0];
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            // Base 100, multiplier 3 and row 0 give 100 + 14 * 3 = 142 for index 7 and 100 - 15 *
            // 3 = 55 for index 3. A multiplier of 0 makes all sixteen pixels equal to the base.
            const int value = Clamp255(base + eac.Modifier(x, y) * static_cast<int>(eac.multiplier));
            out[size_t{y} * outPitch + size_t{x} * pixelBytes] = static_cast<uint8_t>(value);
        }
    }
}

void DecodeEACR11Block(const uint8_t* block, bool isSigned, uint8_t* out, unsigned outPitch, unsigned pixelBytes) {
    const EacBlock eac(block);
    // A multiplier of 0 stands for one eighth: the modifier is added unscaled.
    const int scale = eac.multiplier == 0 ? 1 : static_cast<int>(eac.multiplier) * 8;
    // Only the signed reading can produce -128. It is folded onto -127 so that the range is the
    // same on both sides of zero.
    int base = isSigned ? static_cast<int8_t>(block[0]) : block[0];
    if (base == -128) {
        base = -127;
    }
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            uint8_t* pixel = out + size_t{y} * outPitch + size_t{x} * pixelBytes;
            const int modified = base * 8 + eac.Modifier(x, y) * scale;
            if (isSigned) {
                const int value = std::clamp(modified, -1023, 1023);
                const int magnitude = value < 0 ? -value : value;
                // Replicating the bits of the magnitude and restoring the sign afterwards keeps
                // the result symmetric: 1023 becomes 32736 | 31 = 32767, and -1023 becomes -32767.
                const int widened = magnitude << 5 | magnitude >> 5;
                Write16(pixel, value < 0 ? -widened : widened);
            } else {
                // The added 4 is half of the 8 that scales the base. Base 128 with a modifier of 0
                // gives 1028, which widens to 32896 | 16 = 32912; the largest value, 2047, widens
                // to 65535.
                const int value = std::clamp(modified + 4, 0, 2047);
                Write16(pixel, value << 5 | value >> 6);
            }
        }
    }
}

}  // namespace zubo::image
