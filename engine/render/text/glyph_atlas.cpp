/*
 * Packs glyph bitmaps into one square texture, left to right in rows. Allocate reserves a cell,
 * Upload writes the glyph's pixels into the copy in memory, and Commit later sends the changed
 * rows to the texture, so many new glyphs cost one lock. Create must run before these. Cells hold
 * the raw texture pointer and are owned by the atlas, so a FontImage is usable no longer than its
 * atlas.
 */
#include "engine/render/text/glyph_atlas.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/math3d/rect.h"
#include "engine/render/i_texture.h"
#include "engine/render/text/font_image.h"
#include "engine/render/text/glyph_pixel_packing.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

// Made at once (not deferred), one level.
constexpr int32_t kImmediateUsage = 1;
constexpr uint32_t kNormalTexture = 1;

// Counts up over the whole process, so that each atlas gets a texture name of its own; the first
// ends in 001.
std::atomic<int32_t> g_atlasNumber{0};

}  // namespace

GlyphAtlas::~GlyphAtlas() {
    if (texture != nullptr) {
        texture->Release();
    }
}

void GlyphAtlas::Create(uint32_t edge, image::PixelFormat pixelFormat) {
    size = edge;
    format = pixelFormat;
    char name[64];
    std::snprintf(name, sizeof(name), "font_auto_glyph_images_%03d", ++g_atlasNumber);
    texture = textures.CreateEmptyTexture(name, size, size, format, kImmediateUsage, 1, kNormalTexture, 0);
    // The texture may report another format than the one asked for. The copy is made afterwards in
    // that format, since Commit moves raw bytes between the two.
    if (texture != nullptr) {
        format = texture->GetFormat();
    }
    memory = std::make_shared<image::Surface>(size, size, format, 0);
    if (image::SurfaceData* data = memory->GetData().get(); data != nullptr && data->GetData() != nullptr) {
        std::memset(data->GetData(), 0, size_t{data->GetPitch()} * size);
    }
    // The first commit sends the cleared copy whole.
    MarkRows(0, size);
}

// With size 256 and cells of 102x20, the first gets left 2 and the second 104; a third would end
// at 308, so it starts a new row at left 2, top 22. A refused cell leaves the cursor as it was, so
// a smaller one may still fit.
FontImage* GlyphAtlas::Allocate(const std::string& key, uint32_t width, uint32_t height,
                                const std::array<float, 2>& offset) {
    if (size < 2 || width > size - 2) {
        return nullptr;
    }
    uint32_t left = cursorX;
    uint32_t top = cursorY;
    uint32_t right = cursorX + width;
    if (right > size) {
        top = rowBottom;
        left = 2;
        right = width + 2;
    }
    // 64 bits keep a huge height from wrapping round and passing the test below.
    const uint64_t bottom = uint64_t{top} + height;
    if (bottom > size) {
        return nullptr;
    }
    cursorX = right;
    cursorY = top;
    rowBottom = std::max(rowBottom, static_cast<uint32_t>(bottom));
    // The rect leaves out the gap: a 102x20 cell at (2, 2) becomes {2, 2, 102, 20}, a bitmap of
    // 100x18.
    const std::array<int32_t, 4> rect = {static_cast<int32_t>(left), static_cast<int32_t>(top),
                                         static_cast<int32_t>(left + width) - 2, static_cast<int32_t>(bottom) - 2};
    // A key used again destroys its earlier FontImage, and the old cell's space stays taken.
    auto& cell = cells[key];
    cell = std::make_unique<FontImage>(texture, rect, offset);
    return cell.get();
}

bool GlyphAtlas::Upload(const FontImage& image, const uint8_t* rgba) {
    if (texture == nullptr) {
        return false;
    }
    image::SurfaceData* data = memory->GetData().get();
    const uint32_t bytes = GlyphAtlasBytesPerPixel(format);
    if (data == nullptr || data->GetData() == nullptr || bytes == 0) {
        return true;
    }
    const auto& rect = image.Rect();
    const uint32_t width = static_cast<uint32_t>(image.Width());
    const uint32_t height = static_cast<uint32_t>(image.Height());
    for (uint32_t row = 0; row < height; ++row) {
        // Source rows follow one another without padding, width * 4 bytes each, while the copy's
        // rows lie a pitch apart.
        uint8_t* target = data->GetData() + size_t{data->GetPitch()} * (rect[1] + row) + size_t{bytes} * rect[0];
        for (uint32_t column = 0; column < width; ++column) {
            PackGlyphPixel(format, rgba + (size_t{row} * width + column) * 4, target + size_t{bytes} * column);
        }
    }
    MarkRows(static_cast<uint32_t>(rect[1]), static_cast<uint32_t>(rect[1]) + height);
    return true;
}

// Keeps a single band around all changes: rows 2 to 20 and 60 to 80 become 2 to 80, and the
// unchanged rows between are sent too.
void GlyphAtlas::MarkRows(uint32_t top, uint32_t bottom) {
    if (top >= bottom) {
        return;
    }
    if (!IsDirty()) {
        dirtyTop = top;
        dirtyBottom = bottom;
        return;
    }
    dirtyTop = std::min(dirtyTop, top);
    dirtyBottom = std::max(dirtyBottom, bottom);
}

void GlyphAtlas::Commit() {
    // Without its device texture (a lost device not yet reset) the upload would go nowhere.
    if (!IsDirty() || texture == nullptr || !texture->IsValid()) {
        return;
    }
    image::SurfaceData* data = memory->GetData().get();
    void* locked = nullptr;
    uint32_t pitch = 0;
    // Whole rows: a glyph added to a full atlas sends its band, not the atlas.
    const math3d::_Rect<int32_t> band{0, static_cast<int32_t>(dirtyTop), static_cast<int32_t>(size),
                                      static_cast<int32_t>(dirtyBottom)};
    // A failed lock leaves the band marked, so the next commit tries again.
    if (data == nullptr || data->GetData() == nullptr || !texture->Lock(&locked, &pitch, false, 0, 0, &band, 0)) {
        return;
    }
    const size_t rowBytes = std::min<size_t>(pitch, data->GetPitch());
    for (uint32_t row = dirtyTop; row < dirtyBottom; ++row) {
        // The locked pointer stands for the band's first row, hence the subtraction; the copy is
        // addressed from its own top.
        std::memcpy(static_cast<uint8_t*>(locked) + size_t{pitch} * (row - dirtyTop),
                    data->GetData() + size_t{data->GetPitch()} * row, rowBytes);
    }
    texture->Unlock(0, 0);
    dirtyTop = 0;
    dirtyBottom = 0;
}

FontImage* GlyphAtlas::Find(const std::string& key) const {
    auto found = cells.find(key);
    return found != cells.end() ? found->second.get() : nullptr;
}

}  // namespace zubo::render
