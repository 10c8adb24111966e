#include "engine/zbimage/pvrtc_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zubo::image {

namespace {

// A block colour: red, green, blue of 5 bits and alpha of 4 bits.
struct PvrtcColour {
    int channel[4];
};

struct ModulationTexel {
    uint8_t weight;        // 0 to 8: the share of colour B
    uint8_t punchThrough;  // the pixel is transparent
    uint8_t stored;        // 2-bit mode: false for texels whose weight comes from their neighbours
    uint8_t mode;          // 2-bit mode: 0 both neighbours, 1 horizontal, 2 vertical
};

constexpr int kWeights[4] = {0, 3, 5, 8};

bool IsPowerOfTwo(unsigned v) { return v != 0 && (v & (v - 1)) == 0; }

int Replicate4To5(unsigned v) { return static_cast<int>(v << 1 | v >> 3); }
int Replicate3To5(unsigned v) { return static_cast<int>(v << 2 | v >> 1); }

// Colour A lives in the low half of the colour word (bit 0 is the mode flag), colour B in the high half.
PvrtcColour ColourA(uint32_t word) {
    if (word & 0x8000) {
        return {{static_cast<int>((word >> 10) & 31), static_cast<int>((word >> 5) & 31),
                 Replicate4To5((word >> 1) & 15), 15}};
    }
    return {{Replicate4To5((word >> 8) & 15), Replicate4To5((word >> 4) & 15), Replicate3To5((word >> 1) & 7),
             static_cast<int>(((word >> 12) & 7) << 1)}};
}

PvrtcColour ColourB(uint32_t word) {
    if (word & 0x80000000u) {
        return {{static_cast<int>((word >> 26) & 31), static_cast<int>((word >> 21) & 31),
                 static_cast<int>((word >> 16) & 31), 15}};
    }
    return {{Replicate4To5((word >> 24) & 15), Replicate4To5((word >> 20) & 15), Replicate4To5((word >> 16) & 15),
             static_cast<int>(((word >> 28) & 7) << 1)}};
}

uint32_t Read32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// Morton order with y in the lower bit of each pair; the longer side's surplus bits follow.
unsigned Twiddle(unsigned blocksX, unsigned blocksY, unsigned x, unsigned y) {
    const unsigned minimum = std::min(blocksX, blocksY);
    unsigned result = 0;
    unsigned shift = 0;
    for (unsigned bit = 1; bit < minimum; bit <<= 1, ++shift) {
        if (y & bit) {
            result |= 1u << (2 * shift);
        }
        if (x & bit) {
            result |= 1u << (2 * shift + 1);
        }
    }
    const unsigned rest = (blocksY < blocksX ? x : y) >> shift;
    return result | rest << (2 * shift);
}

// The decoded size is a power of two each way, so coordinates wrap with a mask.
class PvrtcImage {
public:
    PvrtcImage(const uint8_t* data, bool twoBit, unsigned width, unsigned height)
        : twoBit(twoBit),
          blockWidth(twoBit ? 8 : 4),
          width(width),
          height(height),
          blocksX(width / blockWidth),
          blocksY(height / 4),
          coloursA(size_t{blocksX} * blocksY),
          coloursB(size_t{blocksX} * blocksY),
          texels(size_t{width} * height) {
        for (unsigned by = 0; by < blocksY; ++by) {
            for (unsigned bx = 0; bx < blocksX; ++bx) {
                const uint8_t* block = data + size_t{Twiddle(blocksX, blocksY, bx, by)} * 8;
                const uint32_t modulation = Read32(block);
                const uint32_t colour = Read32(block + 4);
                coloursA[size_t{by} * blocksX + bx] = ColourA(colour);
                coloursB[size_t{by} * blocksX + bx] = ColourB(colour);
                UnpackModulation(bx, by, modulation, (colour & 1) != 0);
            }
        }
        if (twoBit) {
            ResolveInterpolatedWeights();
        }
    }

    // Each block colour sits at its block's centre; the pixels between the centres of blocks P (this one), Q (to
    // the right), R (below) and S (below right) blend the four bilinearly, in both colour images at once.
    void Decode(uint8_t* out, bool swapRB) const {
        const int bw = static_cast<int>(blockWidth);
        // The weights add up to 16 (4-bit mode) or 32 (2-bit mode).
        const int areaShift = twoBit ? 5 : 4;
        for (unsigned by = 0; by < blocksY; ++by) {
            const unsigned ry = (by + 1) & (blocksY - 1);
            for (unsigned bx = 0; bx < blocksX; ++bx) {
                const unsigned qx = (bx + 1) & (blocksX - 1);
                const size_t p = size_t{by} * blocksX + bx;
                const size_t q = size_t{by} * blocksX + qx;
                const size_t r = size_t{ry} * blocksX + bx;
                const size_t s = size_t{ry} * blocksX + qx;
                for (int j = 0; j < 4; ++j) {
                    const unsigned y = (by * 4 + 2 + static_cast<unsigned>(j)) & (height - 1);
                    for (int i = 0; i < bw; ++i) {
                        const unsigned x = (bx * blockWidth + blockWidth / 2 + static_cast<unsigned>(i)) & (width - 1);
                        const int weights[4] = {(bw - i) * (4 - j), i * (4 - j), (bw - i) * j, i * j};
                        int a[4];
                        int b[4];
                        Blend(coloursA, p, q, r, s, weights, areaShift, a);
                        Blend(coloursB, p, q, r, s, weights, areaShift, b);
                        WritePixel(Texel(x, y), a, b, out + (size_t{y} * width + x) * 4, swapRB);
                    }
                }
            }
        }
    }

private:
    ModulationTexel& Texel(unsigned x, unsigned y) { return texels[size_t{y} * width + x]; }
    const ModulationTexel& Texel(unsigned x, unsigned y) const { return texels[size_t{y} * width + x]; }

    void UnpackModulation(unsigned bx, unsigned by, uint32_t bits, bool modeFlag) {
        const unsigned x0 = bx * blockWidth;
        const unsigned y0 = by * 4;
        if (!twoBit) {
            for (unsigned i = 0; i < 16; ++i) {
                const unsigned value = (bits >> (2 * i)) & 3;
                ModulationTexel& texel = Texel(x0 + i % 4, y0 + i / 4);
                texel = {static_cast<uint8_t>(modeFlag ? (value == 0   ? 0
                                                          : value == 3 ? 8
                                                                       : 4)
                                                       : kWeights[value]),
                         static_cast<uint8_t>(modeFlag && value == 2), 1, 0};
            }
            return;
        }
        if (!modeFlag) {
            for (unsigned i = 0; i < 32; ++i) {
                Texel(x0 + i % 8, y0 + i / 8) = {static_cast<uint8_t>(((bits >> i) & 1) * 8), 0, 1, 0};
            }
            return;
        }
        // Half the texels (a checkerboard) hold 2-bit values; the rest take their neighbours' average. Bit 0
        // chooses between both neighbours and one direction, and then the centre texel's low bit tells which
        // direction; both borrowed bits are refilled from the bit above them.
        uint8_t mode = 0;
        if (bits & 1) {
            mode = (bits & (1u << 20)) ? 2 : 1;
            bits = (bits & ~(1u << 20)) | ((bits >> 1) & (1u << 20));
        }
        bits = (bits & ~1u) | ((bits >> 1) & 1u);
        for (unsigned y = 0; y < 4; ++y) {
            for (unsigned x = 0; x < 8; ++x) {
                ModulationTexel& texel = Texel(x0 + x, y0 + y);
                if (((x ^ y) & 1) == 0) {
                    texel = {static_cast<uint8_t>(kWeights[bits & 3]), 0, 1, mode};
                    bits >>= 2;
                } else {
                    texel = {0, 0, 0, mode};
                }
            }
        }
    }

    // The neighbours of a texel without a stored value all hold one (they lie on the other colour of the
    // checkerboard, in this block or the next), so one pass fills every gap.
    void ResolveInterpolatedWeights() {
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                ModulationTexel& texel = Texel(x, y);
                if (texel.stored) {
                    continue;
                }
                const int left = Texel((x - 1) & (width - 1), y).weight;
                const int right = Texel((x + 1) & (width - 1), y).weight;
                const int up = Texel(x, (y - 1) & (height - 1)).weight;
                const int down = Texel(x, (y + 1) & (height - 1)).weight;
                const int weight = texel.mode == 0   ? (left + right + up + down + 2) / 4
                                   : texel.mode == 1 ? (left + right + 1) / 2
                                                     : (up + down + 1) / 2;
                texel.weight = static_cast<uint8_t>(weight);
            }
        }
    }

    // To 8 bits by replicating the top bits: 5-bit colour channels, 4-bit alpha.
    static void Blend(const std::vector<PvrtcColour>& colours, size_t p, size_t q, size_t r, size_t s,
                      const int weights[4], int areaShift, int result[4]) {
        for (int c = 0; c < 4; ++c) {
            const int sum = weights[0] * colours[p].channel[c] + weights[1] * colours[q].channel[c] +
                            weights[2] * colours[r].channel[c] + weights[3] * colours[s].channel[c];
            result[c] = c < 3 ? (sum << 3 >> areaShift) + (sum >> (areaShift + 2))
                              : (sum << 4 >> areaShift) + (sum >> areaShift);
        }
    }

    static void WritePixel(const ModulationTexel& texel, const int a[4], const int b[4], uint8_t* pixel, bool swapRB) {
        const int weight = texel.weight;
        uint8_t rgba[4];
        for (int c = 0; c < 4; ++c) {
            rgba[c] = static_cast<uint8_t>((a[c] * (8 - weight) + b[c] * weight) >> 3);
        }
        if (texel.punchThrough) {
            rgba[3] = 0;
        }
        pixel[0] = swapRB ? rgba[2] : rgba[0];
        pixel[1] = rgba[1];
        pixel[2] = swapRB ? rgba[0] : rgba[2];
        pixel[3] = rgba[3];
    }

    bool twoBit;
    unsigned blockWidth;
    unsigned width;
    unsigned height;
    unsigned blocksX;
    unsigned blocksY;
    std::vector<PvrtcColour> coloursA;
    std::vector<PvrtcColour> coloursB;
    std::vector<ModulationTexel> texels;
};

}  // namespace

bool DecodePVRTCImage(const uint8_t* data, int twoBitMode, int width, int height, int swapRB, uint8_t* out) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    const bool twoBit = twoBitMode == 1;
    const unsigned blockWidth = twoBit ? 8 : 4;
    const unsigned decodedWidth = std::max(static_cast<unsigned>(width), twoBit ? 16u : 8u);
    const unsigned decodedHeight = std::max(static_cast<unsigned>(height), 8u);
    // Morton order only addresses power-of-two block grids; anything else would read past the blocks.
    if (decodedWidth % blockWidth != 0 || decodedHeight % 4 != 0 || !IsPowerOfTwo(decodedWidth / blockWidth) ||
        !IsPowerOfTwo(decodedHeight / 4)) {
        return false;
    }
    const PvrtcImage image(data, twoBit, decodedWidth, decodedHeight);
    if (decodedWidth == static_cast<unsigned>(width) && decodedHeight == static_cast<unsigned>(height)) {
        image.Decode(out, swapRB != 0);
        return true;
    }
    std::vector<uint8_t> padded(size_t{decodedWidth} * decodedHeight * 4);
    image.Decode(padded.data(), swapRB != 0);
    for (int y = 0; y < height; ++y) {
        std::memcpy(out + size_t(y) * width * 4, padded.data() + size_t(y) * decodedWidth * 4, size_t(width) * 4);
    }
    return true;
}

}  // namespace zubo::image
