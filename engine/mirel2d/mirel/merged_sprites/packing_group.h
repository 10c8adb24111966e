#pragma once

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/binpack/bin_pack_factory.h"

namespace mirel2d {

class Image;
class PackingTexture;
class SpriteFrame;
class Texture2D;

// A named set of pages for the images whose full paths match its pattern. The group learns its
// formats from its first image and keeps them, also when its pages are dropped.
class MergedSpriteFrame_PackingGroup : public Ref {
public:
    // Autoreleased; null, with a level-40 line naming the group and pattern, when the pattern is not
    // a valid expression. The page size is lowered to the device's largest texture.
    static MergedSpriteFrame_PackingGroup* create(const std::string& name, const std::string& pattern,
                                                  BinPackAlgorithmFactory factory, int32_t pageSize);
    ~MergedSpriteFrame_PackingGroup() override;

    bool isMatch(const std::string& fullPath) const;
    // The image's frame on one of the pages (autoreleased), its packed rectangle in packed; null,
    // with a line, when the image cannot be packed.
    SpriteFrame* addSpriteFrame(const std::string& fullPath, BinPackRect* packed);
    // False only when the page's packer keeps its rectangles; a page emptied by the removal goes.
    bool removeSpriteFrame(const std::string& fullPath, SpriteFrame* frame, const BinPackRect& packed);
    void clear();
    void updateTextures();
    // One report line per page; count and bytes grow by the pages and their data sizes.
    void appendTextureInfo(std::string& text, uint32_t& count, uint64_t& bytes) const;

    const std::string& getName() const { return name; }
    bool isSubstringGroup() const { return substringGroup; }
    const std::vector<std::string>& getSubstrings() const { return substrings; }
    int32_t getPageSize() const { return pageSize; }
    size_t getPageCount() const { return textures.size(); }
    Texture2D* getPageTexture(size_t index) const { return textures[index]; }
    uint64_t getFormat() const { return format; }
    uint64_t getAlphaFormat() const { return alphaFormat; }

private:
    MergedSpriteFrame_PackingGroup() = default;
    void learnFormats(const Image& image, const Image* alphaImage);
    bool acceptsFormats(const std::string& fullPath, const Image& image, const Image* alphaImage) const;
    SpriteFrame* packImage(const std::string& fullPath, Image& image, Image* alphaImage, BinPackRect* packed);
    bool openPage(int32_t packedWidth, int32_t packedHeight, int32_t alignX, int32_t alignY, BinPackRect* packed);
    void dropPage(size_t index);

    std::string name;
    bool substringGroup = false;
    std::regex expression;
    std::vector<std::string> substrings;
    int32_t pageSize = 0;
    uint64_t format = 0;
    uint64_t alphaFormat = 0;
    BinPackAlgorithmFactory factory;
    // One element per page, in creation order, each retained.
    std::vector<BinPackAlgorithm_Base*> algorithms;
    std::vector<PackingTexture*> packingTextures;
    std::vector<Texture2D*> textures;
};

}  // namespace mirel2d
