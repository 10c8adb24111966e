#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"

namespace mirel2d {

class Image;
class Texture2D;

// One page of a packing group: images are copied in where the page's packer put them. Plain
// formats go to the device at once, each image in its bordered rectangle; block formats collect in
// a copy of the whole page that goes up in one piece before the next frame is drawn.
class PackingTexture : public Ref {
public:
    // Autoreleased. The texture (with its separate alpha texture when alphaFormat is not 0) is kept
    // alive by the group, not by the page. Formats are engine pixel-format codes.
    static PackingTexture* create(Texture2D* texture, uint64_t format, uint64_t alphaFormat);

    // Copies the image, and its separate alpha image when not null, with its content at rect inside a
    // border of offsetX and offsetY texels on each side (a block-container image: its whole padded
    // size at rect, no border). False, with a line, when the image cannot be copied as asked.
    bool copyImage(Image* image, Image* alphaImage, const BinPackRect& rect, int32_t offsetX, int32_t offsetY);
    // Uploads the block copies when they changed since the last upload.
    void updateTexture();

    uint64_t getFormat() const { return format; }
    uint64_t getAlphaFormat() const { return alphaFormat; }
    Texture2D* getTexture() const { return texture; }
    bool isDirty() const { return dirty; }
    const std::vector<uint8_t>& getColourBlocks() const { return colourBlocks; }
    const std::vector<uint8_t>& getAlphaBlocks() const { return alphaBlocks; }
    size_t GetMemSize() const override;

private:
    PackingTexture(Texture2D* texture, uint64_t format, uint64_t alphaFormat);
    bool combineAlphaImage(Image& image, Image& alphaImage, const BinPackRect& rect, int32_t offsetX, int32_t offsetY);

    Texture2D* texture;
    uint64_t format;
    uint64_t alphaFormat;
    std::vector<uint8_t> colourBlocks;
    std::vector<uint8_t> alphaBlocks;
    bool dirty = false;
};

}  // namespace mirel2d
