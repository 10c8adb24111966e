/*
 * Does the per-texel arithmetic of a shader stage on rows of 0xAARRGGBB texels. ComputeTexelValues
 * first makes a row of values by the stage's operation, and BlendTexelValues then mixes those
 * values into the target row, colour by the blend and alpha by the alpha rule. The blend and the
 * rule are turned into template arguments once per row, so the inner loop makes no run-time choice
 * between them. The functions share no state apart from constants such as the weight table.
 */
#include "engine/render/texture/texture_shader_texels.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zubo::render {
namespace {

constexpr int32_t kOne = kShaderHslOne;
// Hue, saturation and lightness stay within 0 to 32767, one step short of a whole.
constexpr int32_t kLargestHsl = kOne - 1;

constexpr uint32_t Channel(uint32_t texel, int shift) { return texel >> shift & 0xFFu; }
// Nothing is masked, so a channel above 255 would spill into its neighbour.
constexpr uint32_t Pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// The lerp weight of each alpha, 15-bit fixed point.
constexpr std::array<int32_t, 256> kLerpWeights = [] {
    std::array<int32_t, 256> weights{};
    for (int32_t alpha = 0; alpha < 256; ++alpha) {
        // Alpha 255 gives exactly 32768, so an opaque value replaces the target fully; alpha 128
        // gives 16448.
        weights[alpha] = alpha * kOne / 255;
    }
    return weights;
}();

int32_t Clamp(int64_t value, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

struct Hsl {
    int32_t hue;
    int32_t saturation;
    int32_t lightness;
};

// Takes channels from 0 to 255. Pure red gives hue 0, saturation 32767 and lightness 16384.
Hsl ToHsl(int32_t red, int32_t green, int32_t blue) {
    const int32_t high = std::max({red, green, blue});
    const int32_t low = std::min({red, green, blue});
    const int32_t sum = high + low;
    const int32_t range = high - low;
    Hsl hsl{0, 0, std::min(sum * kOne / 510, kLargestHsl)};
    if (range == 0) {
        return hsl;
    }
    // The divisor cannot be zero: unequal channels put the sum between 1 and 509.
    hsl.saturation = std::min(range * kOne / (sum <= 255 ? sum : 510 - sum), kLargestHsl);
    // The hue times six: the sector of the largest channel plus the offset within it.
    int64_t sextant = 0;
    if (high == red) {
        sextant = int64_t{green - blue} * kOne / range;
    } else if (high == green) {
        sextant = 2 * int64_t{kOne} + int64_t{blue - red} * kOne / range;
    } else {
        sextant = 4 * int64_t{kOne} + int64_t{red - green} * kOne / range;
    }
    // Magenta has a sextant of -32768; a sixth of it is -5461, and adding a whole turn before the
    // last remainder gives 27307.
    hsl.hue = static_cast<int32_t>((sextant / 6 % kOne + kOne) % kOne);
    return hsl;
}

// One channel from its hue (times six, any multiple of the circle added).
int32_t HueChannel(int64_t low, int64_t high, int64_t sextant) {
    sextant %= 6 * int64_t{kOne};
    if (sextant < kOne) {
        return static_cast<int32_t>(low + (high - low) * sextant / kOne);
    }
    if (sextant < 3 * int64_t{kOne}) {
        return static_cast<int32_t>(high);
    }
    if (sextant < 4 * int64_t{kOne}) {
        return static_cast<int32_t>(low + (high - low) * (4 * int64_t{kOne} - sextant) / kOne);
    }
    return static_cast<int32_t>(low);
}

uint32_t HslByte(int32_t value) {
    return static_cast<uint32_t>(Clamp((int64_t{value} * 255 + kOne / 2) / kOne, 0, 255));
}

// Hue wraps round the circle while saturation and lightness are clamped; a shift of {0, 32768,
// 32768} leaves them as they are. The 64-bit arithmetic keeps large shifts and factors from
// overflowing.
uint32_t ShiftHsl(uint32_t texel, const int32_t (&shift)[3]) {
    Hsl hsl = ToHsl(static_cast<int32_t>(Channel(texel, 16)), static_cast<int32_t>(Channel(texel, 8)),
                    static_cast<int32_t>(Channel(texel, 0)));
    hsl.hue = static_cast<int32_t>(((int64_t{hsl.hue} + shift[0]) % kOne + kOne) % kOne);
    hsl.saturation = Clamp(int64_t{hsl.saturation} * shift[1] / kOne, 0, kLargestHsl);
    hsl.lightness = Clamp(int64_t{hsl.lightness} * shift[2] / kOne, 0, kLargestHsl);
    const uint32_t alpha = texel & 0xFF000000u;
    if (hsl.saturation == 0) {
        const uint32_t grey = HslByte(hsl.lightness);
        return alpha | Pack(0, grey, grey, grey);
    }
    const int64_t l = hsl.lightness;
    const int64_t s = hsl.saturation;
    // These are the largest and smallest channel. For pure red, l 16384 and s 32767 give high
    // 32767 and low 1, which become the bytes 255 and 0.
    const int64_t high = l <= kOne / 2 ? l * (kOne + s) / kOne : l + s - l * s / kOne;
    const int64_t low = 2 * l - high;
    const int64_t sextant = int64_t{hsl.hue} * 6;
    // In sextant units a third of the circle is 2 * 32768. Blue adds a whole turn before taking
    // its third away, so the value stays non-negative for HueChannel.
    const int64_t third = 2 * int64_t{kOne};
    return alpha | Pack(0, HslByte(HueChannel(low, high, sextant + third)), HslByte(HueChannel(low, high, sextant)),
                        HslByte(HueChannel(low, high, sextant + 6 * int64_t{kOne} - third)));
}

// The bottom row, m[12] to m[14], is an offset in units of full brightness: 0.5 in m[12] adds
// 127.5 to red before truncation. The fourth column is not read and alpha passes through.
uint32_t MultiplyMatrix(uint32_t texel, const float (&m)[16]) {
    const float red = static_cast<float>(Channel(texel, 16)) / 255.0f;
    const float green = static_cast<float>(Channel(texel, 8)) / 255.0f;
    const float blue = static_cast<float>(Channel(texel, 0)) / 255.0f;
    const auto column = [&](int j) {
        return ToTexelByte((red * m[j] + green * m[4 + j] + blue * m[8 + j] + m[12 + j]) * 255.0f);
    };
    return (texel & 0xFF000000u) | Pack(0, column(0), column(1), column(2));
}

uint32_t MultiplyColor(uint32_t texel, const float (&color)[4]) {
    return (texel & 0xFF000000u) | Pack(0, ToTexelByte(static_cast<float>(Channel(texel, 16)) * color[0]),
                                        ToTexelByte(static_cast<float>(Channel(texel, 8)) * color[1]),
                                        ToTexelByte(static_cast<float>(Channel(texel, 0)) * color[2]));
}

template <uint32_t Blend>
uint32_t BlendChannel(uint32_t target, uint32_t value, int32_t weight) {
    if constexpr (Blend == kShaderBlendCopy) {
        return value;
    } else if constexpr (Blend == kShaderBlendLerp) {
        const int32_t t = static_cast<int32_t>(target);
        // The shift rounds down for negative differences too: target 200, value 100 and alpha 128
        // give 200 - 51 = 149.
        return static_cast<uint32_t>(t + ((static_cast<int32_t>(value) - t) * weight >> 15));
    } else if constexpr (Blend == kShaderBlendAdd) {
        return std::min(target + value, 255u);
    } else if constexpr (Blend == kShaderBlendMul) {
        // Shifting by 8 divides by 256, not 255, so 255 times 255 gives 254.
        return target * value >> 8;
    } else {
        return target;
    }
}

template <uint32_t AlphaRule>
uint32_t BlendAlpha(uint32_t target, uint32_t alpha) {
    if constexpr (AlphaRule == kShaderAlphaCopy) {
        return alpha;
    } else if constexpr (AlphaRule == kShaderAlphaMul) {
        return target * alpha >> 8;
    } else if constexpr (AlphaRule == kShaderAlphaMax) {
        return std::max(target, alpha);
    } else {
        return target;
    }
}

template <uint32_t Blend, uint32_t AlphaRule>
void BlendRow(const uint32_t* values, uint32_t* target, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t value = values[i];
        const uint32_t texel = target[i];
        const uint32_t alpha = value >> 24;
        uint32_t colour = texel & 0x00FFFFFFu;
        // A transparent value leaves the colour alone under the mix.
        if (Blend != kShaderBlendNone && (Blend != kShaderBlendLerp || alpha != 0)) {
            const int32_t weight = kLerpWeights[alpha];
            colour = Pack(0, BlendChannel<Blend>(Channel(texel, 16), Channel(value, 16), weight),
                          BlendChannel<Blend>(Channel(texel, 8), Channel(value, 8), weight),
                          BlendChannel<Blend>(Channel(texel, 0), Channel(value, 0), weight));
        }
        // The alpha rule runs even when the colour was skipped, so a transparent value can still
        // change the target's alpha.
        target[i] = BlendAlpha<AlphaRule>(texel >> 24, alpha) << 24 | colour;
    }
}

template <uint32_t Blend>
void BlendRowWithRule(uint32_t alphaRule, const uint32_t* values, uint32_t* target, size_t count) {
    switch (alphaRule) {
        case kShaderAlphaCopy:
            return BlendRow<Blend, kShaderAlphaCopy>(values, target, count);
        case kShaderAlphaMul:
            return BlendRow<Blend, kShaderAlphaMul>(values, target, count);
        case kShaderAlphaMax:
            return BlendRow<Blend, kShaderAlphaMax>(values, target, count);
        default:
            return BlendRow<Blend, kShaderAlphaNone>(values, target, count);
    }
}

}  // namespace

uint8_t ToTexelByte(float value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 255.0f ? 255 : static_cast<uint8_t>(value);
}

// The operation must be the masked bits, as ShaderOperation returns them; a full code such as
// 0x1110 would match no case and give zeros.
void ComputeTexelValues(uint32_t operation, const uint32_t* source, const TexelConstants& constants, uint32_t* values,
                        size_t count) {
    switch (operation) {
        case kShaderOpTexture:
            std::memcpy(values, source, count * sizeof(uint32_t));
            return;
        case kShaderOpColor: {
            // The constants hold red first while Pack takes alpha first: {1, 0, 0, 0.5} becomes
            // 0x7FFF0000.
            const float(&c)[4] = constants.color;
            std::fill_n(values, count,
                        Pack(ToTexelByte(c[3] * 255.0f), ToTexelByte(c[0] * 255.0f), ToTexelByte(c[1] * 255.0f),
                             ToTexelByte(c[2] * 255.0f)));
            return;
        }
        case kShaderOpMulColor:
            for (size_t i = 0; i < count; ++i) {
                values[i] = MultiplyColor(source[i], constants.color);
            }
            return;
        case kShaderOpChangeHsl:
            for (size_t i = 0; i < count; ++i) {
                values[i] = ShiftHsl(source[i], constants.hsl);
            }
            return;
        case kShaderOpMulMatrix:
            for (size_t i = 0; i < count; ++i) {
                values[i] = MultiplyMatrix(source[i], constants.matrix);
            }
            return;
        default:
            std::fill_n(values, count, 0u);
            return;
    }
}

// Unlisted blends fall to the one that keeps the colour, but the alpha rule still applies.
void BlendTexelValues(uint32_t blend, uint32_t alphaRule, const uint32_t* values, uint32_t* target, size_t count) {
    switch (blend) {
        case kShaderBlendCopy:
            return BlendRowWithRule<kShaderBlendCopy>(alphaRule, values, target, count);
        case kShaderBlendLerp:
            return BlendRowWithRule<kShaderBlendLerp>(alphaRule, values, target, count);
        case kShaderBlendAdd:
            return BlendRowWithRule<kShaderBlendAdd>(alphaRule, values, target, count);
        case kShaderBlendMul:
            return BlendRowWithRule<kShaderBlendMul>(alphaRule, values, target, count);
        default:
            return BlendRowWithRule<kShaderBlendNone>(alphaRule, values, target, count);
    }
}

}  // namespace zubo::render
