#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"

namespace mirel2d {

class Image;
class Texture2D;

// Copies one image into a page of the format: block formats into the page's block copy (blocks),
// with a frame of transparent-black blocks around a plain block image; a block-container image's
// alpha plane into alphaBlocks or straight to alphaTexture when both are given. Plain formats go to
// the texture at once, bordered. False, with a line, when the image's data does not hold what the
// copy reads or the rectangle leaves the page.
bool copyImageToTexture(Texture2D* texture, Texture2D* alphaTexture, uint64_t format, const Image& image,
                        std::vector<uint8_t>& blocks, std::vector<uint8_t>* alphaBlocks, bool& dirty,
                        const BinPackRect& rect, int32_t offsetX, int32_t offsetY);

}  // namespace mirel2d
