#pragma once

namespace zubo::render {

// The source of the effect that names beginning with "<" stand for: one technique "TNoShader" that
// draws "Tex0" through the common shaders.
const char* BuiltinEffectText();

// The renderer's simple and placeholder effect; its technique is "TShader".
inline constexpr char kDefaultEffectFile[] = "common\\shader\\simpletech.fx";

}  // namespace zubo::render
