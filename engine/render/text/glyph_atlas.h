#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {
class Surface;
}

namespace zubo::render {

class FontImage;
class ITexture;
class TextureMgr;

// A square texture that glyph cells are packed into in rows from the top left, with a copy of its
// pixels in memory that goes to the texture when it has changed. Cells are never taken back.
class GlyphAtlas {
public:
    explicit GlyphAtlas(TextureMgr& textures) : textures(textures) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Makes the texture (without it the atlas still packs, but nothing uploads) and the cleared copy.
    void Create(uint32_t size, image::PixelFormat format);
    // The widest and tallest bitmap whose cell an empty atlas of the size holds.
    static uint32_t LargestBitmapSide(uint32_t size) { return size > kCellFrame ? size - kCellFrame : 0; }
    // A cell of width x height, both counting a 2-pixel gap; null when it does not fit.
    FontImage* Allocate(const std::string& key, uint32_t width, uint32_t height, const std::array<float, 2>& offset);
    // Writes the cell's R, G, B, A pixels into the copy; false without a texture.
    bool Upload(const FontImage& image, const uint8_t* rgba);
    // Sends the changed rows of the copy to the texture once it has its device texture.
    void Commit();
    // The texture's pixels go with the device: the copy goes to it again at the first commit after the reset.
    void OnDeviceLost() { MarkRows(0, size); }

    ITexture* GetTexture() const { return texture; }
    uint32_t GetSize() const { return size; }
    image::PixelFormat GetFormat() const { return format; }
    bool IsDirty() const { return dirtyTop < dirtyBottom; }
    const std::shared_ptr<image::Surface>& GetMemorySurface() const { return memory; }
    FontImage* Find(const std::string& key) const;

private:
    // A cell is its bitmap and a 2-pixel gap, packed 2 pixels in from the atlas's edge.
    static constexpr uint32_t kCellFrame = 4;

    void MarkRows(uint32_t top, uint32_t bottom);

    TextureMgr& textures;
    ITexture* texture = nullptr;
    uint32_t size = 0;
    image::PixelFormat format;
    std::shared_ptr<image::Surface> memory;
    // Rows [dirtyTop, dirtyBottom) of the copy differ from the texture.
    uint32_t dirtyTop = 0;
    uint32_t dirtyBottom = 0;
    uint32_t cursorX = 2;
    uint32_t cursorY = 2;
    uint32_t rowBottom = 2;
    std::map<std::string, std::unique_ptr<FontImage>> cells;
};

}  // namespace zubo::render
