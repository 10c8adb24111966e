/*
 * Loads a sprite file into a list of frames, each a texture with the rectangle to show, and maps a
 * play time to a frame. LoadSprite parses the file, sizes the list and key times, then calls
 * LoadFrame for the parsed lines in order; frame 0 goes first because it may supply a sheet size
 * the file left out. A frame draws from an atlas when its image is packed there, otherwise from a
 * texture created for the image. Dropping the last reference hands the object back to the manager.
 */
#include "engine/render/texture/texture_sprite_data.h"

#include <algorithm>
#include <cmath>

#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/atlas_table.h"
#include "engine/render/texture/image_size_cache.h"
#include "engine/render/texture/sprite_file.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_image_file.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_names.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/image_header_size.h"

namespace zubo::render {
namespace {

// Frame textures larger than this on a side are not asked for: the rectangle's share of the sheet is tiny.
constexpr float kLargestRequestedSide = 16384.0f;

// Gives the side the whole image needs so that the frame's share of it has the asked side: 64 at a
// share of 0.25 gives 256. A mirrored, empty or NaN share gives 0.
uint32_t SideFor(uint32_t side, float share) {
    if (side == 0 || !(share > 0.0f)) {
        return 0;
    }
    return static_cast<uint32_t>(std::min(static_cast<float>(side) / share + 0.5f, kLargestRequestedSide));
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LastComponent(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TextureSpriteData::TextureSpriteData(TextureMgr& manager, const char* path, uint32_t nameHash)
    : manager(manager), name(path != nullptr ? path : ""), nameHash(nameHash) {}

TextureSpriteData::~TextureSpriteData() { ReleaseFrames(); }

// The list is emptied too, so a second call finds nothing to release.
void TextureSpriteData::ReleaseFrames() {
    for (Frame& frame : frames) {
        if (frame.texture != nullptr) {
            std::exchange(frame.texture, nullptr)->Release();
        }
    }
    frames.clear();
}

void TextureSpriteData::Release() {
    // The subtraction returns the count before the drop, so 1 marks the last holder. After that
    // the object is the manager's and must not be touched.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        manager.ReleaseSpriteData(this);
    }
}

bool TextureSpriteData::LoadSprite(const char* path, image::PixelFormat format, uint32_t width, uint32_t height) {
    loadTime = static_cast<uint32_t>(common::GetElapsedTimeMs());
    TextureImageFile file;
    SpriteFile parsed;
    if (!file.Read(manager.GetFiles(), path) ||
        !ParseSpriteFile(std::string_view(reinterpret_cast<const char*>(file.bytes.get()), file.size), parsed)) {
        common::LogError("Sprite texture file %s is not found!", path);
        return false;
    }
    keyTimes.SetUniform(static_cast<uint16_t>(parsed.frameCount + 1), static_cast<uint32_t>(parsed.duration));
    // LoadFrame writes by index into this list, so it gets its full size first.
    frames.resize(static_cast<size_t>(parsed.frameCount));
    sheetWidth = parsed.sheetWidth;
    sheetHeight = parsed.sheetHeight;
    singleTexture = true;
    for (uint32_t index = 0; index < parsed.frames.size(); ++index) {
        LoadFrame(index, parsed.frames[index], parsed.hasSheetSize, format, width, height);
        // Frames without a texture do not count against the single texture.
        if (index > 0 && frames[index].texture != nullptr && frames[index].texture != frames[0].texture) {
            singleTexture = false;
        }
    }
    return true;
}

// For a sprite "fx/a" the image "b/c.png" is tried as "b/c.png", "fx/b/c.png" and "fx/c.png". The
// candidate is returned as written, not resolved, and the image itself when none exists.
std::string TextureSpriteData::FindFrameImage(const std::string& image) const {
    const std::string folder = FolderOf(name);
    for (const std::string& candidate : {image, folder + image, folder + LastComponent(image)}) {
        std::string resolved;
        manager.ResolvePath(candidate.c_str(), resolved);
        if (manager.GetFiles() != nullptr && manager.GetFiles()->Exists(resolved.c_str())) {
            return candidate;
        }
    }
    return image;
}

bool TextureSpriteData::ImageSize(const std::string& image, uint32_t* width, uint32_t* height) const {
    // The key is the name as given, not the variant read below, and only sizes that were read
    // successfully are stored.
    const uint32_t hash = common::HashString(image.c_str());
    ImageSizeCache& cache = ImageSizeCache::Instance();
    if (cache.Find(hash, width, height)) {
        return true;
    }
    game::IResFileSystem* files = manager.GetFiles();
    const auto exists = [files](const std::string& candidate) {
        return files != nullptr && files->Exists(candidate.c_str());
    };
    std::string resolved = image;
    if (const std::string astc = ReplaceExtension(image, ".astc"); manager.UsesAstc() && exists(astc)) {
        resolved = astc;
    } else if (const std::string suffixed = ReplaceExtension(image, manager.GetTextureSuffix()); exists(suffixed)) {
        resolved = suffixed;
    }
    TextureImageFile file;
    if (!file.Read(files, resolved)) {
        common::LogError("Texture file %s is not found!", resolved.c_str());
        return false;
    }
    if (!image::ReadImageHeaderSize(file.bytes, file.size, width, height)) {
        return false;
    }
    cache.Insert(hash, *width, *height);
    return true;
}

void TextureSpriteData::LoadFrame(uint32_t index, const SpriteFrameLine& line, bool sheetGiven,
                                  image::PixelFormat format, uint32_t width, uint32_t height) {
    if (line.image.empty()) {
        return;
    }
    Frame& frame = frames[index];
    const std::string image = FindFrameImage(line.image);
    // A packed image draws from its atlas: the frame's rectangle is mapped into the packed one.
    const AtlasSubTexture* packed = manager.FindAtlasSubTextureByPath(image.c_str());
    math3d::_Rect<float> area{0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t sheetW = static_cast<uint32_t>(sheetWidth);
    uint32_t sheetH = static_cast<uint32_t>(sheetHeight);
    ITexture* atlas = packed != nullptr ? manager.GetAtlasTexture(static_cast<uint32_t>(packed->atlas)) : nullptr;
    if (atlas != nullptr) {
        area = {packed->x, packed->y, packed->x + packed->w, packed->y + packed->h};
        if (!sheetGiven) {
            uint32_t atlasWidth = 0;
            uint32_t atlasHeight = 0;
            atlas->GetSize(&atlasWidth, &atlasHeight);
            // A packed width of 0.25 in an atlas 1024 wide means a sheet of 256.
            sheetW = static_cast<uint32_t>(packed->w * static_cast<float>(atlasWidth));
            sheetH = static_cast<uint32_t>(packed->h * static_cast<float>(atlasHeight));
        }
    } else if (!sheetGiven && !ImageSize(image, &sheetW, &sheetH)) {
        // Zero marks the size as unknown, and the rectangle below is then skipped.
        sheetW = 0;
        sheetH = 0;
    }
    // Only the first frame sets the sheet size kept for the sprite; later frames place their
    // rectangles by the size of their own image.
    if (index == 0 && !sheetGiven) {
        sheetWidth = static_cast<int32_t>(sheetW);
        sheetHeight = static_cast<int32_t>(sheetH);
    }
    frame.rect = area;
    // Without a sheet size the rectangle cannot be placed: the frame shows its whole image.
    if (line.hasRect && sheetW != 0 && sheetH != 0) {
        // Pixel 64 of a 256-wide sheet, in an area from 0.5 to 0.75, lands at 0.5 + 0.25 * 64 /
        // 256 = 0.5625.
        const auto u = [&](int32_t x) { return area.left + area.Width() * static_cast<float>(x) / sheetW; };
        const auto v = [&](int32_t y) { return area.top + area.Height() * static_cast<float>(y) / sheetH; };
        frame.rect = {u(line.rect[0]), v(line.rect[1]), u(line.rect[2]), v(line.rect[3])};
    }
    if (atlas != nullptr) {
        frame.texture = atlas;
    } else {
        const bool sized = width > 0 && height > 0;
        frame.texture = manager.CreateTextureEx(image.c_str(), format, sized ? SideFor(width, frame.rect.Width()) : 0,
                                                sized ? SideFor(height, frame.rect.Height()) : 0, -1, 0, 0, nullptr);
    }
    if (frame.texture != nullptr) {
        memSize += static_cast<TextureBase*>(frame.texture)->GetMemSize();
    }
}

uint32_t TextureSpriteData::FrameIndexAt(float time, float* weight) const {
    const uint32_t count = GetFrameCount();
    const double duration = GetDuration();
    if (count == 0 || !(duration > 0.0)) {
        *weight = 0.0f;
        return 0;
    }
    // The small addition keeps a time on a frame boundary from falling into the frame before by
    // rounding: with 4 frames over 1000, time 250 gives 1.
    const double scaled = std::floor((static_cast<double>(time) + 1e-4) / duration * count);
    // The cap comes before the cast, as a huge double would not fit; negative and NaN times give
    // 0.
    int64_t index = scaled > 0.0 ? static_cast<int64_t>(std::min(scaled, 1e9)) : 0;
    if (index >= int64_t{count} + 1) {
        // The cycle is one longer than the frame count: with 4 frames, index 4 stays and 5 becomes
        // 0.
        index %= int64_t{count} + 1;
    }
    const float start = keyTimes.times[index];
    const float span = keyTimes.times[index + 1] - start;
    *weight = span > 0.0f ? (time - start) / span : 0.0f;
    return static_cast<uint32_t>(index);
}

}  // namespace zubo::render
