/*
 * Keeps a texture's mip chain as shared pointers and completes, relabels, converts, fills or
 * copies it. Level 0 gives the pixel format and the length of the full chain, and the other
 * operations take both from there. Generating and allocating share one loop that makes each
 * missing level from the one above it, so they differ just in the Mipmap method passed in. Filling
 * and copying reach the pixels through surface 0 of a level and skip levels that have none.
 */
#include "engine/zbimage/pyramid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format_blocks.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::image {

namespace {

// Null when the level, its surface or the pixels are missing, so callers test just the result. The
// raw pointer owns nothing: use it only while the level keeps its pixels alive.
SurfaceData* SurfaceZeroData(const std::shared_ptr<Mipmap>& level) {
    if (level == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<Surface> surface = level->GetSurface(0);
    return surface != nullptr ? surface->GetData().get() : nullptr;
}

// Rows are copied one by one when the two layouts pad them differently, and never past either image.
void CopyPixels(const SurfaceData& source, SurfaceData* target) {
    const uint32_t sourcePitch = source.GetPitch();
    const uint32_t targetPitch = target->GetPitch();
    // Equal pitches need no row handling, so one copy of the smaller size does. A pitch of 0 must
    // also leave here, because the row count below divides by both pitches.
    if (sourcePitch == targetPitch || sourcePitch == 0 || targetPitch == 0) {
        std::memcpy(target->GetData(), source.GetData(), std::min(source.GetSize(), target->GetSize()));
        return;
    }
    // The two quotients cap the count when the data holds fewer full rows than the height says.
    const uint32_t rows = std::min(
        {source.GetHeight(), target->GetHeight(), source.GetSize() / sourcePitch, target->GetSize() / targetPitch});
    // With pitches 12 and 16, 12 bytes go from offsets 0, 12, 24 to offsets 0, 16, 32, and the
    // last 4 bytes of each target row keep their old content.
    const uint32_t length = std::min(sourcePitch, targetPitch);
    for (uint32_t y = 0; y < rows; ++y) {
        std::memcpy(target->GetData() + size_t{y} * targetPitch, source.GetData() + size_t{y} * sourcePitch, length);
    }
}

}  // namespace

Pyramid::Pyramid(std::vector<std::shared_ptr<Mipmap>> mipLevels, unsigned flag)
    : levels(std::move(mipLevels)), mipFlag(flag) {}

std::shared_ptr<Pyramid> Pyramid::Create(const std::shared_ptr<Mipmap>& level0, unsigned mipFlag, bool generate) {
    return Create(std::vector<std::shared_ptr<Mipmap>>{level0}, mipFlag, generate);
}

// Only the pointers are copied, so the pyramid shares its mipmaps with the caller and a change to
// one shows in both. When generating fails, the pyramid is still returned with just the levels it
// was given.
std::shared_ptr<Pyramid> Pyramid::Create(const std::vector<std::shared_ptr<Mipmap>>& levels, unsigned mipFlag,
                                         bool generate) {
    auto pyramid = std::make_shared<Pyramid>(levels, mipFlag);
    if (generate) {
        pyramid->GenerateMipmaps();
    }
    return pyramid;
}

std::shared_ptr<Pyramid> Pyramid::CreateWithAllocatedLevels(const std::shared_ptr<Mipmap>& level0, unsigned mipFlag,
                                                            bool allocate) {
    auto pyramid = std::make_shared<Pyramid>(std::vector<std::shared_ptr<Mipmap>>{level0}, mipFlag);
    if (allocate) {
        pyramid->AllocateMipmaps();
    }
    return pyramid;
}

std::shared_ptr<Mipmap> Pyramid::GetLevel(unsigned index) const {
    return index < levels.size() ? levels[index] : nullptr;
}

std::shared_ptr<Surface> Pyramid::GetSurface(unsigned level, unsigned index) const {
    const std::shared_ptr<Mipmap> mipmap = GetLevel(level);
    return mipmap != nullptr ? mipmap->GetSurface(index) : nullptr;
}

PixelFormat Pyramid::GetPixelFormat() const {
    return !levels.empty() && levels[0] != nullptr ? levels[0]->GetPixelFormat() : PixelFormat();
}

unsigned Pyramid::GetFullLevelCount() const {
    if (levels.empty() || levels[0] == nullptr) {
        return 0;
    }
    unsigned width = levels[0]->GetWidth();
    unsigned height = levels[0]->GetHeight();
    unsigned depth = levels[0]->GetDepth();
    unsigned count = 1;
    // The largest dimension decides: 8 x 2 x 1 takes three halvings until nothing is above 1, so
    // the count is 4.
    while (width > 1 || height > 1 || depth > 1) {
        width = HalveDimension(width);
        height = HalveDimension(height);
        depth = HalveDimension(depth);
        ++count;
    }
    return count;
}

bool Pyramid::CompleteLevels(NextLevel next) {
    const unsigned full = GetFullLevelCount();
    if (full == 0) {
        return false;
    }
    // A chain of the full length with an empty level still has that level made.
    if (full == levels.size() && std::find(levels.begin(), levels.end(), nullptr) == levels.end()) {
        return true;
    }
    // Built aside, so that a failure halfway leaves the member untouched. With a full count of 4
    // and only levels 0 and 2 given, 1 is made from 0, 2 is kept and 3 is made from 2.
    std::vector<std::shared_ptr<Mipmap>> complete(full);
    for (unsigned i = 0; i < full; ++i) {
        // A level that is present is taken as it is; its size is not compared with its place in
        // the chain.
        if (i < levels.size() && levels[i] != nullptr) {
            complete[i] = levels[i];
            continue;
        }
        // Level 0 is never missing here: the full count needs it.
        complete[i] = (complete[i - 1].get()->*next)();
        if (complete[i] == nullptr) {
            return false;
        }
    }
    levels = std::move(complete);
    return true;
}

bool Pyramid::GenerateMipmaps() { return CompleteLevels(&Mipmap::CreateNextLevel); }

bool Pyramid::AllocateMipmaps() { return CompleteLevels(&Mipmap::AllocateNextLevel); }

// A missing level counts as a refusal, while a pyramid without levels answers true.
bool Pyramid::SetPixelFormat(const PixelFormat& format) {
    for (const std::shared_ptr<Mipmap>& level : levels) {
        if (level == nullptr || !level->SetPixelFormat(format)) {
            return false;
        }
    }
    return true;
}

bool Pyramid::DropLevels(unsigned first) {
    if (first >= levels.size()) {
        return false;
    }
    // The old level at first becomes level 0, so the format and the full level count are read from
    // it from now on. With first 0 nothing is removed and the answer is still true.
    levels.erase(levels.begin(), levels.begin() + first);
    return true;
}

// Each level is converted from its own pixels, not halved again from a converted level 0, so
// levels with content of their own keep it.
std::shared_ptr<Pyramid> Pyramid::Convert(const PixelFormat& target) const {
    std::vector<std::shared_ptr<Mipmap>> converted;
    converted.reserve(levels.size());
    for (const std::shared_ptr<Mipmap>& level : levels) {
        std::shared_ptr<Mipmap> next = level != nullptr ? level->Convert(target) : nullptr;
        if (next == nullptr) {
            return nullptr;
        }
        converted.push_back(std::move(next));
    }
    return Create(converted, mipFlag, false);
}

// The block size must not be 0 beyond this check, since the fill loop advances by it and would
// never end.
void Pyramid::FillBlocks(const uint8_t* block, unsigned blockBytes) {
    if (block == nullptr || blockBytes == 0) {
        return;
    }
    const PixelFormat format = GetPixelFormat();
    for (const std::shared_ptr<Mipmap>& level : levels) {
        SurfaceData* data = SurfaceZeroData(level);
        if (data == nullptr) {
            continue;
        }
        // Never past the bytes the level really holds.
        const uint64_t size =
            std::min<uint64_t>(GetImageDataSize(format, level->GetWidth(), level->GetHeight(), 0), data->GetSize());
        // Only whole blocks are written: with 20 bytes and 8-byte blocks they land at 0 and 8, and
        // the last 4 bytes stay as they were.
        for (uint64_t offset = 0; offset + blockBytes <= size; offset += blockBytes) {
            std::memcpy(data->GetData() + offset, block, blockBytes);
        }
    }
}

void Pyramid::FillSolidColor(uint32_t rgba) {
    const PixelFormat format = GetPixelFormat();
    if (!IsCompressedPixelFormat(format)) {
        return;
    }
    unsigned blockBytes = 0;
    // For 0x11223344 the arguments are red 0x11, green 0x22, blue 0x33 and alpha 0x44. A null
    // block or a size left at 0 makes FillBlocks do nothing.
    const uint8_t* block = GetSolidColorBlock(GetCompressedFormatIndex(format), static_cast<uint8_t>(rgba >> 24),
                                              static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
                                              static_cast<uint8_t>(rgba), &blockBytes);
    FillBlocks(block, blockBytes);
}

void Pyramid::FillDefaultBlocks() {
    const PixelFormat format = GetPixelFormat();
    if (!IsCompressedPixelFormat(format)) {
        return;
    }
    unsigned blockBytes = 0;
    const uint8_t* block = GetFillBlock(GetCompressedFormatIndex(format), &blockBytes);
    FillBlocks(block, blockBytes);
}

void Pyramid::CopyLevelsFrom(const std::shared_ptr<Pyramid>& source) {
    if (source == nullptr || source.get() == this || !IsComplete() || !source->IsComplete() ||
        GetPixelFormat() != source->GetPixelFormat()) {
        return;
    }
    const size_t sourceCount = source->levels.size();
    const size_t count = levels.size();
    // Skips the surplus large levels of the longer chain. With 5 source and 3 target levels,
    // source level 2 goes to target level 0; with 3 and 5, target levels 0 and 1 keep their
    // pixels.
    size_t from = sourceCount > count ? sourceCount - count : 0;
    size_t to = count > sourceCount ? count - sourceCount : 0;
    const std::shared_ptr<Mipmap>& sourceStart = source->levels[from];
    const std::shared_ptr<Mipmap>& targetStart = levels[to];
    // IsComplete compares only the number of levels, so a start level can still be null here.
    if (sourceStart == nullptr || targetStart == nullptr || sourceStart->GetWidth() != targetStart->GetWidth() ||
        sourceStart->GetHeight() != targetStart->GetHeight()) {
        return;
    }
    for (; from < sourceCount && to < count; ++from, ++to) {
        const SurfaceData* sourceData = SurfaceZeroData(source->levels[from]);
        SurfaceData* targetData = SurfaceZeroData(levels[to]);
        if (sourceData != nullptr && targetData != nullptr) {
            CopyPixels(*sourceData, targetData);
        }
    }
}

}  // namespace zubo::image
