/*
 * Exercises croppacking::CroppedCopy, which copies a rectangle of one pyramid into a rectangle of
 * another, level by level, and refuses bad input with a fixed message. MakePage fills pyramids
 * with byte patterns, the copy writes into the page, and LevelBytes with CellRect cuts out the
 * cells to compare with the source. A salt on the page keeps its old bytes apart from the
 * source's, so a copy that did nothing shows up. Refusals are read through Messages, which has to
 * exist before the call whose error it records. The file type argument selects the copying path,
 * so similar geometry runs under several types.
 */
#include "engine/zbimage/cropped_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/image.h"
#include "engine/zbimage/morton.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"
#include "container_bytes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;
using croppacking::CroppedCopy;
using croppacking::CroppedRect;

// A complete pyramid whose every byte tells its level and position: level x 64 + offset (mod 256), plus salt.
std::shared_ptr<Pyramid> MakePage(const PixelFormat& format, unsigned width, unsigned height, uint8_t salt) {
    // The contents given here do not matter, because the loop below overwrites the bytes of each
    // level, level 0 included. Only the format and size carry over.
    const auto level0 =
        std::make_shared<Surface>(testing::MakeSurface(format, width, height, std::vector<uint8_t>(1), 0));
    auto pyramid = Pyramid::CreateWithAllocatedLevels(level0, 0, true);
    for (unsigned level = 0; level < pyramid->GetLevelCount(); ++level) {
        SurfaceData& data = *pyramid->GetSurface(level, 0)->GetData();
        for (uint32_t i = 0; i < data.GetSize(); ++i) {
            // Level 1, offset 3 and salt 100 give 64 + 3 + 100 = 167. The cast wraps at 256, so
            // level 4 starts again at level 0's values, while a different salt still keeps two
            // pages apart.
            data.GetData()[i] = static_cast<uint8_t>(level * 64 + i + salt);
        }
    }
    return pyramid;
}

std::vector<uint8_t> LevelBytes(const Pyramid& pyramid, unsigned level) {
    return testing::RawBytes(*pyramid.GetSurface(level, 0)->GetData());
}

// The bytes of a rectangle of cells (blocks or pixels) of a row-major image.
std::vector<uint8_t> CellRect(const std::vector<uint8_t>& bytes, unsigned pitch, unsigned cellBytes, unsigned x0,
                              unsigned y0, unsigned columns, unsigned rows) {
    std::vector<uint8_t> out;
    for (unsigned y = y0; y < y0 + rows; ++y) {
        // Rows and columns count cells, the pitch counts bytes. With a pitch of 256, 16-byte cells
        // and x0 = 8, row 0 starts at byte 128 and eight columns take bytes 128 to 255. Rows are
        // joined without gaps, so the result can be compared with a whole smaller level. The
        // caller has to keep the rectangle inside the image.
        const size_t start = size_t{y} * pitch + size_t{x0} * cellBytes;
        out.insert(out.end(), bytes.begin() + start, bytes.begin() + start + size_t{columns} * cellBytes);
    }
    return out;
}

struct Messages : testing::RecordingSink {
    // Without any recorded error this gives an empty string, so a missing message fails the
    // comparison instead of calling back() on an empty vector, which is undefined.
    std::string Last() const { return errors.empty() ? std::string() : errors.back(); }
};

TEST(CroppedCopyTest, Validation) {
    Messages sink;
    const auto page = MakePage(P::DXT5, 64, 64, 0);
    const CroppedRect whole{0, 0, 64, 64, 4};
    const CroppedRect half{0, 0, 32, 32, 4};
    EXPECT_FALSE(CroppedCopy(nullptr, page, kImageFileDDS, P::DXT5, kMipmapSurface, &whole, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy src is null.");
    EXPECT_FALSE(CroppedCopy(page, nullptr, kImageFileDDS, P::DXT5, kMipmapSurface, &whole, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy dst is null.");
    EXPECT_FALSE(CroppedCopy(page, page, kImageFileDDS, P::DXT5, kMipmapCube, &whole, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy src and dst images mipmap type are not same.");
    EXPECT_FALSE(
        CroppedCopy(MakePage(P::DXT5, 48, 64, 0), page, kImageFileDDS, P::DXT5, kMipmapSurface, &half, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy src and dst images size are not power of 2.");
    // Going from 64 x 32 to 32 x 32 would halve the width and keep the height. A square 64 x 64
    // source for the same target is accepted in the DDS test below, so it is the unequal scaling
    // that is refused here.
    const CroppedRect wide{0, 0, 64, 32, 4};
    EXPECT_FALSE(CroppedCopy(page, page, kImageFileDDS, P::DXT5, kMipmapSurface, &wide, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy src and dst images size are not equal.");
    // The copy can take a smaller source level but cannot enlarge, so a 32 x 32 source for a 64 x
    // 64 target fails.
    EXPECT_FALSE(CroppedCopy(page, page, kImageFileDDS, P::DXT5, kMipmapSurface, &half, &whole, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy src is smaller than dst rect.");
    // At 128 x 128 this is exactly twice the target in both directions, so it passes the checks on
    // proportion and on a too small source, and fails only against the 64 x 64 image.
    const CroppedRect large{0, 0, 128, 128, 4};
    EXPECT_FALSE(CroppedCopy(page, page, kImageFileDDS, P::DXT5, kMipmapSurface, &large, &whole, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy rect size is larger than image size.");
    // A rectangle of a fitting size that lies partly outside its image.
    const CroppedRect outside{48, 0, 80, 32, 4};
    EXPECT_FALSE(CroppedCopy(page, page, kImageFileDDS, P::DXT5, kMipmapSurface, &half, &outside, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy rect size is larger than image size.");
    const CroppedRect inverted{32, 0, 0, 32, 4};
    EXPECT_FALSE(CroppedCopy(page, page, kImageFileDDS, P::DXT5, kMipmapSurface, &inverted, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy bad CroppedRect data.");
    // Both pyramids are DXT5 here, so the two agree with each other and only the format argument
    // differs from them.
    EXPECT_FALSE(CroppedCopy(page, page, kImageFileDDS, P::DXT1, kMipmapSurface, &half, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy src and dst images PixelFormatDesc are not equal.");
    // A destination without its full chain of levels is refused. A source in the same state is
    // accepted and completed, as IncompleteSourceIsCompletedFirst shows.
    auto incomplete = Pyramid::Create(page->GetLevel(0), 0, false);
    EXPECT_FALSE(CroppedCopy(page, incomplete, kImageFileDDS, P::DXT5, kMipmapSurface, &half, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy src and dst images mipmap are not complete.");
    EXPECT_FALSE(CroppedCopy(page, page, kImageFileJPG, P::DXT5, kMipmapSurface, &half, &half, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy src and dst images format are not supported.");
}

TEST(CroppedCopyTest, DDSPageTakesTheMatchingSourceLevel) {
    // A 64 x 64 rectangle into a 32 x 32 one: destination level 0 receives source level 1 (level shift 1).
    const auto source = MakePage(P::DXT5, 64, 64, 0);
    const auto page = MakePage(P::DXT5, 64, 64, 100);
    const CroppedRect from{0, 0, 64, 64, 4};
    const CroppedRect to{32, 0, 64, 32, 4};
    ASSERT_TRUE(CroppedCopy(source, page, kImageFileDDS, P::DXT5, kMipmapSurface, &from, &to, 0));
    // Level 0: 8 x 8 blocks of source level 1 at block column 8 of a 16-block-wide page.
    EXPECT_EQ(CellRect(LevelBytes(*page, 0), 16 * 16, 16, 8, 0, 8, 8), LevelBytes(*source, 1));
    // The left half of the page has to keep its old bytes, so it is compared with a freshly made
    // page of the same salt. This catches a copy that writes beyond its rectangle.
    EXPECT_EQ(CellRect(LevelBytes(*page, 0), 16 * 16, 16, 0, 0, 8, 8),
              CellRect(LevelBytes(*MakePage(P::DXT5, 64, 64, 100), 0), 16 * 16, 16, 0, 0, 8, 8));
    // Page level 1 is 32 x 32, or 8 blocks across, and the target's x of 32 becomes 16, which is
    // block column 4. Its 16 x 16 pixels are 4 x 4 blocks, the whole of source level 2.
    EXPECT_EQ(CellRect(LevelBytes(*page, 1), 8 * 16, 16, 4, 0, 4, 4), LevelBytes(*source, 2));
    // Level 3 (8 x 8) is below no minimum but its rectangle is one block.
    EXPECT_EQ(CellRect(LevelBytes(*page, 3), 2 * 16, 16, 1, 0, 1, 1), LevelBytes(*source, 4));
}

TEST(CroppedCopyTest, SkippedLevelsStayUntouched) {
    const auto source = MakePage(P::DXT5, 32, 32, 0);
    const auto page = MakePage(P::DXT5, 32, 32, 100);
    const auto untouched = MakePage(P::DXT5, 32, 32, 100);
    const CroppedRect rect{0, 0, 32, 32, 4};
    // Equal rectangles mean no level shift. A 32 x 32 page has six levels, and with 2 as the last
    // argument levels 0 to 3 are copied while levels 4 and 5 (2 x 2 and 1 x 1) keep the page's own
    // salt.
    ASSERT_TRUE(CroppedCopy(source, page, kImageFileDDS, P::DXT5, kMipmapSurface, &rect, &rect, 2));
    for (unsigned level = 0; level < 4; ++level) {
        EXPECT_EQ(LevelBytes(*page, level), LevelBytes(*source, level)) << level;
    }
    for (unsigned level = 4; level < 6; ++level) {
        EXPECT_EQ(LevelBytes(*page, level), LevelBytes(*untouched, level)) << level;
    }
}

TEST(CroppedCopyTest, CroppedDXT5PageEqualsTheSourceRegion) {
    // The DXT5 picture written by ImageMagick, placed at (16, 8) of a 32 x 32 page of fill blocks.
    const std::vector<uint8_t> bytes = testing::ReadFixture("dxt5.dds");
    const auto image = FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(image, nullptr);
    const auto source = image->GetFullPyramid(false);
    const auto level0 = std::make_shared<Surface>(testing::MakeSurface(P::DXT5, 32, 32, std::vector<uint8_t>(1), 0));
    auto page = Pyramid::CreateWithAllocatedLevels(level0, 0, true);
    page->FillDefaultBlocks();
    const CroppedRect from{0, 0, 16, 8, 4};
    const CroppedRect to{16, 8, 32, 16, 4};
    ASSERT_TRUE(CroppedCopy(source, page, kImageFileDDS, P::DXT5, kMipmapSurface, &from, &to, 0));
    // Decoded pixels are compared, not blocks. At level 1 the target starts at (8, 4) and measures
    // 8 x 4, still on block edges. At level 2 it would start at y = 2, inside a 4 x 4 block, so
    // the loop stops before that.
    for (unsigned level = 0; level < 2; ++level) {
        const std::vector<uint8_t> sourcePixels = testing::TopDownRGBA(*source->GetSurface(level, 0)->GetData(), false);
        const std::vector<uint8_t> pagePixels = testing::TopDownRGBA(*page->GetSurface(level, 0)->GetData(), false);
        const unsigned side = 32 >> level;
        EXPECT_EQ(CellRect(pagePixels, side * 4, 4, 16 >> level, 8 >> level, 16 >> level, 8 >> level), sourcePixels)
            << level;
    }
}

TEST(CroppedCopyTest, BadRectanglesOnEveryPath) {
    Messages sink;
    // The width is 34 - 2 = 32, equal to that of the good rectangle, and it fits the 64 x 64 page,
    // so the shared checks let it through to the chosen path. Its x edges 2 and 34 are off the
    // 4-pixel grid, and even the paths for plain pixel formats refuse that.
    const CroppedRect bad{2, 0, 34, 32, 4};
    const CroppedRect good{0, 0, 32, 32, 4};
    struct Case {
        unsigned fileType;
        PixelFormat format;
        const char* message;
    };
    // The file type picks the path first, and under PVR the format then picks between the plain,
    // 4-bit and 2-bit variants. KTX with ETC1 and PVR with A8R8G8B8 report under the same function
    // name. The texts are compared whole, so rewording a message breaks its case.
    const std::vector<Case> cases = {
        {kImageFileBMP, P::A8R8G8B8, "croppacking::CroppedCopy_fi bad CroppedRect data."},
        {kImageFileTGA, P::R8G8B8, "croppacking::CroppedCopy_fi bad CroppedRect data."},
        {kImageFileDDS, P::DXT5, "croppacking::CroppedCopy_dds uncompressed bad CroppedRect data."},
        {kImageFileKTX, P::ETC1, "croppacking::CroppedCopy_uncompressed bad CroppedRect data."},
        {kImageFilePVR, P::A8R8G8B8, "croppacking::CroppedCopy_uncompressed bad CroppedRect data."},
        {kImageFilePVR, P::PVRTC_4bpp_RGB, "croppacking::CroppedCopy_4bpppvr bad CroppedRect data."},
        {kImageFilePVR, P::PVRTC_2bpp_RGBA, "croppacking::CroppedCopy_2bpppvr bad CroppedRect data."},
    };
    for (const Case& c : cases) {
        const auto source = MakePage(c.format, 64, 64, 0);
        const auto page = MakePage(c.format, 64, 64, 1);
        EXPECT_FALSE(CroppedCopy(source, page, c.fileType, c.format, kMipmapSurface, &bad, &good, 0));
        EXPECT_EQ(sink.Last(), c.message);
    }
    // From here on the rectangles are valid and the format argument matches the pyramids, so the
    // refusal has to come from the path's own list of formats. One pyramid can serve as both
    // source and destination because no copy is expected to take place.
    const auto dxt1 = MakePage(P::DXT1, 32, 32, 0);
    EXPECT_FALSE(CroppedCopy(dxt1, dxt1, kImageFileDDS, P::DXT1, kMipmapSurface, &good, &good, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy_dds src and dst images compressed format are not supported.1");
    const auto dxt3 = MakePage(P::DXT3, 32, 32, 0);
    EXPECT_FALSE(CroppedCopy(dxt3, dxt3, kImageFilePVR, P::DXT3, kMipmapSurface, &good, &good, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy_pvr src and dst images compressed format are not supported.4");
    const auto l8 = MakePage(P::L8, 32, 32, 0);
    EXPECT_FALSE(CroppedCopy(l8, l8, kImageFileBMP, P::L8, kMipmapSurface, &good, &good, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy_fi src and dst images compressed format are not supported.");
    const auto dxt5 = MakePage(P::DXT5, 32, 32, 0);
    EXPECT_FALSE(CroppedCopy(dxt5, dxt5, kImageFileKTX, P::DXT5, kMipmapSurface, &good, &good, 0));
    EXPECT_EQ(sink.Last(), "croppacking::CroppedCopy_etc failed, unknown cf!");
}

TEST(CroppedCopyTest, PixelPaths) {
    for (unsigned fileType : {kImageFileBMP, kImageFilePVR}) {
        const auto source = MakePage(P::A8R8G8B8, 8, 8, 0);
        const auto page = MakePage(P::A8R8G8B8, 16, 16, 200);
        const CroppedRect from{0, 0, 8, 8, 4};
        const CroppedRect to{8, 4, 16, 12, 4};
        ASSERT_TRUE(CroppedCopy(source, page, fileType, P::A8R8G8B8, kMipmapSurface, &from, &to, 0));
        EXPECT_EQ(CellRect(LevelBytes(*page, 0), 16 * 4, 4, 8, 4, 8, 8), LevelBytes(*source, 0)) << fileType;
        // Position and size halve with the level: (8, 4) and 8 x 8 become (4, 2) and 4 x 4, in a
        // page level 8 pixels wide with 32 bytes per row.
        EXPECT_EQ(CellRect(LevelBytes(*page, 1), 8 * 4, 4, 4, 2, 4, 4), LevelBytes(*source, 1)) << fileType;
    }
}

TEST(CroppedCopyTest, CompressedKTXAndPVRPaths) {
    // ETC1 through the KTX path: 8-byte blocks in row-major block rows.
    const auto etcSource = MakePage(P::ETC1, 8, 8, 0);
    const auto etcPage = MakePage(P::ETC1, 16, 16, 50);
    const CroppedRect from{0, 0, 8, 8, 4};
    const CroppedRect to{8, 8, 16, 16, 4};
    ASSERT_TRUE(CroppedCopy(etcSource, etcPage, kImageFileKTX, P::ETC1, kMipmapSurface, &from, &to, 0));
    // The 16-pixel page is 4 blocks wide, so a block row takes 32 bytes, and the target corner (8,
    // 8) is block (2, 2).
    EXPECT_EQ(CellRect(LevelBytes(*etcPage, 0), 4 * 8, 8, 2, 2, 2, 2), LevelBytes(*etcSource, 0));

    // PVRTC 4-bit: the source's 2 x 2 blocks are one Morton span landing at Morton (2, 2).
    const auto pvrSource = MakePage(P::PVRTC_4bpp_RGBA, 8, 8, 0);
    const auto pvrPage = MakePage(P::PVRTC_4bpp_RGBA, 16, 16, 50);
    ASSERT_TRUE(CroppedCopy(pvrSource, pvrPage, kImageFilePVR, P::PVRTC_4bpp_RGBA, kMipmapSurface, &from, &to, 0));
    const std::vector<uint8_t> level0 = LevelBytes(*pvrPage, 0);
    // Interleaving the bits of 2 and 2 gives 12, so the span starts at byte 96. Its four 8-byte
    // blocks fill bytes 96 to 127, the end of the 16-block level. A row-major copy would scatter
    // them instead.
    const size_t start = size_t{MortonIndex(2, 2)} * 8;
    EXPECT_EQ(std::vector<uint8_t>(level0.begin() + start, level0.begin() + start + 32), LevelBytes(*pvrSource, 0));

    // ASTC 4 x 4 through both paths: 16-byte blocks by block rows.
    for (unsigned fileType : {kImageFileKTX, kImageFilePVR}) {
        const auto astcSource = MakePage(P::ASTC_RGBA_4x4, 8, 8, 0);
        const auto astcPage = MakePage(P::ASTC_RGBA_4x4, 16, 16, 50);
        ASSERT_TRUE(CroppedCopy(astcSource, astcPage, fileType, P::ASTC_RGBA_4x4, kMipmapSurface, &from, &to, 0));
        EXPECT_EQ(CellRect(LevelBytes(*astcPage, 0), 4 * 16, 16, 2, 2, 2, 2), LevelBytes(*astcSource, 0));
        // At level 1 the target shrinks to 4 x 4 pixels at (4, 4), a single block at (1, 1) of a
        // page two blocks wide.
        EXPECT_EQ(CellRect(LevelBytes(*astcPage, 1), 2 * 16, 16, 1, 1, 1, 1), LevelBytes(*astcSource, 1));
    }
}

TEST(CroppedCopyTest, IncompleteSourceIsCompletedFirst) {
    std::vector<uint8_t> pixels(8 * 8 * 4, 0x44);
    auto source = Pyramid::Create(std::make_shared<Surface>(testing::MakeSurface(P::A8R8G8B8, 8, 8, pixels)), 0, false);
    const auto page = MakePage(P::A8R8G8B8, 8, 8, 0);
    const CroppedRect rect{0, 0, 8, 8, 4};
    ASSERT_TRUE(CroppedCopy(source, page, kImageFileBMP, P::A8R8G8B8, kMipmapSurface, &rect, &rect, 0));
    // The call changes the source it is given: the missing levels are added to that same pyramid,
    // giving 8, 4, 2 and 1 pixels a side. Code that holds on to a source has to expect its level
    // count to grow.
    EXPECT_EQ(source->GetLevelCount(), 4u);
    EXPECT_EQ(LevelBytes(*page, 0), pixels);
}

}  // namespace
}  // namespace zubo::image
