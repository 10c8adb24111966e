/*
 * Prepares a font on FreeType's cache: the constructor puts the face id into a scaler, and
 * LoadImpl adds the pixel size, looks the sized face up and copies its style and metrics. The
 * cache manager is borrowed and must outlive the loads.
 */
#include "engine/client/free_type_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <cmath>
#include <cstdint>

namespace zubo::toolkit {

FreeTypeFont::FreeTypeFont(uint32_t faceId, FTC_ManagerRec_* cacheManager)
    : faceId(faceId), scaler(std::make_unique<FTC_ScalerRec_>()), cacheManager(cacheManager) {
    // The cache treats this id as an opaque pointer; it carries the number itself and must not be
    // dereferenced.
    scaler->face_id = reinterpret_cast<FTC_FaceID>(static_cast<uintptr_t>(faceId));
}

// The scaler's type has to be complete where it is deleted, as it is here.
FreeTypeFont::~FreeTypeFont() = default;

void* FreeTypeFont::QueryType(int32_t typeId) {
    if (typeId == kTypeId)
        return this;
    return ZuboFont::QueryType(typeId);
}

bool FreeTypeFont::LoadImpl(FontDesc& description) {
    // A size that is not a positive pixel count would wrap in the scaler's unsigned height.
    if (cacheManager == nullptr || !std::isfinite(description.size) || description.size <= 0.0f ||
        description.size > 65535.0f) {
        return false;
    }
    // Rounds to whole pixels: 12.4 becomes 12 and 12.5 becomes 13.
    scaler->height = static_cast<FT_UInt>(description.size + 0.5f);
    // Makes the height count pixels instead of 64ths of a point; a width of 0 follows the height.
    scaler->pixel = 1;
    scaler->width = 0;
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(cacheManager, scaler.get(), &size) != 0 || size == nullptr)
        return false;
    description.bold = (size->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    description.italic = (size->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    description.kind = 5;
    const FT_Size_Metrics& metrics = size->metrics;
    // FreeType gives these in 64ths of a pixel, so 832 means 13.0.
    ascender = static_cast<float>(metrics.ascender) / 64.0f;
    descender = static_cast<float>(metrics.descender) / 64.0f;
    height = static_cast<float>(metrics.height) / 64.0f;
    lineHeight = LineHeightOf(ascender, descender, height);
    return true;
}

}  // namespace zubo::toolkit
