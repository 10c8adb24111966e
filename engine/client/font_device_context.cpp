/*
 * Finds font files with fontconfig, opens them with FreeType and remembers which face is selected.
 * The constructor sets both libraries up, and searching and listing ask IsValid first because
 * either may have failed. Family names are GBK outside this class and UTF-8 inside, so they are
 * converted on the way in and on the way out. One alias table serves both directions: it redirects
 * a lookup and adds names to the list.
 */
#include "engine/client/font_device_context.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "engine/utils/encoding_converter.h"

namespace zubo::toolkit {
namespace {

using foundation::ConversionResult;
using foundation::EncodingConverter;

// The Chinese desktop fonts the game names, and the packaged family that stands in for them.
constexpr std::string_view kCjkFamily = "WenQuanYi Micro Hei";
// Matched as whole UTF-8 names with case: "SimHei" is redirected, while "simhei" goes to
// fontconfig as it stands.
constexpr std::array<std::string_view, 12> kCjkAliases = {
    "黑体",   "宋体",   "新宋体",  "微软雅黑",        "楷体",  "仿宋",
    "SimHei", "SimSun", "NSimSun", "Microsoft YaHei", "KaiTi", "FangSong",
};

// Empty when the text does not convert.
std::string Convert(std::string_view text, int from, int to) {
    if (text.empty())
        return {};
    std::shared_ptr<EncodingConverter> converter = EncodingConverter::Create(from, to);
    if (converter == nullptr)
        return {};
    // Four bytes out for each byte in, plus four. Two Chinese characters are 4 bytes of GBK, so
    // the buffer is 20 bytes; the UTF-8 takes 6 and the resize below trims the rest.
    std::string out(text.size() * 4 + 4, '\0');
    ConversionResult result{};
    size_t written = converter->Convert(text.data(), text.size(), out.data(), out.size(), result);
    if (written == 0 || result.code != ConversionResult::kSuccess)
        return {};
    out.resize(written);
    return out;
}

std::string GbkToUtf8(std::string_view text) {
    return Convert(text, foundation::kEncodingGbk, foundation::kEncodingUtf8);
}

std::string Utf8ToGbk(std::string_view text) {
    return Convert(text, foundation::kEncodingUtf8, foundation::kEncodingGbk);
}

bool IsCjkAlias(std::string_view utf8Name) {
    return std::find(kCjkAliases.begin(), kCjkAliases.end(), utf8Name) != kCjkAliases.end();
}

}  // namespace

FontDeviceContext::FontDeviceContext() {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) == 0)
        library = made;
    config = FcInitLoadConfigAndFonts();
}

FontDeviceContext::~FontDeviceContext() {
    if (config != nullptr)
        FcConfigDestroy(config);
    // FreeType destroys the faces opened from a library along with it, so a face from
    // OpenMatchingFace must not be used or released after this object is gone.
    if (library != nullptr)
        FT_Done_FreeType(library);
}

// Each call opens a new face, which is the caller's to release.
FT_FaceRec_* FontDeviceContext::OpenMatchingFace(const std::string& gbkName, bool bold, bool italic) {
    if (!IsValid())
        return nullptr;
    std::string family = GbkToUtf8(gbkName);
    if (IsCjkAlias(family))
        family = kCjkFamily;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return nullptr;
    // A name that is empty or did not convert sets no family, and fontconfig then chooses by
    // weight, slant and its defaults.
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: the configuration's rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    // Fontconfig answers the nearest font, so an unknown family usually gives a substitute rather
    // than null.
    if (match == nullptr)
        return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    // The file name points into the match, which therefore has to live until the face is opened.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // Picks the face inside a collection file; it stays 0 when the match names none.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0)
            face = nullptr;
    }
    FcPatternDestroy(match);
    return face;
}

// Ownership does not move: neither the old nor the new face is released here.
FT_FaceRec_* FontDeviceContext::SelectObject(FT_FaceRec_* face) {
    FT_FaceRec_* previous = selectedObject;
    selectedObject = face;
    return previous;
}

std::vector<std::string> FontDeviceContext::ListFamilies() {
    std::vector<std::string> names;
    if (!IsValid())
        return names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = (pattern != nullptr && objects != nullptr) ? FcFontList(config, pattern, objects) : nullptr;
    bool cjkInstalled = false;
    if (fonts != nullptr) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* family = nullptr;
            // One font can carry several family names, for example in different languages; n walks
            // through them until none is left.
            for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                std::string_view utf8(reinterpret_cast<const char*>(family));
                if (utf8 == kCjkFamily)
                    cjkInstalled = true;
                std::string gbk = Utf8ToGbk(utf8);
                if (!gbk.empty())
                    names.push_back(std::move(gbk));
            }
        }
        FcFontSetDestroy(fonts);
    }
    if (objects != nullptr)
        FcObjectSetDestroy(objects);
    if (pattern != nullptr)
        FcPatternDestroy(pattern);
    if (cjkInstalled) {
        // Duplicates are kept, so an alias whose real font is installed too can appear twice.
        for (std::string_view alias : kCjkAliases)
            names.push_back(Utf8ToGbk(alias));
    }
    // The order is by GBK bytes, which puts names starting with an ASCII letter before Chinese
    // ones.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zubo::toolkit
