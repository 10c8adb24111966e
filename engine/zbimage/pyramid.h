#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

class Mipmap;
class Surface;

// A texture's levels, level 0 the largest, as the readers hand them to the textures and devices. Always owned by a
// shared pointer.
class Pyramid {
public:
    // mipFlag: 1 when the first row of each image in memory is the bottom row of the picture, else 0. With generate
    // the missing levels are made by halving (whether that succeeded is not answered here).
    static std::shared_ptr<Pyramid> Create(const std::shared_ptr<Mipmap>& level0, unsigned mipFlag, bool generate);
    static std::shared_ptr<Pyramid> Create(const std::vector<std::shared_ptr<Mipmap>>& levels, unsigned mipFlag,
                                           bool generate);
    // As the one-level Create; with allocate the missing levels get new pixels that are not filled.
    static std::shared_ptr<Pyramid> CreateWithAllocatedLevels(const std::shared_ptr<Mipmap>& level0, unsigned mipFlag,
                                                              bool allocate);

    Pyramid(std::vector<std::shared_ptr<Mipmap>> levels, unsigned mipFlag);

    unsigned GetLevelCount() const { return static_cast<unsigned>(levels.size()); }
    // Empty past the end.
    std::shared_ptr<Mipmap> GetLevel(unsigned index) const;
    // That level's surface, empty when the level is missing.
    std::shared_ptr<Surface> GetSurface(unsigned level, unsigned index) const;
    unsigned GetMipFlag() const { return mipFlag; }
    // Level 0's format; 0 without level 0.
    PixelFormat GetPixelFormat() const;

    // The number of levels of a full chain down to 1 x 1 x 1 from level 0's size; 0 without level 0.
    unsigned GetFullLevelCount() const;
    bool IsComplete() const { return GetFullLevelCount() == levels.size(); }
    // Makes every missing level by halving the one above (levels past the full chain are dropped); false, with the
    // pyramid unchanged, when a level cannot be made.
    bool GenerateMipmaps();
    // As GenerateMipmaps, with new unfilled levels; only surfaces can allocate.
    bool AllocateMipmaps();
    // Every level relabelled in order; false at the first refusal (the earlier levels keep the new label).
    bool SetPixelFormat(const PixelFormat& format);
    // Keeps levels first to the end; false when first is not below the level count.
    bool DropLevels(unsigned first);
    // Every level converted; empty when any level cannot be. The mip flag is kept.
    std::shared_ptr<Pyramid> Convert(const PixelFormat& target) const;

    // Compressed pyramids only: surface 0 of every level filled with the block that decodes to one colour (rgba:
    // red in the top byte), or with the format's fill block.
    void FillSolidColor(uint32_t rgba);
    void FillDefaultBlocks();
    // Overwrites surface 0 of this pyramid's levels with the source's, the two chains aligned at their smallest
    // levels; nothing happens unless both are complete, share the format and the aligned levels match in size.
    void CopyLevelsFrom(const std::shared_ptr<Pyramid>& source);

private:
    using NextLevel = std::shared_ptr<Mipmap> (Mipmap::*)() const;
    bool CompleteLevels(NextLevel next);
    void FillBlocks(const uint8_t* block, unsigned blockBytes);

    std::vector<std::shared_ptr<Mipmap>> levels;
    unsigned mipFlag;
};

}  // namespace zubo::image
