/*
 * Defines the shared colour constants and the narrowing from float components to bytes.
 */
#include "engine/mirel2d/mirel/base/color.h"

#include "engine/mirel2d/mirel/base/truncation.h"

namespace mirel2d {

// The constexpr constructors let these be initialised at compile time, so other static
// initialisers can use them.
const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4F Color4F::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Color4F Color4F::BLACK(0.0f, 0.0f, 0.0f, 1.0f);

// 0.5 scales to 127.5 and is stored as 127.
Color4B::Color4B(const Color4F& color)
    : r(truncateToByte(color.r * 255.0f)),
      g(truncateToByte(color.g * 255.0f)),
      b(truncateToByte(color.b * 255.0f)),
      a(truncateToByte(color.a * 255.0f)) {}

}  // namespace mirel2d
