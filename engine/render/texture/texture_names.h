#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/zbimage/pixel_format.h"

namespace zubo::render {

// The texture kind a name asks for: "|" a clip, no "." unknown, then by the lower-cased extension (".vol" volume,
// ".spr" sprite, ".cube" cube, anything else normal).
uint32_t TextureKindFromName(std::string_view name);

// The cache key text of a file texture: the normalised path, " fmt:%d" with the format's low word when one was
// given, " sz:<%d %d>" when a size was given.
std::string TextureKeyText(const std::string& normalized, image::PixelFormat format, uint32_t width, uint32_t height);

// The name with its extension (from the last '.') replaced, or with text inserted before the extension.
std::string ReplaceExtension(const std::string& name, std::string_view extension);
std::string InsertBeforeExtension(const std::string& name, std::string_view text);

// The file a texture name reads, the first candidate that exists: with an appendix, the ASTC form, the suffix form
// and the name itself with the appendix; the ASTC form (without appendix); the suffix form; else the name.
std::string ResolveTextureName(const std::string& name, const std::string& suffix, const std::string& appendix,
                               bool useAstc, const std::function<bool(const std::string&)>& exists);

}  // namespace zubo::render
