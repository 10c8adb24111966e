/*
 * Plain string work on texture names: it picks a kind, builds cache key text and chooses the file
 * to read. Nothing here opens a file; the resolver asks the caller's predicate whether a candidate
 * exists. It builds its candidates with the two extension helpers, which both cut at the last dot.
 */
#include "engine/render/texture/texture_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zubo::render {

uint32_t TextureKindFromName(std::string_view name) {
    // Tested before the extension, so "a.png|b.spr" gives 4, not 3.
    if (name.find('|') != std::string_view::npos) {
        return 4;
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return 0;
    }
    std::string extension(name.substr(dot));
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".vol") {
        return 5;
    }
    if (extension == ".spr") {
        return 3;
    }
    if (extension == ".cube") {
        return 2;
    }
    return 1;
}

std::string TextureKeyText(const std::string& normalized, image::PixelFormat format, uint32_t width, uint32_t height) {
    std::string text = normalized;
    char part[64];
    // Format 0 counts as none given. "a.png" with format 0x10005 and size 64 by 0 gives "a.png
    // fmt:5 sz:<64 0>".
    if (format.value != 0) {
        std::snprintf(part, sizeof(part), " fmt:%d", static_cast<int>(format.value & 0xFFFF));
        text += part;
    }
    if (width != 0 || height != 0) {
        std::snprintf(part, sizeof(part), " sz:<%d %d>", static_cast<int>(width), static_cast<int>(height));
        text += part;
    }
    return text;
}

std::string ReplaceExtension(const std::string& name, std::string_view extension) {
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + std::string(extension);
}

std::string InsertBeforeExtension(const std::string& name, std::string_view text) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return name + std::string(text);
    }
    return name.substr(0, dot) + std::string(text) + name.substr(dot);
}

std::string ResolveTextureName(const std::string& name, const std::string& suffix, const std::string& appendix,
                               bool useAstc, const std::function<bool(const std::string&)>& exists) {
    if (name.find('.') == std::string::npos) {
        return name;
    }
    const std::string compressed = ReplaceExtension(name, ".astc");
    // The suffix takes the extension's place, so it has to bring its own: "a.png" with "_low.png"
    // gives "a_low.png".
    const std::string suffixed = suffix.empty() ? name : ReplaceExtension(name, suffix);
    // With an appendix set, the ASTC form without it is not tried; the search falls through to the
    // suffix form.
    if (!appendix.empty()) {
        if (useAstc && exists(InsertBeforeExtension(compressed, appendix))) {
            return InsertBeforeExtension(compressed, appendix);
        }
        if (exists(InsertBeforeExtension(suffixed, appendix))) {
            return InsertBeforeExtension(suffixed, appendix);
        }
        if (exists(InsertBeforeExtension(name, appendix))) {
            return InsertBeforeExtension(name, appendix);
        }
    } else if (useAstc && exists(compressed)) {
        return compressed;
    }
    if (exists(suffixed)) {
        return suffixed;
    }
    // Returned without asking exists, so the caller may get a name that has no file.
    return name;
}

}  // namespace zubo::render
