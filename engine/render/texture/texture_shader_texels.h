#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::render {

// A stage code is an operation (bits 4 to 7), a colour blend (bits 8 to 11) and an alpha rule (bits 12 to 15)
// added together; kShaderCustom marks a stage that does nothing.
inline constexpr uint32_t kShaderOpZero = 0x00;
inline constexpr uint32_t kShaderOpTexture = 0x10;
inline constexpr uint32_t kShaderOpColor = 0x20;
inline constexpr uint32_t kShaderOpMulColor = 0x30;
inline constexpr uint32_t kShaderOpChangeHsl = 0x40;
inline constexpr uint32_t kShaderOpMulMatrix = 0x50;
inline constexpr uint32_t kShaderBlendNone = 0x000;
inline constexpr uint32_t kShaderBlendCopy = 0x100;
inline constexpr uint32_t kShaderBlendLerp = 0x200;
inline constexpr uint32_t kShaderBlendAdd = 0x300;
inline constexpr uint32_t kShaderBlendMul = 0x400;
inline constexpr uint32_t kShaderAlphaNone = 0x0000;
inline constexpr uint32_t kShaderAlphaCopy = 0x1000;
inline constexpr uint32_t kShaderAlphaMul = 0x2000;
inline constexpr uint32_t kShaderAlphaMax = 0x3000;
inline constexpr uint32_t kShaderCustom = 0xFFFF;

constexpr uint32_t ShaderOperation(uint32_t code) { return code & 0xF0u; }
constexpr uint32_t ShaderBlend(uint32_t code) { return code & 0xF00u; }
constexpr uint32_t ShaderAlphaRule(uint32_t code) { return code & 0xF000u; }
constexpr bool ShaderOperationReadsTexture(uint32_t operation) {
    return operation >= kShaderOpMulColor || operation == kShaderOpTexture;
}
// Operation, blend and rule all among those above.
constexpr bool IsKnownShaderCode(uint32_t code) {
    return code <= 0xFFFFu && ShaderOperation(code) <= kShaderOpMulMatrix && ShaderBlend(code) <= kShaderBlendMul &&
           ShaderAlphaRule(code) <= kShaderAlphaMax;
}

// HSL values and factors are 15-bit fixed point: 32768 is one (a whole turn of hue, a factor of 1).
inline constexpr int32_t kShaderHslOne = 32768;

// What an operation reads besides the source texel.
struct TexelConstants {
    // Red, green, blue, alpha.
    float color[4] = {};
    // Row-major, applied to the row vector (r, g, b, 1).
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Hue shift, saturation factor, lightness factor.
    int32_t hsl[3] = {};
};

// Truncates into 0 to 255: above saturates at 255, below (and not a number) at 0.
uint8_t ToTexelByte(float value);

// The texels' values (0xAARRGGBB, the alpha being the one the blend and the alpha rule use) from the source texels,
// which operations without a texture do not read.
void ComputeTexelValues(uint32_t operation, const uint32_t* source, const TexelConstants& constants, uint32_t* values,
                        size_t count);

// Blends the values into the target texels, then applies the alpha rule.
void BlendTexelValues(uint32_t blend, uint32_t alphaRule, const uint32_t* values, uint32_t* target, size_t count);

}  // namespace zubo::render
