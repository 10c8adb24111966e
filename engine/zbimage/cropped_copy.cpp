/*
 * Copies a rectangle from one mip pyramid into another as raw pixels or compressed blocks.
 * CroppedCopy refuses unfit input, completes the source's levels, scales the source rectangle down
 * to the destination's size and packs the result into a Job, which the file type sends to one of
 * the CroppedCopy_ paths. The chosen path checks format and alignment, then gives ForEachLevel a
 * callback that receives both images of a level with the rectangles shifted to it. The callback
 * moves bytes through CopyPixelRect, CopyBlockRect, CopyMortonSpan or CopyRows, which check ranges
 * before writing. A failing level ends the run, and levels written before it are not rolled back.
 */
#include "engine/zbimage/cropped_copy.h"

#include <algorithm>
#include <cstring>

#include "engine/zbimage/image.h"
#include "engine/zbimage/image_log.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/morton.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::image::croppacking {

namespace {

using P = PixelFormat;

// These are values of GetCompressedFormatIndex, and the First/Last pairs are inclusive ranges.
// CroppedCopy_pvr takes index 0 to mean an uncompressed format, so 0 must not become the index of
// a compressed one.
constexpr unsigned kIndexDXT5 = 6;
constexpr unsigned kIndexETC1 = 13;
constexpr unsigned kIndexETC2RGB8 = 14;
constexpr unsigned kIndexETC2RGBA8 = 15;
constexpr unsigned kIndexETC2RGB8A1 = 16;
constexpr unsigned kFirstPVRTC2bpp = 7;
constexpr unsigned kLastPVRTC2bpp = 8;
constexpr unsigned kFirstPVRTC4bpp = 9;
constexpr unsigned kLastPVRTC4bpp = 10;
constexpr unsigned kFirstASTC = 26;
constexpr unsigned kLastASTC = 39;
constexpr unsigned kPVRTCBlockBytes = 8;
constexpr unsigned kASTCBlockBytes = 16;

// ForEachLevel stops on kFailed alone; kSkipped and kCopied both let it go on to the next smaller
// level.
enum class LevelResult { kCopied, kSkipped, kFailed };

// The images of one destination level and of the source level of the same size, with the rectangles at that level.
struct LevelPair {
    // Counted in destination levels; the source image comes from level + levelShift.
    unsigned level;
    // Both data pointers are borrowed. ForEachLevel holds the owning surfaces while a callback
    // runs, so a callback must not keep them.
    const SurfaceData* source;
    SurfaceData* destination;
    CroppedRect sourceRect;
    CroppedRect destinationRect;
};

// Everything a path needs, settled once by CroppedCopy. The pyramid pointers are borrowed from its
// shared_ptr parameters, which outlive the job.
struct Job {
    const Pyramid* source;
    const Pyramid* destination;
    PixelFormat format;
    // Already divided by the level shift, so it is in the scale of destination level 0, just like
    // destinationRect. Shifting both by the same destination level then keeps them matched.
    CroppedRect sourceRect;
    CroppedRect destinationRect;
    unsigned levelShift;
    unsigned skipLevels;
};

// Rows of cells (pixels or blocks) in a byte image.
struct Plane {
    // The pitch is the distance in bytes between the starts of two rows of cells, and the size is
    // that of the whole image in bytes.
    uint8_t* data;
    uint64_t size;
    uint64_t pitch;
};

// C++ leaves a shift of a 32-bit value by 32 or more undefined, so such a shift is answered with 0
// here.
uint32_t ShiftRight(uint32_t value, unsigned shift) { return shift < 32 ? value >> shift : 0; }

// Corners round down, so a small rectangle ends up empty far enough down: 4..8 is 2..4 after one
// shift, 0..1 after three and 0..0 after four. minLevelSize is not shifted because it is compared
// with the real width of a level.
CroppedRect Shift(const CroppedRect& rect, unsigned shift) {
    return {ShiftRight(rect.x0, shift), ShiftRight(rect.y0, shift), ShiftRight(rect.x1, shift),
            ShiftRight(rect.y1, shift), rect.minLevelSize};
}

// For 4x4 blocks. Corners off the grid would make the divisions by the block size pick blocks that
// hold pixels outside the rectangle. A minLevelSize of 0 passes.
bool IsBlockAligned(const CroppedRect& rect) {
    return rect.x0 % 4 == 0 && rect.x1 % 4 == 0 && rect.y0 % 4 == 0 && rect.y1 % 4 == 0 && rect.minLevelSize % 4 == 0 &&
           rect.x0 < rect.x1 && rect.y0 < rect.y1;
}

// A 2-bit PVRTC block covers 8x4 pixels, hence multiples of 8 across but 4 down.
bool IsAlignedFor2bppPVRTC(const CroppedRect& rect) {
    return rect.x0 % 8 == 0 && rect.x1 % 8 == 0 && rect.y0 % 4 == 0 && rect.y1 % 4 == 0 && rect.minLevelSize % 4 == 0 &&
           rect.x0 < rect.x1 && rect.y0 < rect.y1;
}

// Zero needs its own test, since 0 & (0 - 1) is 0 and would pass as a power of two.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Copies rows of runBytes from one plane to another; false, with nothing copied, when either range would leave its
// image, so positions from a caller can never reach outside the pixels.
bool CopyRows(const Plane& from, uint64_t fromX, uint64_t fromY, const Plane& to, uint64_t toX, uint64_t toY,
              uint64_t runBytes, uint64_t rows) {
    // Nothing to copy counts as success, which is how rectangles that have shrunk to nothing on
    // small levels get through. It also keeps rows - 1 below from wrapping around.
    if (runBytes == 0 || rows == 0) {
        return true;
    }
    // The run must fit in one row, or it would spill into the next. The last row is then tested by
    // division, which avoids an overflowing product and allows a last row shorter than the pitch.
    // With size 64, pitch 16, x 4 and a run of 8, (64 - 12) / 16 = 3, so row 3 is the last one
    // allowed.
    const auto inside = [&](const Plane& plane, uint64_t x, uint64_t y) {
        return plane.pitch != 0 && x + runBytes <= plane.pitch && x + runBytes <= plane.size &&
               y + rows - 1 <= (plane.size - x - runBytes) / plane.pitch;
    };
    if (!inside(from, fromX, fromY) || !inside(to, toX, toY)) {
        return false;
    }
    // memmove allows the two runs of a row to overlap; the rows themselves go from top to bottom.
    for (uint64_t row = 0; row < rows; ++row) {
        std::memmove(to.data + (toY + row) * to.pitch + toX, from.data + (fromY + row) * from.pitch + fromX, runBytes);
    }
    return true;
}

// The const_cast lets one Plane type serve both sides. CopyRows reads through its first plane and
// writes through its second, so a source must be passed first.
Plane PixelPlane(const SurfaceData* data) {
    return {const_cast<uint8_t*>(data->GetData()), data->GetSize(), data->GetPitch()};
}

// The pitch is worked out from the width, with a partial block at the right edge counted as whole:
// width 10 with 4-pixel blocks gives (10 + 3) / 4 = 3 columns, or 48 bytes at 16 bytes a block.
// Widening to 64 bits first keeps the addition from wrapping.
Plane BlockPlane(const SurfaceData* data, unsigned blockWidth, unsigned blockBytes) {
    const uint64_t columns = (uint64_t{data->GetWidth()} + blockWidth - 1) / blockWidth;
    return {const_cast<uint8_t*>(data->GetData()), data->GetSize(), columns * blockBytes};
}

// Whole pixels of rows, the smaller of the two rectangles.
bool CopyPixelRect(const LevelPair& pair, unsigned bytesPerPixel) {
    const CroppedRect& s = pair.sourceRect;
    const CroppedRect& d = pair.destinationRect;
    // The inner min turns an inverted side into zero where a plain unsigned subtraction would
    // wrap: with x0 = 8 and x1 = 4 it gives 4 - 4 = 0, and CopyRows then has nothing to do.
    const uint64_t width = std::min(s.x1 - std::min(s.x0, s.x1), d.x1 - std::min(d.x0, d.x1));
    const uint64_t height = std::min(s.y1 - std::min(s.y0, s.y1), d.y1 - std::min(d.y0, d.y1));
    // Horizontal positions are passed in bytes, vertical ones in rows.
    return CopyRows(PixelPlane(pair.source), uint64_t{s.x0} * bytesPerPixel, s.y0, PixelPlane(pair.destination),
                    uint64_t{d.x0} * bytesPerPixel, d.y0, width * bytesPerPixel, height);
}

// Blocks of a row-major grid covering the rectangles (block-aligned at this level).
bool CopyBlockRect(const LevelPair& pair, unsigned blockSize, unsigned blockBytes) {
    const CroppedRect& s = pair.sourceRect;
    const CroppedRect& d = pair.destinationRect;
    // Both ends are turned into block numbers before subtracting: 16..48 with 4-pixel blocks is 12
    // - 4 = 8 columns. A rectangle 0..4 is 0..2 one level down, which gives zero columns, and
    // CopyRows reports success without copying.
    const uint64_t columns = std::min(s.x1 / blockSize - s.x0 / blockSize, d.x1 / blockSize - d.x0 / blockSize);
    const uint64_t rows = std::min(s.y1 / blockSize - s.y0 / blockSize, d.y1 / blockSize - d.y0 / blockSize);
    return CopyRows(BlockPlane(pair.source, blockSize, blockBytes), uint64_t{s.x0 / blockSize} * blockBytes,
                    s.y0 / blockSize, BlockPlane(pair.destination, blockSize, blockBytes),
                    uint64_t{d.x0 / blockSize} * blockBytes, d.y0 / blockSize, columns * blockBytes, rows);
}

// PVRTC blocks lie in Morton order: the rectangle's blocks are one contiguous span when it is a power-of-two square
// aligned to its own size, which is what packing provides.
bool CopyMortonSpan(const LevelPair& pair, unsigned blockWidth, unsigned blockHeight) {
    const CroppedRect& s = pair.sourceRect;
    const CroppedRect& d = pair.destinationRect;
    // Width and height are divided separately because 2-bit blocks are wider than they are high:
    // 64x64 pixels are 8x16 blocks of 8x4, but 16x16 blocks of 4x4.
    const uint64_t columns = std::min(s.x1 / blockWidth - s.x0 / blockWidth, d.x1 / blockWidth - d.x0 / blockWidth);
    const uint64_t rows = std::min(s.y1 / blockHeight - s.y0 / blockHeight, d.y1 / blockHeight - d.y0 / blockHeight);
    const uint64_t bytes = columns * rows * kPVRTCBlockBytes;
    // In an aligned square the top left block has the lowest Morton index, so its index times the
    // block size is where the span starts.
    const uint64_t from = uint64_t{MortonIndex(s.x0 / blockWidth, s.y0 / blockHeight)} * kPVRTCBlockBytes;
    const uint64_t to = uint64_t{MortonIndex(d.x0 / blockWidth, d.y0 / blockHeight)} * kPVRTCBlockBytes;
    // This checks that the spans end inside the images; the shape of the rectangle is left to the
    // caller. Both ends are tested before the move, so a refusal leaves the destination level as
    // it was.
    if (from + bytes > pair.source->GetSize() || to + bytes > pair.destination->GetSize()) {
        return false;
    }
    std::memmove(pair.destination->GetData() + to, pair.source->GetData() + from, bytes);
    return true;
}

// Destination level i from source level i + shift while both exist, leaving the skipLevels smallest destination
// levels. A missing level ends the loop with a report (still true); a failed level ends it with false.
template <typename CopyLevel>
bool ForEachLevel(const Job& job, const char* missingMessage, CopyLevel copyLevel) {
    const unsigned destinationCount = job.destination->GetLevelCount();
    const unsigned sourceCount = job.source->GetLevelCount();
    // Leaving out every level is a success. Without this test the unsigned subtraction in the loop
    // condition would wrap and let the loop run over levels meant to be left alone.
    if (job.skipLevels >= destinationCount) {
        return true;
    }
    // The pyramid that runs out first ends the loop: with 8 destination levels, skipLevels 2,
    // levelShift 1 and 5 source levels, i runs from 0 to 3, because i = 4 would need source level
    // 5.
    for (unsigned i = 0; i < destinationCount - job.skipLevels && i + job.levelShift < sourceCount; ++i) {
        // Kept as locals so that the surfaces stay alive while the callback works with raw
        // pointers to their data.
        const std::shared_ptr<Surface> source = job.source->GetSurface(i + job.levelShift, 0);
        const std::shared_ptr<Surface> destination = job.destination->GetSurface(i, 0);
        if (source == nullptr || source->GetData() == nullptr || destination == nullptr ||
            destination->GetData() == nullptr) {
            ImageLogError("%s", missingMessage);
            break;
        }
        // The source level is i + levelShift, yet its rectangle is shifted by i alone, since
        // job.sourceRect already contains the levelShift.
        const LevelPair pair{i, source->GetData().get(), destination->GetData().get(), Shift(job.sourceRect, i),
                             Shift(job.destinationRect, i)};
        if (copyLevel(pair) == LevelResult::kFailed) {
            return false;
        }
    }
    return true;
}

// Levels below the destination's minimum size, or whose width does not fall into whole blocks, are left out.
bool IsCopiedLevel(const LevelPair& pair) {
    // The limit comes from the destination rectangle, so a caller can raise it above 4. With
    // minLevelSize 16, levels 8 pixels wide and narrower keep what they held.
    const uint32_t width = pair.destination->GetWidth();
    return width >= pair.destinationRect.minLevelSize && width % 4 == 0 && pair.source->GetWidth() % 4 == 0;
}

// Gives 0 for compressed formats and for those whose pixel is not a whole number of bytes. The
// denominator starts at 0, so the compressed case, which leaves it untouched, falls into the same
// answer.
unsigned WholeBytesPerPixel(const PixelFormat& format) {
    unsigned denominator = 0;
    const unsigned bytes = IsCompressedPixelFormat(format) ? 0 : GetBytesPerPixel(format, &denominator);
    return denominator == 1 ? bytes : 0;
}

// Path for BMP and TGA, limited to four byte-per-channel formats. Its width test is made once, on
// source level 0; the callback skips no level.
bool CroppedCopy_fi(const Job& job) {
    unsigned bytesPerPixel = 0;
    if (job.format == P::R8G8B8 || job.format == P::B8G8R8) {
        bytesPerPixel = 3;
    } else if (job.format == P::A8R8G8B8 || job.format == P::B8G8R8A8) {
        bytesPerPixel = 4;
    } else {
        ImageLogError("croppacking::CroppedCopy_fi src and dst images compressed format are not supported.");
        return false;
    }
    if (!IsBlockAligned(job.sourceRect) || !IsBlockAligned(job.destinationRect)) {
        ImageLogError("croppacking::CroppedCopy_fi bad CroppedRect data.");
        return false;
    }
    // CroppedCopy has already refused a source without a level 0, so the pointer needs no test
    // here.
    const uint32_t width = job.source->GetLevel(0)->GetWidth();
    if (width < job.destinationRect.minLevelSize || width % 4 != 0) {
        ImageLogError("croppacking::CroppedCopy_fi src and dst images bad size %d.", static_cast<int>(width));
        return false;
    }
    return ForEachLevel(job, "croppacking::CroppedCopy_fi src and dst images bad mipmap pyramid(null).",
                        [&](const LevelPair& pair) {
                            if (!CopyPixelRect(pair, bytesPerPixel)) {
                                ImageLogError("croppacking::CroppedCopy_fi src and dst images failed.");
                                return LevelResult::kFailed;
                            }
                            return LevelResult::kCopied;
                        });
}

// Path for DDS, which accepts DXT5 and refuses any other index before a level is touched.
bool CroppedCopy_dds(const Job& job) {
    const unsigned index = GetCompressedFormatIndex(job.format);
    if (index != kIndexDXT5) {
        ImageLogError("croppacking::CroppedCopy_dds src and dst images compressed format are not supported.%d",
                      static_cast<int>(index));
        return false;
    }
    if (!IsBlockAligned(job.sourceRect) || !IsBlockAligned(job.destinationRect)) {
        ImageLogError("croppacking::CroppedCopy_dds uncompressed bad CroppedRect data.");
        return false;
    }
    return ForEachLevel(job, "croppacking::CroppedCopy_dds src and dst images bad mipmap pyramid(null).",
                        [&](const LevelPair& pair) {
                            if (!IsCopiedLevel(pair)) {
                                return LevelResult::kSkipped;
                            }
                            // DXT5 stores 4x4 pixels in 16 bytes, so a rectangle 64 pixels wide
                            // moves 16 blocks, or 256 bytes, for each row of blocks.
                            if (!CopyBlockRect(pair, 4, 16)) {
                                ImageLogError("croppacking::CroppedCopy_dds src and dst images failed.");
                                return LevelResult::kFailed;
                            }
                            return LevelResult::kCopied;
                        });
}

// Shared by the KTX and PVR paths. Block sizes vary with the format, so the counts are made here
// from the block dimensions and not by CopyBlockRect, which assumes square blocks.
bool CroppedCopy_astc(const Job& job) {
    const unsigned index = GetCompressedFormatIndex(job.format);
    uint8_t blockWidth = 0;
    uint8_t blockHeight = 0;
    GetASTCBlockDimensions(index, &blockWidth, &blockHeight);
    // The dimensions start at zero so that an index without ASTC dimensions is noticed. The test
    // also protects the divisions by them below.
    if (blockWidth == 0 || blockHeight == 0) {
        ImageLogError("croppacking::CroppedCopy_astc failed, unknown cf!");
        return false;
    }
    return ForEachLevel(
        job, "croppacking::CroppedCopy_astc src and dst images bad mipmap pyramid(null).", [&](const LevelPair& pair) {
            const CroppedRect& s = pair.sourceRect;
            const CroppedRect& d = pair.destinationRect;
            // Small levels can shrink a rectangle to nothing. It has to be left out before the
            // counts, because x1 - 1 would wrap for x1 = 0 and the + 1 would turn no blocks into
            // one.
            if (s.x1 <= s.x0 || s.y1 <= s.y0 || d.x1 <= d.x0 || d.y1 <= d.y0) {
                return LevelResult::kSkipped;
            }
            // Every block the rectangle touches, partial ones included.
            const uint64_t columns =
                std::min((s.x1 - 1) / blockWidth - s.x0 / blockWidth, (d.x1 - 1) / blockWidth - d.x0 / blockWidth) + 1;
            // Using the last pixel, y1 - 1, counts a partly covered block: for 0..16 with blocks 6
            // high, 15 / 6 - 0 / 6 + 1 = 3 rows, where 16 / 6 would give 2.
            const uint64_t rows =
                std::min((s.y1 - 1) / blockHeight - s.y0 / blockHeight, (d.y1 - 1) / blockHeight - d.y0 / blockHeight) +
                1;
            // An ASTC block takes 16 bytes whatever its dimensions, so only the number of columns
            // changes with the format.
            const Plane from = BlockPlane(pair.source, blockWidth, kASTCBlockBytes);
            const Plane to = BlockPlane(pair.destination, blockWidth, kASTCBlockBytes);
            if (!CopyRows(from, uint64_t{s.x0 / blockWidth} * kASTCBlockBytes, s.y0 / blockHeight, to,
                          uint64_t{d.x0 / blockWidth} * kASTCBlockBytes, d.y0 / blockHeight, columns * kASTCBlockBytes,
                          rows)) {
                ImageLogError("croppacking::CroppedCopy_astc src and dst images failed.");
                return LevelResult::kFailed;
            }
            return LevelResult::kCopied;
        });
}

// Path for KTX: ETC and ASTC blocks, and plain A8. The multiple-of-four test comes first and so
// applies to ASTC rectangles as well.
bool CroppedCopy_etc(const Job& job) {
    if (!IsBlockAligned(job.sourceRect) || !IsBlockAligned(job.destinationRect)) {
        ImageLogError("croppacking::CroppedCopy_uncompressed bad CroppedRect data.");
        return false;
    }
    const unsigned index = GetCompressedFormatIndex(job.format);
    if (index >= kFirstASTC && index <= kLastASTC) {
        return CroppedCopy_astc(job);
    }
    return ForEachLevel(job, "croppacking::CroppedCopy_pvr src and dst images bad mipmap pyramid(null).",
                        [&](const LevelPair& pair) {
                            // The lower limit here is a fixed 4 pixels; minLevelSize takes part in
                            // the alignment test but not in this choice.
                            const uint32_t width = pair.destination->GetWidth();
                            if (width < 4 || width % 4 != 0 || pair.source->GetWidth() % 4 != 0) {
                                return LevelResult::kSkipped;
                            }
                            bool copied = false;
                            // The format is judged inside the callback, so an unsupported one is
                            // reported when a level gets this far, not before the loop.
                            if (!IsCompressedPixelFormat(job.format)) {
                                if (job.format != P::A8) {
                                    ImageLogError("croppacking::CroppedCopy_etc failed, unknown format!");
                                    return LevelResult::kFailed;
                                }
                                copied = CopyPixelRect(pair, 1);
                            } else if (index == kIndexETC1 || index == kIndexETC2RGB8 || index == kIndexETC2RGB8A1) {
                                // ETC1, ETC2 RGB and ETC2 with one-bit alpha use 8 bytes for a 4x4
                                // block. ETC2 RGBA below adds 8 bytes of alpha, hence 16.
                                copied = CopyBlockRect(pair, 4, 8);
                            } else if (index == kIndexETC2RGBA8) {
                                copied = CopyBlockRect(pair, 4, 16);
                            } else {
                                ImageLogError("croppacking::CroppedCopy_etc failed, unknown cf!");
                                return LevelResult::kFailed;
                            }
                            if (!copied) {
                                ImageLogError("croppacking::CroppedCopy_etc src and dst images failed.");
                                return LevelResult::kFailed;
                            }
                            return LevelResult::kCopied;
                        });
}

// Path for PVR, which can hold several kinds of data: ASTC, uncompressed pixels and PVRTC with 2
// or 4 bits a pixel. The kinds are told apart by index, and each has its own alignment rule.
bool CroppedCopy_pvr(const Job& job) {
    const unsigned index = GetCompressedFormatIndex(job.format);
    const char* missing = "croppacking::CroppedCopy_pvr src and dst images bad mipmap pyramid(null).";
    // Handed over before the multiple-of-four test, unlike on the KTX path.
    if (index >= kFirstASTC && index <= kLastASTC) {
        return CroppedCopy_astc(job);
    }
    if (index == 0) {
        if (!IsBlockAligned(job.sourceRect) || !IsBlockAligned(job.destinationRect)) {
            ImageLogError("croppacking::CroppedCopy_uncompressed bad CroppedRect data.");
            return false;
        }
        // Worked out once for the whole run. A 0 from here, like any size other than 3 or 4, fails
        // at the first level that is not skipped.
        const unsigned bytesPerPixel = WholeBytesPerPixel(job.format);
        return ForEachLevel(job, missing, [&](const LevelPair& pair) {
            if (!IsCopiedLevel(pair)) {
                return LevelResult::kSkipped;
            }
            if (bytesPerPixel != 3 && bytesPerPixel != 4) {
                ImageLogError("croppacking::CroppedCopy_fi src and dst images compressed format are not supported.");
                return LevelResult::kFailed;
            }
            if (!CopyPixelRect(pair, bytesPerPixel)) {
                ImageLogError(
                    bytesPerPixel == 3
                        ? "croppacking::CroppedCopy_fi_internal_buf_with_mipmap <3> src and dst images failed."
                        : "croppacking::CroppedCopy_fi_internal_buf_with_mipmap <4> src and dst images failed.");
                return LevelResult::kFailed;
            }
            return LevelResult::kCopied;
        });
    }
    const bool twoBit = index >= kFirstPVRTC2bpp && index <= kLastPVRTC2bpp;
    const bool fourBit = index >= kFirstPVRTC4bpp && index <= kLastPVRTC4bpp;
    if (!twoBit && !fourBit) {
        ImageLogError("croppacking::CroppedCopy_pvr src and dst images compressed format are not supported.%d",
                      static_cast<int>(index));
        return false;
    }
    // The conditional operator binds more loosely than ||, so each arm is a complete test of both
    // rectangles.
    if (twoBit ? !IsAlignedFor2bppPVRTC(job.sourceRect) || !IsAlignedFor2bppPVRTC(job.destinationRect)
               : !IsBlockAligned(job.sourceRect) || !IsBlockAligned(job.destinationRect)) {
        ImageLogError(twoBit ? "croppacking::CroppedCopy_2bpppvr bad CroppedRect data."
                             : "croppacking::CroppedCopy_4bpppvr bad CroppedRect data.");
        return false;
    }
    return ForEachLevel(job, missing, [&](const LevelPair& pair) {
        if (!IsCopiedLevel(pair)) {
            return LevelResult::kSkipped;
        }
        // Both kinds fill 8 bytes a block: 8x4 pixels at 2 bits and 4x4 pixels at 4 bits are each
        // 64 bits. That is why one block size serves both and only the width differs.
        if (!CopyMortonSpan(pair, twoBit ? 8 : 4, 4)) {
            ImageLogError(twoBit ? "croppacking::CroppedCopy_2bpppvr src and dst images at layer %d failed."
                                 : "croppacking::CroppedCopy_4bpppvr src and dst images at layer %d failed.",
                          static_cast<int>(pair.level));
            return LevelResult::kFailed;
        }
        return LevelResult::kCopied;
    });
}

// Testing the ends is enough because CroppedCopy has already refused rectangles whose start is not
// before their end. Equality is allowed since x1 and y1 are exclusive.
bool RectInside(const CroppedRect& rect, const Mipmap& level) {
    return rect.x1 <= level.GetWidth() && rect.y1 <= level.GetHeight();
}

}  // namespace

bool CroppedCopy(std::shared_ptr<Pyramid> source, std::shared_ptr<Pyramid> destination, unsigned fileType,
                 PixelFormat format, unsigned mipmapType, const CroppedRect* sourceRect,
                 const CroppedRect* destinationRect, unsigned skipLevels) {
    // A null pyramid and one without a level 0 get the same refusal, so the code below can use
    // both levels freely.
    const std::shared_ptr<Mipmap> sourceLevel = source != nullptr ? source->GetLevel(0) : nullptr;
    if (sourceLevel == nullptr) {
        ImageLogError("croppacking::CroppedCopy src is null.");
        return false;
    }
    const std::shared_ptr<Mipmap> destinationLevel = destination != nullptr ? destination->GetLevel(0) : nullptr;
    if (destinationLevel == nullptr) {
        ImageLogError("croppacking::CroppedCopy dst is null.");
        return false;
    }
    if (sourceLevel->GetType() != mipmapType || destinationLevel->GetType() != mipmapType) {
        ImageLogError("croppacking::CroppedCopy src and dst images mipmap type are not same.");
        return false;
    }
    // With power-of-two sides, halving a level leaves no remainder until a side reaches 1, so
    // shifted corners keep matching the level sizes.
    if (!IsPowerOfTwo(sourceLevel->GetHeight()) || !IsPowerOfTwo(sourceLevel->GetWidth())) {
        ImageLogError("croppacking::CroppedCopy src and dst images size are not power of 2.");
        return false;
    }
    if (sourceLevel->GetType() == kMipmapSurfaceArray) {
        ImageLogError("croppacking::CroppedCopy src and dst images size are array image.");
        return false;
    }
    // Empty or inverted rectangles would give negative sizes and quotients by zero.
    if (sourceRect == nullptr || destinationRect == nullptr || sourceRect->x0 >= sourceRect->x1 ||
        sourceRect->y0 >= sourceRect->y1 || destinationRect->x0 >= destinationRect->x1 ||
        destinationRect->y0 >= destinationRect->y1) {
        ImageLogError("croppacking::CroppedCopy bad CroppedRect data.");
        return false;
    }
    // The subtractions cannot wrap, and dw and dh cannot be zero, because of the rectangle test
    // just above.
    const uint32_t sw = sourceRect->x1 - sourceRect->x0;
    const uint32_t sh = sourceRect->y1 - sourceRect->y0;
    const uint32_t dw = destinationRect->x1 - destinationRect->x0;
    const uint32_t dh = destinationRect->y1 - destinationRect->y0;
    // Both directions must shrink by the same factor, since one level shift serves both. 512x256
    // onto 256x128 gives 2.0 twice and passes; 512x256 onto 256x256 gives 2.0 and 1.0 and is
    // refused.
    if (static_cast<float>(sw) / static_cast<float>(dw) != static_cast<float>(sh) / static_cast<float>(dh)) {
        ImageLogError("croppacking::CroppedCopy src and dst images size are not equal.");
        return false;
    }
    // Source levels only get smaller, so there is none to fill a destination rectangle larger than
    // the source one.
    if (sw < dw || sh < dh) {
        ImageLogError("croppacking::CroppedCopy src is smaller than dst rect.");
        return false;
    }
    // The positions too, not only the sizes: both rectangles must lie inside their images.
    if (!RectInside(*sourceRect, *sourceLevel) || !RectInside(*destinationRect, *destinationLevel)) {
        ImageLogError("croppacking::CroppedCopy rect size is larger than image size.");
        return false;
    }
    if (sourceLevel->GetPixelFormat() != format) {
        ImageLogError("croppacking::CroppedCopy src and dst images PixelFormatDesc are not equal.");
        return false;
    }
    // This works on the caller's own pyramid, so the generated levels remain there after the copy.
    // Whether it succeeded is learned from the second IsComplete test.
    if (!source->IsComplete()) {
        source->GenerateMipmaps();
    }
    if (!source->IsComplete() || !destination->IsComplete()) {
        ImageLogError("croppacking::CroppedCopy src and dst images mipmap are not complete.");
        return false;
    }
    // Finds the first source level at which the rectangle is no wider than the destination: 1024
    // onto 256 goes 1024, 512, 256 and stops at 2. As dw is at least 1, the shift cannot pass 31.
    unsigned levelShift = 0;
    while ((sw >> levelShift) > dw) {
        ++levelShift;
    }
    // Brings the source rectangle to that level's scale: x from 512 to 1024 with a shift of 2
    // becomes 128 to 256. The alignment tests in the paths see these scaled corners, not the
    // caller's.
    CroppedRect working = Shift(*sourceRect, levelShift);
    // Replaces the caller's value for the source. It matters to the alignment test alone; the
    // limit for skipping levels is read from the destination rectangle.
    working.minLevelSize = 4;
    const Job job{source.get(), destination.get(), format, working, *destinationRect, levelShift, skipLevels};
    switch (fileType) {
        case kImageFileBMP:
        case kImageFileTGA:
            return CroppedCopy_fi(job);
        case kImageFileDDS:
            return CroppedCopy_dds(job);
        case kImageFileKTX:
            return CroppedCopy_etc(job);
        case kImageFilePVR:
            return CroppedCopy_pvr(job);
        default:
            ImageLogError("croppacking::CroppedCopy src and dst images format are not supported.");
            return false;
    }
}

}  // namespace zubo::image::croppacking
