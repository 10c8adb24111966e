// The composition of an atlas texture from the source files packed into it.
#include <algorithm>
#include <cstring>
#include <new>
#include <tuple>

#include "engine/game/i_res_file_system.h"
#include "engine/render/texture/atlas_table.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_image_file.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_names.h"
#include "engine/render/texture/texture_row_order.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/cropped_copy.h"
#include "engine/zbimage/image.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface_data_shared_memory.h"

namespace zubo::render {
namespace {

// A readable source of the atlas and the skip its picture needs to fill its rectangle.
struct AtlasPart {
    // Points into the list passed to LoadAtlas, so a part must not outlive that call.
    const AtlasSource* source;
    std::shared_ptr<image::Pyramid> colour;
    // Null when the picture carries no separate alpha plane.
    std::shared_ptr<image::Pyramid> alpha;
    uint32_t skip;
};

// Counts how often the image width must double to reach the rectangle's width: 256 against 1000
// gives 2, since 512 is too small and 1024 is enough. A rectangle of zero or negative width gives
// 0.
uint32_t SkipFor(uint32_t imageWidth, int32_t rectWidth) {
    uint32_t skip = 0;
    // The bound of 31 ends the loop for an image width of 0, which no shift can enlarge; the
    // 64-bit operand keeps large widths from overflowing.
    while (skip < 31 && (uint64_t{imageWidth} << skip) < static_cast<uint64_t>(std::max(rectWidth, 0))) {
        ++skip;
    }
    return skip;
}

// Pictures of the decoder library are copied by its path, whatever their file kind.
uint32_t CopyKind(image::ImageFileType type) {
    switch (type) {
        case image::kImageFileJPG:
        case image::kImageFilePNG:
        case image::kImageFileGIF:
        case image::kImageFileWEBP:
            return image::kImageFileBMP;
        default:
            return type;
    }
}

// Zero-filled levels of the full chain in one block (compressed formats have no row pitch of their own).
std::shared_ptr<image::Pyramid> BlankPyramid(uint32_t width, uint32_t height, image::PixelFormat format,
                                             unsigned mipFlag) {
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    uint64_t total = 0;
    // Halves both sides until each is 1, clamping the shorter one: 8 by 2 goes on with 4 by 1, 2
    // by 1 and 1 by 1.
    for (uint32_t level = 0; level == 0 || sizes.back().first > 1 || sizes.back().second > 1; ++level) {
        sizes.emplace_back(std::max(1u, width >> level), std::max(1u, height >> level));
        const uint32_t bytes = image::GetImageDataSize(format, sizes.back().first, sizes.back().second, 0);
        // A level without a byte size cannot be laid out, so the whole pyramid is refused.
        if (bytes == 0) {
            return nullptr;
        }
        total += bytes;
    }
    // The empty parentheses zero the block, so areas that no part covers stay zero.
    std::shared_ptr<uint8_t> block(new (std::nothrow) uint8_t[total](), std::default_delete<uint8_t[]>());
    // Level offsets are 32-bit, so a chain of more than UINT32_MAX bytes is refused.
    if (block == nullptr || total > UINT32_MAX) {
        return nullptr;
    }
    std::vector<std::shared_ptr<image::Mipmap>> levels;
    uint32_t offset = 0;
    for (const auto& [levelWidth, levelHeight] : sizes) {
        std::shared_ptr<image::SurfaceDataSharedMemory> data =
            image::SurfaceDataSharedMemory::Create(block, offset, format, levelWidth, levelHeight, 0);
        if (data == nullptr) {
            return nullptr;
        }
        // Must advance by the same sizes that were summed into total, or levels would overlap or
        // run past the block.
        offset += image::GetImageDataSize(format, levelWidth, levelHeight, 0);
        levels.push_back(std::make_shared<image::Surface>(data));
    }
    return image::Pyramid::Create(levels, mipFlag, false);
}

}  // namespace

// Decodes the entries, derives one common skip from how much smaller the pictures are than their
// rectangles, and copies them into a blank atlas shrunk by that skip. Unreadable entries are left
// out. The load fails when none is readable or the atlas cannot be created, and loaded then stays
// false.
bool TextureBase::LoadAtlas(const std::vector<AtlasSource>& entries, image::PixelFormat wantedFormat,
                            uint32_t wantedWidth, uint32_t wantedHeight, int32_t wantedUsage, int32_t levels,
                            uint32_t word1, uint32_t word2) {
    StoreUsage(wantedUsage);
    samplerWord1 = word1;
    samplerWord2 = word2;
    requestedLevels = levels;
    loadTime = static_cast<uint32_t>(common::GetElapsedTimeMs());
    loaded.store(false, std::memory_order_release);
    const uint32_t managerSkip = manager.GetSkipLevel();
    std::vector<AtlasPart> parts;
    image::PixelFormat atlasFormat;
    image::ImageFileType atlasKind = image::kImageFileUnknown;
    bool atlasBottomUp = false;
    for (const AtlasSource& entry : entries) {
        std::string resolved;
        manager.ResolvePath(entry.file.c_str(), resolved);
        TextureImageFile file;
        const std::shared_ptr<image::Image> decoded = file.Read(manager.GetFiles(), resolved) ? file.Decode() : nullptr;
        std::shared_ptr<image::Pyramid> colour = decoded != nullptr ? decoded->GetFullPyramid(false) : nullptr;
        if (colour == nullptr || colour->GetLevelCount() == 0) {
            continue;
        }
        // Keeps at least one level: a skip of 7 on a picture with 5 levels drops 4.
        const uint32_t drop = std::min(managerSkip, colour->GetLevelCount() - 1);
        if (drop != 0) {
            colour->DropLevels(drop);
        }
        std::shared_ptr<image::Pyramid> alpha;
        if (decoded->HasAlphaImage()) {
            alpha = decoded->GetFullPyramid(true);
            if (alpha != nullptr && drop != 0 && alpha->GetLevelCount() > drop) {
                alpha->DropLevels(drop);
            }
        }
        // The first readable part sets the format, file kind and row order for the whole atlas, so
        // the order of the entries matters.
        if (parts.empty()) {
            atlasFormat = colour->GetPixelFormat();
            atlasKind = decoded->GetFileType();
            atlasBottomUp = decoded->IsBottomUp();
        }
        // Measured after levels were dropped, so the manager's skip is part of the result: a
        // picture 512 wide that lost one level gives 1 for a rectangle 512 wide. Heights are not
        // compared.
        parts.push_back({&entry, colour, alpha, SkipFor(colour->GetLevel(0)->GetWidth(), entry.x1 - entry.x0)});
    }
    if (parts.empty()) {
        common::LogError("Supported format not found in atlas %s.", name.c_str());
        return false;
    }
    // The largest skip wins, so the atlas is sized for the coarsest picture. Differing skips are
    // reported but do not stop the load.
    uint32_t skip = 0;
    for (const AtlasPart& part : parts) {
        skip = std::max(skip, part.skip);
    }
    if (std::any_of(parts.begin(), parts.end(), [skip](const AtlasPart& part) { return part.skip != skip; })) {
        common::LogWarning("skip level inconsistent in atlas %s.", name.c_str());
        for (const AtlasPart& part : parts) {
            common::LogWarning("skip level of %s is %d", part.source->file.c_str(), static_cast<int>(part.skip));
        }
    }
    // With skip 1 a wanted size of 2048 by 1024 becomes 1024 by 512. A side that shifts down to 0
    // makes the creation fail.
    const uint32_t atlasWidth = wantedWidth >> skip;
    const uint32_t atlasHeight = wantedHeight >> skip;
    std::shared_ptr<image::Pyramid> atlas = atlasWidth != 0 && atlasHeight != 0
                                                ? BlankPyramid(atlasWidth, atlasHeight, atlasFormat, atlasBottomUp)
                                                : nullptr;
    if (atlas == nullptr) {
        common::LogError("Failed to create texture %s", name.c_str());
        return false;
    }
    // Copies level 0 of each part into its rectangle, shifted down by the common skip. The alpha
    // pass dereferences part.alpha, so it may run only when every part has one.
    const auto compose = [&](const std::shared_ptr<image::Pyramid>& target, bool alphaPlane) {
        for (const AtlasPart& part : parts) {
            const std::shared_ptr<image::Pyramid>& source = alphaPlane ? part.alpha : part.colour;
            const std::shared_ptr<image::Mipmap> level0 = source->GetLevel(0);
            const image::croppacking::CroppedRect from{0, 0, level0->GetWidth(), level0->GetHeight(), 0};
            const auto x0 = static_cast<uint32_t>(std::max(part.source->x0, 0)) >> skip;
            const auto x1 = static_cast<uint32_t>(std::max(part.source->x1, 0)) >> skip;
            auto y0 = static_cast<uint32_t>(std::max(part.source->y0, 0)) >> skip;
            auto y1 = static_cast<uint32_t>(std::max(part.source->y1, 0)) >> skip;
            // Rows of pictures stored bottom first are counted from the bottom of the atlas.
            if (atlasBottomUp && y1 <= atlasHeight) {
                // In an atlas 1024 rows high, rows 0 to 256 become 768 to 1024. The test above
                // keeps the unsigned subtraction from wrapping.
                std::tie(y0, y1) = std::pair(atlasHeight - y1, atlasHeight - y0);
            }
            const image::croppacking::CroppedRect to{x0, y0, x1, y1, 0};
            // A failed copy is logged, and the remaining parts are still placed.
            if (!image::croppacking::CroppedCopy(source, target, CopyKind(atlasKind), target->GetPixelFormat(),
                                                 image::kMipmapSurface, &from, &to, 0)) {
                common::LogWarning("Cannot Cropped Copy to result rect (%d,%d,%d,%d) !", part.source->x0,
                                   part.source->y0, part.source->x1, part.source->y1);
            }
        }
    };
    compose(atlas, false);
    // A compressed atlas can take levels from a companion file with "_mipmap" in its name. That
    // file is used only if it decodes to a complete pyramid of the same format, and its absence is
    // no error.
    if (image::IsCompressedPixelFormat(atlasFormat)) {
        std::string resolved;
        manager.ResolvePath(InsertBeforeExtension(name.c_str(), "_mipmap").c_str(), resolved);
        TextureImageFile file;
        const std::shared_ptr<image::Image> decoded = file.Read(manager.GetFiles(), resolved) ? file.Decode() : nullptr;
        const std::shared_ptr<image::Pyramid> stored = decoded != nullptr ? decoded->GetPyramid(false) : nullptr;
        if (stored != nullptr && stored->GetPixelFormat() == atlasFormat && stored->IsComplete()) {
            atlas->CopyLevelsFrom(stored);
        }
    }
    const size_t withAlpha = static_cast<size_t>(
        std::count_if(parts.begin(), parts.end(), [](const AtlasPart& part) { return part.alpha; }));
    std::shared_ptr<image::Pyramid> alphaAtlas;
    // An alpha atlas needs alpha from every part; with a mixture none is built and the load goes
    // on with colour alone.
    if (withAlpha == parts.size()) {
        alphaAtlas = BlankPyramid(atlasWidth, atlasHeight, parts.front().alpha->GetPixelFormat(), atlasBottomUp);
        if (alphaAtlas != nullptr) {
            compose(alphaAtlas, true);
        }
    } else if (withAlpha != 0) {
        common::LogError("DoLoadCropped conflit: parts of the sub textures use alpha channel.");
        for (const AtlasPart& part : parts) {
            common::LogError("uv rect: %d, %d, %d, %d", part.source->x0, part.source->y0, part.source->x1,
                             part.source->y1);
        }
    }
    width = wantedWidth != 0 ? wantedWidth >> skip : atlasWidth;
    height = wantedHeight != 0 ? wantedHeight >> skip : atlasHeight;
    format = atlasFormat;
    bitsPerPixel = TextureBase::BitsPerTexel(format);
    // Runs after both compositions, because they place rows by the stored order. bottomUp stays
    // true only when the rows are bottom first and could not be turned.
    bottomUp = atlasBottomUp && !TurnTopRowFirst(atlas.get(), alphaAtlas.get());
    // The atlas has no file of its own: the stamp of its name keeps the change check from reading one.
    if (game::IResFileSystem* files = manager.GetFiles(); files != nullptr) {
        fileStamp = static_cast<uint64_t>(files->GetLastWriteTime(name.c_str()));
    }
    image = std::move(atlas);
    alphaImage = std::move(alphaAtlas);
    // CreateDeviceTexture reads image and alphaImage, so both are stored before it. When device
    // objects are not made here, the pyramids wait in those members for a later call.
    if (manager.DeviceObjectsOnLoader()) {
        CreateDeviceTexture();
    }
    requestedFormat = wantedFormat;
    requestedWidth = wantedWidth;
    requestedHeight = wantedHeight;
    // Copied before the old list, which the entries may be, goes.
    atlasSources = std::make_shared<const std::vector<AtlasSource>>(entries);
    // Set last with release order, so a thread that reads true with acquire sees the finished
    // fields.
    loaded.store(true, std::memory_order_release);
    return true;
}

}  // namespace zubo::render
