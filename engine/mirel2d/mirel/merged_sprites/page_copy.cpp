/*
 * Routes one image into a page by its format. Block formats are edited in a CPU copy of the whole
 * page, which is made on first use and marked dirty after a successful copy; plain formats are
 * converted if needed and sent to the texture at once. Blocks reach the copy one at a time through
 * a writer that checks the page bounds. A container image may also bring an alpha plane, which
 * goes into a second block copy or straight to the alpha texture.
 */
#include "engine/mirel2d/mirel/merged_sprites/page_copy.h"

#include <memory>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/merged_sprites/page_blocks.h"
#include "engine/mirel2d/mirel/merged_sprites/page_surface.h"
#include "engine/mirel2d/mirel/merged_sprites/page_upload.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/zbimage/image_comp_blks.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_blocks.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace mirel2d {

namespace zi = zubo::image;

namespace {

// Rounds up, so a partly covered block counts whole: 10 texels over 4-texel blocks give 3. The
// value must not be negative and by must not be 0.
uint32_t ceilDiv(int32_t value, uint32_t by) { return (static_cast<uint32_t>(value) + by - 1) / by; }

// Writes whole blocks into a page's block copy; blocks outside the page are refused.
class PageBlockWriter {
public:
    // Keeps a reference to the vector, so the vector must outlive the writer and have its full
    // page size before the first put.
    PageBlockWriter(std::vector<uint8_t>& blocks, const PageBlockGrid& grid) : blocks(blocks), grid(grid) {}

    bool put(int64_t column, int64_t row, const uint8_t* block) {
        // Signed 64-bit coordinates let the caller ask for column -1, or one past the edge, and be
        // refused instead of wrapping round to a large index.
        if (column < 0 || row < 0 || column >= grid.blocksPerRow || row >= grid.blockRows) {
            return false;
        }
        const size_t offset = grid.offsetOf(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
        // The grid check alone does not bound the offset in Morton order: with 4 x 2 blocks,
        // column 3, row 0 has index 10, past the 8 blocks of such a page.
        if (offset + grid.blockBytes > blocks.size()) {
            return false;
        }
        std::copy(block, block + grid.blockBytes, blocks.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }

private:
    std::vector<uint8_t>& blocks;
    PageBlockGrid grid;
};

// What the copy needs to know of a block format: its index, the block's size in texels and its
// size in bytes.
struct BlockKind {
    unsigned index = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    unsigned bytes = 0;
};

BlockKind blockKindOf(const zi::PixelFormat& format) {
    BlockKind kind;
    kind.index = zi::GetCompressedFormatIndex(format);
    zi::GetBlockDimensions(kind.index, &kind.width, &kind.height);
    kind.bytes = zi::GetBlockBytes(kind.index);
    return kind;
}

// Divides by the block size, so copyBlockImage turns away a kind with a zero width or height
// before it gets here.
PageBlockGrid gridOf(const BlockKind& kind, const Texture2D& texture) {
    return PageBlockGrid{ceilDiv(texture.getPixelsWide(), kind.width), ceilDiv(texture.getPixelsHigh(), kind.height),
                         kind.bytes, isMortonOrderedFormat(kind.index)};
}

// The page's block copy made once, of the whole page, filled with the block when one is given.
bool ensurePageCopy(std::vector<uint8_t>& blocks, const zi::PixelFormat& format, const Texture2D& texture,
                    const uint8_t* fill, unsigned fillBytes) {
    // An existing copy already holds the blocks of images placed earlier, so it is neither resized
    // nor filled again.
    if (!blocks.empty()) {
        return true;
    }
    const unsigned size = zi::GetImageDataSize(format, static_cast<unsigned>(texture.getPixelsWide()),
                                               static_cast<unsigned>(texture.getPixelsHigh()), 0);
    if (size == 0) {
        return false;
    }
    blocks.assign(size, 0);
    if (fill != nullptr && fillBytes != 0) {
        // Steps in whole fill blocks; a tail shorter than one block would stay zero.
        for (size_t at = 0; at + fillBytes <= blocks.size(); at += fillBytes) {
            std::copy(fill, fill + fillBytes, blocks.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    return true;
}

// Copies columns x rows blocks, read row by row with sourcePerRow blocks a row, to the page from
// block (column0, row0); false when the source is shorter than that or a block leaves the page.
bool copyBlockRect(PageBlockWriter& writer, const uint8_t* source, uint64_t sourceSize, uint32_t sourcePerRow,
                   uint32_t columns, uint32_t rows, int64_t column0, int64_t row0, unsigned blockBytes) {
    // Must come before the size check below, where rows - 1 would wrap for 0 rows.
    if (columns == 0 || rows == 0) {
        return true;
    }
    // The last row needs only its own columns, not a full source row: 3 columns by 2 rows with 5
    // blocks a row read up to 1 * 5 + 3 = 8 blocks. More columns than sourcePerRow would run on
    // into the next source row.
    const uint64_t lastBlock = uint64_t{rows - 1} * sourcePerRow + columns;
    if (source == nullptr || columns > sourcePerRow || lastBlock * blockBytes > sourceSize) {
        return false;
    }
    for (uint32_t j = 0; j < rows; ++j) {
        for (uint32_t i = 0; i < columns; ++i) {
            const uint8_t* block = source + (uint64_t{j} * sourcePerRow + i) * blockBytes;
            if (!writer.put(column0 + i, row0 + j, block)) {
                return false;
            }
        }
    }
    return true;
}

bool failCopy(const Image& image, const char* why) {
    logWithLevel(40, "PackingTexture: cannot copy image %s: %s", image.getFilePath().c_str(), why);
    return false;
}

bool copyContainerAlpha(Texture2D* alphaTexture, const zi::PixelFormat& format, const zi::ImageCompBlks& container,
                        const Image& image, std::vector<uint8_t>& alphaBlocks, const BlockKind& kind,
                        const BinPackRect& rect) {
    // The plane's format decides the way: the page's own block format goes into the alpha block
    // copy, a default-constructed format gives an opaque rectangle, and anything else is uploaded
    // directly.
    const zi::PixelFormat plane = container.GetAlphaFormat();
    if (plane == format) {
        std::shared_ptr<hal::Texture2D> device = alphaTexture->getHalTexture();
        // The alpha copy is sized by the format of the alpha texture's device texture; the page's
        // format stands in while there is no device texture.
        const zi::PixelFormat alphaPageFormat = device ? zi::PixelFormat(device->getEngineFormat()) : format;
        unsigned whiteBytes = 0;
        // A new alpha copy starts out white, so blocks that no alpha plane is written to read as
        // opaque.
        const uint8_t* white = zi::GetSolidColorBlock(kind.index, 255, 255, 255, 255, &whiteBytes);
        if (!ensurePageCopy(alphaBlocks, alphaPageFormat, *alphaTexture, white, whiteBytes)) {
            return failCopy(image, "the alpha page has no block size");
        }
        // Without alpha data the rectangle keeps what the alpha copy already holds, and the image
        // still counts as copied.
        if (container.GetAlphaData() == nullptr) {
            return true;
        }
        PageBlockWriter writer(alphaBlocks, gridOf(kind, *alphaTexture));
        const uint32_t sourcePerRow = ceilDiv(container.GetShape().width, kind.width);
        if (!copyBlockRect(writer, container.GetAlphaData(), container.GetAlphaSize(), sourcePerRow,
                           static_cast<uint32_t>(rect.width) / kind.width,
                           static_cast<uint32_t>(rect.height) / kind.height, rect.x / kind.width, rect.y / kind.height,
                           kind.bytes)) {
            return failCopy(image, "its alpha blocks do not hold the rectangle or leave the page");
        }
        return true;
    }
    const size_t texels = size_t{static_cast<uint32_t>(rect.width)} * static_cast<uint32_t>(rect.height);
    // One byte of 255 goes up for each texel, so a 64 x 32 rectangle sends 2048 bytes.
    if (plane == zi::PixelFormat()) {
        const std::vector<uint8_t> opaque(texels, 255);
        alphaTexture->updateWithData(opaque.data(), rect.x, rect.y, rect.width, rect.height);
        return true;
    }
    const unsigned needed =
        zi::GetImageDataSize(plane, static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), 0);
    // updateWithData is given no length, so this is where a plane too short for the rectangle has
    // to be stopped.
    if (needed == 0 || container.GetAlphaData() == nullptr || container.GetAlphaSize() < needed) {
        return failCopy(image, "its alpha plane does not hold the rectangle");
    }
    alphaTexture->updateWithData(container.GetAlphaData(), rect.x, rect.y, rect.width, rect.height);
    return true;
}

bool copyBlockImage(Texture2D* texture, Texture2D* alphaTexture, const zi::PixelFormat& format, const Image& image,
                    std::vector<uint8_t>& blocks, std::vector<uint8_t>* alphaBlocks, const BinPackRect& rect) {
    const BlockKind kind = blockKindOf(format);
    unsigned emptyBytes = 0;
    // The transparent block is later written with put, which reads kind.bytes from it; hence the
    // check that both sizes agree.
    const uint8_t* empty = zi::GetSolidColorBlock(kind.index, 0, 0, 0, 0, &emptyBytes);
    if (kind.width == 0 || kind.height == 0 || empty == nullptr || emptyBytes != kind.bytes) {
        return failCopy(image, "the page format has no transparent block");
    }
    // The rectangle is tested first, so a bad one does not create a page copy. The unsigned casts
    // further down rely on these signs.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        !ensurePageCopy(blocks, format, *texture, nullptr, 0)) {
        return failCopy(image, "no block copy of the page");
    }
    PageBlockWriter writer(blocks, gridOf(kind, *texture));
    if (const zi::ImageCompBlks* container = image.getCompressedBlocks(); container != nullptr) {
        // A container is copied without a frame. These divisions round down, so the rectangle is
        // expected in whole blocks: a width of 10 with 4-texel blocks would copy only 2 columns.
        const uint32_t sourcePerRow = ceilDiv(container->GetShape().width, kind.width);
        if (!copyBlockRect(writer, container->GetColourBlocks(), container->GetColourSize(), sourcePerRow,
                           static_cast<uint32_t>(rect.width) / kind.width,
                           static_cast<uint32_t>(rect.height) / kind.height, rect.x / kind.width, rect.y / kind.height,
                           kind.bytes)) {
            return failCopy(image, "its blocks do not hold the rectangle or leave the page");
        }
        // Runs after the colour blocks are in place; a failure here makes the whole copy fail.
        if (alphaTexture != nullptr && alphaBlocks != nullptr &&
            !copyContainerAlpha(alphaTexture, format, *container, image, *alphaBlocks, kind, rect)) {
            return false;
        }
        return true;
    }
    const PagePixels source = levelZeroPixels(image);
    // Blocks can only start on the grid, so the position rounds down: x = 10 with 4-texel blocks
    // lands in column 2, at texel 8. The size rounds up, so that a partial last block is copied
    // too.
    const int64_t column0 = rect.x / kind.width;
    const int64_t row0 = rect.y / kind.height;
    const uint32_t columns = ceilDiv(rect.width, kind.width);
    const uint32_t rows = ceilDiv(rect.height, kind.height);
    if (!copyBlockRect(writer, source.data, source.size, ceilDiv(image.getWidth(), kind.width), columns, rows, column0,
                       row0, kind.bytes)) {
        return failCopy(image, "its blocks do not hold the rectangle or leave the page");
    }
    // A frame of transparent blocks keeps filtering from reaching the neighbours. Frame blocks off
    // the page have nothing to guard.
    for (int64_t column = column0 - 1; column <= column0 + columns; ++column) {
        // This loop takes in the corners: from column 2 with 3 columns it runs from 1 to 5. The
        // frame overwrites what is there, so images packed side by side need a block between them.
        writer.put(column, row0 - 1, empty);
        writer.put(column, row0 + rows, empty);
    }
    for (int64_t row = row0; row < row0 + rows; ++row) {
        writer.put(column0 - 1, row, empty);
        writer.put(column0 + columns, row, empty);
    }
    return true;
}

}  // namespace

bool copyImageToTexture(Texture2D* texture, Texture2D* alphaTexture, uint64_t formatCode, const Image& image,
                        std::vector<uint8_t>& blocks, std::vector<uint8_t>* alphaBlocks, bool& dirty,
                        const BinPackRect& rect, int32_t offsetX, int32_t offsetY) {
    const zi::PixelFormat format(formatCode);
    if (zi::IsCompressedPixelFormat(format)) {
        const bool copied = copyBlockImage(texture, alphaTexture, format, image, blocks, alphaBlocks, rect);
        // A failed copy leaves an earlier pending upload pending; nothing here clears the flag.
        dirty = dirty || copied;
        return copied;
    }
    // Owns the pixels when a conversion was needed. The view below only points into them, so this
    // must live until the upload returns.
    std::shared_ptr<zi::SurfaceData> converted;
    const PagePixels pixels = pixelsInFormat(image, format, &converted);
    if (pixels.data == nullptr) {
        return failCopy(image, "its pixels do not convert to the page format");
    }
    // The plain path leaves the alpha texture, both block copies and the dirty flag untouched.
    return uploadWithBorder(texture, format, pixels, image.hasPremultipliedAlpha(), rect, offsetX, offsetY);
}

}  // namespace mirel2d
