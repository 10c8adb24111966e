#pragma once

#include <cstdint>
#include <string>

#include "engine/fx/vespra_uniform_expression_set.h"

namespace Vespra {

// The kinds of uniform expression that take their inputs from other expressions, the context or
// their own fields; ids are those of the serialised form.
enum class ExpressionId : uint32_t {
    Abs = 0,
    AppendVector = 1,
    Ceil = 2,
    Clamp = 3,
    Constant = 4,
    ComponentSwizzle = 5,
    Curve = 6,
    FlipBookTextureParameter = 7,
    Floor = 8,
    Fmod = 9,
    FoldedMath = 10,
    Frac = 11,
    Length = 12,
    Logarithm2 = 13,
    Max = 14,
    Min = 15,
    Periodic = 16,
    RealTime = 17,
    Saturate = 18,
    ScalarParameter = 19,
    Sine = 20,
    SquareRoot = 21,
    Time = 22,
    Texture = 23,
    TextureParameter = 24,
    VectorParameter = 25,
};

// Makers for code that builds trees; inputs are shared, not copied.
ExpressionRef MakeUnary(ExpressionId id, ExpressionRef input);
ExpressionRef MakeBinary(ExpressionId id, ExpressionRef a, ExpressionRef b);
ExpressionRef MakeFoldedMath(ExpressionRef a, ExpressionRef b, uint8_t op);
ExpressionRef MakeAppendVector(ExpressionRef a, ExpressionRef b, uint32_t countOfA);
ExpressionRef MakeClamp(ExpressionRef input, ExpressionRef min, ExpressionRef max);
ExpressionRef MakeSine(ExpressionRef input, bool cosine);
ExpressionRef MakeConstant(const float value[4], uint8_t valueType);
ExpressionRef MakeComponentSwizzle(ExpressionRef input, const uint8_t indices[4], uint8_t count);
ExpressionRef MakeCurve(uint32_t curveIndex, uint32_t valueIndex);
ExpressionRef MakeTime(bool real);
ExpressionRef MakeScalarParameter(const std::string& name, float defaultValue);
ExpressionRef MakeVectorParameter(const std::string& name, const float defaultValue[4]);
ExpressionRef MakeTexture(int32_t textureIndex);
ExpressionRef MakeTextureParameter(const std::string& name, int32_t textureIndex);
ExpressionRef MakeFlipBookTextureParameter(int32_t textureIndex);

}  // namespace Vespra
