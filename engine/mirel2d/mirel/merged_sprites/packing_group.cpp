/*
 * Packs images into shared square pages and hands out a sprite frame for each one's place on its
 * page. addSpriteFrame loads the image and perhaps an alpha file, learns the group's formats if
 * none are set, checks the image against them and calls packImage, which finds room on an existing
 * page or opens a new one. A page is a packer, a PackingTexture and a Texture2D at the same index
 * of three parallel vectors, so openPage and dropPage must change all three together. Removal
 * finds its page by the frame's texture, and updateTextures sends the pixels that still wait in
 * memory.
 */
#include "engine/mirel2d/mirel/merged_sprites/packing_group.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/merged_sprites/packing_texture.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/separate_alpha_name.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/zbimage/image_comp_blks.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace mirel2d {

namespace zi = zubo::image;

namespace {

// ".*text.*" with no expression characters in text is a plain substring search.
bool substringOf(const std::string& pattern, std::string* substring) {
    // Shorter patterns, a bare ".*" among them, are left to the regex.
    if (pattern.size() < 3) {
        return false;
    }
    // Works on a copy, so the caller's string is set only on success. ".*hero.*" loses both ends
    // and yields "hero"; ".*.*" yields an empty substring, which find locates in any path.
    std::string rest = pattern;
    bool cut = false;
    if (rest.starts_with(".*")) {
        rest.erase(0, 2);
        cut = true;
    }
    if (rest.ends_with(".*")) {
        rest.erase(rest.size() - 2);
        cut = true;
    }
    // A rest that still holds one of these characters needs the regex: ".*a.b.*" leaves "a.b",
    // whose dot stands for any character, so it is not taken as plain text.
    if (!cut || rest.find_first_of("[(.*\\+-?^$") != std::string::npos) {
        return false;
    }
    *substring = rest;
    return true;
}

// Two block formats hold each other's blocks: equal, or the same PVRTC version 1 rate.
bool compatibleFormats(uint64_t a, uint64_t b) {
    if (a == b) {
        return true;
    }
    // Two different formats pass only if both indices fall in the same pair: 7 with 8 passes, 8
    // with 9 does not.
    const unsigned ia = zi::GetCompressedFormatIndex(zi::PixelFormat(a));
    const unsigned ib = zi::GetCompressedFormatIndex(zi::PixelFormat(b));
    auto pvrtc2 = [](unsigned index) { return index == 7 || index == 8; };
    auto pvrtc4 = [](unsigned index) { return index == 9 || index == 10; };
    return (pvrtc2(ia) && pvrtc2(ib)) || (pvrtc4(ia) && pvrtc4(ib));
}

// Format 0 stands for not yet known or no such plane, and counts as uncompressed.
bool isCompressed(uint64_t format) { return format != 0 && zi::IsCompressedPixelFormat(zi::PixelFormat(format)); }

std::string formatName(uint64_t format) { return zi::GetPixelFormatName(zi::PixelFormat(format)); }

// A block container's format is its colour plane's; any other image's, its data's.
uint64_t formatOf(const Image& image) {
    if (const zi::ImageCompBlks* container = image.getCompressedBlocks()) {
        return container->GetColourFormat().value;
    }
    return image.getEnginePixelFormat();
}

// One-channel alpha planes are sampled as red or luminance textures where the device has them.
uint64_t sampledAlphaFormat(uint64_t alphaFormat) {
    if (alphaFormat != zi::PixelFormat::A8.value) {
        return alphaFormat;
    }
    // Red is preferred to luminance; with neither, the plane stays A8.
    const Configuration* configuration = Configuration::getInstance();
    if (configuration->supportsRedTexture()) {
        return zi::PixelFormat::R8.value;
    }
    if (configuration->supportsLuminanceTexture()) {
        return zi::PixelFormat::L8.value;
    }
    return alphaFormat;
}

// An empty, straight-alpha texture of the format; null without a device or when it has none.
Texture2D* newPageTexture(int32_t side, uint64_t format) {
    hal::Renderer* renderer = hal::getRenderer();
    if (renderer == nullptr) {
        return nullptr;
    }
    std::shared_ptr<hal::Texture2D> device = renderer->createTexture(side, side, format);
    if (!device) {
        return nullptr;
    }
    // The new texture's first reference passes to the caller: openPage stores it with the page or
    // releases it.
    auto* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr) {
        return nullptr;
    }
    texture->initWithHalTexture(std::move(device));
    texture->setHasPremultipliedAlpha(false);
    return texture;
}

// A missing texture or an unknown format counts as 0 bytes, so appendTextureInfo can add up colour
// and alpha without asking whether a page has both.
uint64_t textureBytes(const Texture2D* texture, uint64_t format) {
    if (texture == nullptr || format == 0) {
        return 0;
    }
    return zi::GetImageDataSize(zi::PixelFormat(format), static_cast<unsigned>(texture->getPixelsWide()),
                                static_cast<unsigned>(texture->getPixelsHigh()), 0);
}

void releaseImage(Image* image) {
    if (image != nullptr) {
        image->release();
    }
}

}  // namespace

MergedSpriteFrame_PackingGroup* MergedSpriteFrame_PackingGroup::create(const std::string& name,
                                                                       const std::string& pattern,
                                                                       BinPackAlgorithmFactory factory,
                                                                       int32_t pageSize) {
    auto* group = new (std::nothrow) MergedSpriteFrame_PackingGroup();
    if (group == nullptr) {
        return nullptr;
    }
    group->name = name;
    group->factory = std::move(factory);
    const int32_t largest = Configuration::getInstance()->getMaxTextureSize();
    // A device limit of 0 or less is ignored and leaves the requested size. Otherwise the smaller
    // one wins: 4096 on a device limited to 2048 becomes 2048.
    group->pageSize = largest > 0 ? std::min(pageSize, largest) : pageSize;
    std::string substring;
    if (substringOf(pattern, &substring)) {
        group->substringGroup = true;
        group->substrings.push_back(substring);
    } else {
        try {
            group->expression = std::regex(pattern, std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            // A typo in a configured or scripted pattern must not end the program.
            logWithLevel(40, "MergedSpriteFrameMgr: registerGroup %s failed, because pattern %s not valid",
                         name.c_str(), pattern.c_str());
            // The group has not been autoreleased on this path, so its first reference is given up
            // here.
            group->release();
            return nullptr;
        }
    }
    group->autorelease();
    return group;
}

MergedSpriteFrame_PackingGroup::~MergedSpriteFrame_PackingGroup() { clear(); }

// regex_match has to cover the whole path, so the expression "icons/" does not match
// "res/icons/a.png", while the substring "icons/" is found in it.
bool MergedSpriteFrame_PackingGroup::isMatch(const std::string& fullPath) const {
    if (substringGroup) {
        return std::any_of(substrings.begin(), substrings.end(),
                           [&fullPath](const std::string& s) { return fullPath.find(s) != std::string::npos; });
    }
    return std::regex_match(fullPath, expression);
}

// Fixes the colour and alpha formats that pages are created with; an alpha format of 0 means pages
// without an alpha texture. It is called only while format is still 0, so pages of one group do
// not differ in format.
void MergedSpriteFrame_PackingGroup::learnFormats(const Image& image, const Image* alphaImage) {
    const bool separateAlphaFiles = uiSwitches().loadSeparateAlphaFile;
    bool alphaFromPlainImage = false;
    if (const zi::ImageCompBlks* container = image.getCompressedBlocks()) {
        format = container->GetColourFormat().value;
        alphaFormat = container->GetAlphaFormat().value;
    } else {
        format = image.getEnginePixelFormat();
        alphaFormat = 0;
        hal::Renderer* renderer = hal::getRenderer();
        // Three-byte pixels go to the renderer's fallback format even where the device would take
        // them, and so does any format it does not support. Without a renderer the image's own
        // format stays, but then newPageTexture cannot create a page either.
        const bool threeBytes = format == zi::PixelFormat::R8G8B8.value || format == zi::PixelFormat::B8G8R8.value;
        if (renderer != nullptr && (threeBytes || !renderer->isEngineFormatSupported(format))) {
            format = renderer->getFallbackFormat();
        }
    }
    // An alpha plane inside the image's own container comes first; the separate file is asked only
    // when there is none.
    if (alphaFormat == 0 && alphaImage != nullptr) {
        alphaFormat = formatOf(*alphaImage);
        alphaFromPlainImage = alphaImage->getCompressedBlocks() == nullptr;
    }
    if (image.getCompressedBlocks() != nullptr || alphaFromPlainImage) {
        alphaFormat = sampledAlphaFormat(alphaFormat);
    }
    if (separateAlphaFiles) {
        // With alpha files on, two uncompressed planes share one four-channel page. An
        // uncompressed image with an A8 file ends up as A8R8G8B8 with alpha format 0, the
        // combination that makes PackingTexture::copyImage merge the two.
        if (!isCompressed(format) && !isCompressed(alphaFormat)) {
            format = zi::PixelFormat::A8R8G8B8.value;
            alphaFormat = 0;
        }
        // A block image that came without an alpha file still gets pages with an alpha texture, in
        // the colour format. With an alpha format of 0, acceptsFormats would turn away a later
        // image that does bring a block alpha file.
        if (alphaImage == nullptr && image.getCompressedBlocks() != nullptr && isCompressed(format)) {
            alphaFormat = format;
        }
    }
}

bool MergedSpriteFrame_PackingGroup::acceptsFormats(const std::string& fullPath, const Image& image,
                                                    const Image* alphaImage) const {
    // Uncompressed pages take any image at this point; whether its pixels can be converted shows
    // when they are copied.
    if (!isCompressed(format)) {
        return true;
    }
    const uint64_t own = formatOf(image);
    if (!compatibleFormats(own, format)) {
        logWithLevel(40, "MergedSpriteFrame_PackingGroup: load image (%s) format %s not match group format %s",
                     fullPath.c_str(), formatName(own).c_str(), formatName(format).c_str());
        return false;
    }
    // An image without an alpha file passes, even when the pages have an alpha texture.
    if (alphaImage != nullptr && !compatibleFormats(formatOf(*alphaImage), alphaFormat)) {
        logWithLevel(40,
                     "MergedSpriteFrame_PackingGroup: load image (%s) separate alpha format %s not match group "
                     "format %s",
                     fullPath.c_str(), formatName(formatOf(*alphaImage)).c_str(), formatName(alphaFormat).c_str());
        return false;
    }
    return true;
}

// Packs the rectangle first and creates the textures after it, so an image that does not fit an
// empty page costs no device texture. The page joins the vectors at the very end; each earlier
// return releases what was made so far and leaves the page count as it was.
bool MergedSpriteFrame_PackingGroup::openPage(int32_t packedWidth, int32_t packedHeight, int32_t alignX, int32_t alignY,
                                              BinPackRect* packed) {
    BinPackAlgorithm_Base* algorithm = factory();
    algorithm->init(pageSize, pageSize, 0, alignX, alignY);
    if (!algorithm->insert(packedWidth, packedHeight, packed)) {
        algorithm->release();
        return false;
    }
    Texture2D* texture = newPageTexture(pageSize, format);
    if (texture == nullptr) {
        algorithm->release();
        return false;
    }
    if (alphaFormat != 0) {
        Texture2D* alpha = newPageTexture(pageSize, alphaFormat);
        if (alpha == nullptr) {
            texture->release();
            algorithm->release();
            return false;
        }
        texture->setSeparateAlphaTexture(alpha);
        // The colour texture holds the alpha texture from here on, so the reference from its
        // creation is dropped.
        alpha->release();
    }
    PackingTexture* page = PackingTexture::create(texture, format, alphaFormat);
    // create returns an autoreleased object, so the group takes a reference of its own. The packer
    // and the texture are stored with the reference they were made with, and dropPage releases all
    // three.
    page->retain();
    algorithms.push_back(algorithm);
    packingTextures.push_back(page);
    textures.push_back(texture);
    return true;
}

SpriteFrame* MergedSpriteFrame_PackingGroup::addSpriteFrame(const std::string& fullPath, BinPackRect* packed) {
    auto* image = new (std::nothrow) Image();
    if (image == nullptr || !image->initWithImageFile(fullPath)) {
        logWithLevel(40, "MergedSpriteFrame_PackingGroup: load image failed (%s)", fullPath.c_str());
        releaseImage(image);
        return nullptr;
    }
    // An image exactly as wide or high as the page is refused too, since its border would not fit.
    // With a page size of 1024, a plain image 1023 wide passes here, yet with borders of 2 it asks
    // for 1027, so the packer has the last word.
    if (image->getWidth() >= pageSize || image->getHeight() >= pageSize) {
        logWithLevel(40, "MergedSpriteFrame_PackingGroup: image(%dx%d) is larger than texture size(%d). name = %s",
                     image->getWidth(), image->getHeight(), pageSize, fullPath.c_str());
        image->release();
        return nullptr;
    }
    Image* alphaImage = nullptr;
    if (uiSwitches().loadSeparateAlphaFile) {
        const std::string alphaPath = separateAlphaNameOf(fullPath);
        if (!alphaPath.empty()) {
            alphaImage = new (std::nothrow) Image();
            // An alpha file that cannot be loaded is no error: the image goes on without it.
            if (alphaImage != nullptr && !alphaImage->initWithImageFile(alphaPath)) {
                alphaImage->release();
                alphaImage = nullptr;
            }
        }
    }
    // The formats are learned before packing and stay set even if this image is refused further
    // on.
    if (format == 0) {
        learnFormats(*image, alphaImage);
    }
    SpriteFrame* frame = nullptr;
    if (acceptsFormats(fullPath, *image, alphaImage)) {
        frame = packImage(fullPath, *image, alphaImage, packed);
    }
    // The frame refers to the page's texture, so both images can go whether or not packing worked.
    image->release();
    releaseImage(alphaImage);
    return frame;
}

// Takes the first page with room, in creation order, and returns a frame for the content without
// its border. A plain 100 x 60 image on an uncompressed page asks the packer for 104 x 64. If that
// lands at (104, 0), the pixels start at (106, 2), and with a content scale of 2 the frame is 50 x
// 30 at (53, 1).
SpriteFrame* MergedSpriteFrame_PackingGroup::packImage(const std::string& fullPath, Image& image, Image* alphaImage,
                                                       BinPackRect* packed) {
    int32_t borderX = 2;
    int32_t borderY = 2;
    int32_t alignX = 1;
    int32_t alignY = 1;
    if (isCompressed(format)) {
        uint8_t blockWidth = 0;
        uint8_t blockHeight = 0;
        zi::GetBlockDimensions(zi::PixelFormat(format), &blockWidth, &blockHeight);
        // Border and alignment are one whole block, because blocks are copied whole and have to
        // start on a block edge. With 4 x 4 blocks a 100 x 60 image takes 108 x 68. The max keeps
        // both at 1 or more if a dimension comes back as 0.
        borderX = alignX = std::max<int32_t>(blockWidth, 1);
        borderY = alignY = std::max<int32_t>(blockHeight, 1);
    }
    const zi::ImageCompBlks* container = image.getCompressedBlocks();
    int32_t packedWidth = image.getWidth() + 2 * borderX;
    int32_t packedHeight = image.getHeight() + 2 * borderY;
    BinPackRect content{borderX, borderY, image.getWidth(), image.getHeight()};
    // A container already includes its border, so its shape replaces the sizes computed above
    // instead of being widened again.
    if (container != nullptr) {
        const zi::ImageCompBlksShape& shape = container->GetShape();
        packedWidth = shape.width;
        packedHeight = shape.height;
        content = {shape.borderX, shape.borderY, shape.contentWidth, shape.contentHeight};
    }
    size_t page = 0;
    // insert fills packed on the page that takes the rectangle. If no page does, the loop ends
    // with page equal to the page count, which is the index the page from openPage receives.
    while (page < algorithms.size() && !algorithms[page]->insert(packedWidth, packedHeight, packed)) {
        ++page;
    }
    if (page == algorithms.size() && !openPage(packedWidth, packedHeight, alignX, alignY, packed)) {
        return nullptr;
    }
    const BinPackRect& r = *packed;
    // The rectangle means different things in the two calls: a container is copied, border
    // included, over the whole packed area, while a plain image goes to the inner area and its
    // border is passed as the offsets.
    const bool copied = container != nullptr ? packingTextures[page]->copyImage(&image, alphaImage, r, 0, 0)
                                             : packingTextures[page]->copyImage(
                                                   &image, alphaImage,
                                                   {r.x + borderX, r.y + borderY, image.getWidth(), image.getHeight()},
                                                   borderX, borderY);
    if (!copied) {
        // The rectangle goes back, and a page opened for it with it.
        algorithms[page]->remove(r);
        if (algorithms[page]->isEmpty()) {
            dropPage(page);
        }
        return nullptr;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect points(static_cast<float>(r.x + content.x) / scale, static_cast<float>(r.y + content.y) / scale,
                      static_cast<float>(content.width) / scale, static_cast<float>(content.height) / scale);
    return SpriteFrame::createWithTexture(textures[page], points);
}

// True tells the manager to forget the frame, also when its texture belongs to no page here. False
// means that the rectangle stays taken. packed has to be the rectangle addSpriteFrame filled in,
// since the packer is asked to remove exactly that one.
bool MergedSpriteFrame_PackingGroup::removeSpriteFrame(const std::string& fullPath, SpriteFrame* frame,
                                                       const BinPackRect& packed) {
    Texture2D* texture = frame != nullptr ? frame->getTexture() : nullptr;
    const auto found = std::find(textures.begin(), textures.end(), texture);
    if (texture == nullptr || found == textures.end()) {
        logWithLevel(40, "MergedSpriteFrame_PackingGroup::removeSpriteFrame image_path(%s) not found in bin",
                     fullPath.c_str());
        return true;
    }
    const auto page = static_cast<size_t>(found - textures.begin());
    if (!algorithms[page]->remove(packed)) {
        return false;
    }
    if (algorithms[page]->isEmpty()) {
        dropPage(page);
    }
    return true;
}

// Later pages move down by one, so an index holds only until the next drop. A texture that others
// have retained outlives its page.
void MergedSpriteFrame_PackingGroup::dropPage(size_t index) {
    algorithms[index]->release();
    packingTextures[index]->release();
    textures[index]->release();
    const auto at = static_cast<std::ptrdiff_t>(index);
    algorithms.erase(algorithms.begin() + at);
    packingTextures.erase(packingTextures.begin() + at);
    textures.erase(textures.begin() + at);
}

void MergedSpriteFrame_PackingGroup::clear() {
    // Dropping from the back leaves no later page to move. The learned formats are not reset.
    while (!textures.empty()) {
        dropPage(textures.size() - 1);
    }
}

void MergedSpriteFrame_PackingGroup::updateTextures() {
    for (PackingTexture* page : packingTextures) {
        page->updateTexture();
    }
}

void MergedSpriteFrame_PackingGroup::appendTextureInfo(std::string& text, uint32_t& count, uint64_t& bytes) const {
    for (size_t i = 0; i < textures.size(); ++i) {
        const Texture2D* texture = textures[i];
        const Texture2D* alpha = texture->getSeparateAlphaTexture();
        const uint64_t pageFormat = packingTextures[i]->getFormat();
        const uint64_t size =
            textureBytes(texture, pageFormat) + textureBytes(alpha, packingTextures[i]->getAlphaFormat());
        const std::string formatText = pageFormat != 0 ? formatName(pageFormat) : "Unknown";
        const std::string alphaText = alpha != nullptr ? formatName(packingTextures[i]->getAlphaFormat()) : "None";
        char line[512];
        // The number in the label is the page's present position and changes when an earlier page
        // is dropped. A line longer than 511 characters is cut, losing its newline. The printed
        // size is rounded down, so 1536 bytes show as 1 KB, while bytes receives the exact sum.
        std::snprintf(line, sizeof(line), "\"%s_%zu\" rc=%lu %lu x %lu @ %s(sepAlpha: %s) => %lu KB\n", name.c_str(), i,
                      static_cast<unsigned long>(texture->getReferenceCount()),
                      static_cast<unsigned long>(texture->getPixelsWide()),
                      static_cast<unsigned long>(texture->getPixelsHigh()), formatText.c_str(), alphaText.c_str(),
                      static_cast<unsigned long>(size / 1024));
        text += line;
        ++count;
        bytes += size;
    }
}

}  // namespace mirel2d
