/*
 * Checks the shape arithmetic, lifetime and in-place edits of surfaces that hold their own pixels
 * or look into a shared block. A shared memory surface is a window: it adds an offset to the
 * block's pointer and holds a reference to the block, without copying pixels. The flips and
 * relabelling then work directly on such memory, so the tests read the same surface again after
 * the call.
 */
#include "engine/zbimage/surface_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/zbimage/surface_data_bitmap.h"
#include "engine/zbimage/surface_data_shared_memory.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

std::shared_ptr<uint8_t> Block(size_t size) {
    // The parentheses zero the bytes. The array deleter is needed because shared_ptr<uint8_t>
    // would otherwise call plain delete on memory from new[].
    std::shared_ptr<uint8_t> block(new uint8_t[size](), std::default_delete<uint8_t[]>());
    return block;
}

TEST(SurfaceDataSharedMemoryTest, ShapesFollowTheFormat) {
    // Shift is the power of two to which rows are padded: three R8G8B8 pixels take 9 bytes at
    // shift 0 and 12 at shift 2. Block formats report pitch 0 and count whole blocks: DXT1 at 5 x
    // 5 is 2 x 2 blocks of 8 bytes, 32. Nine A1 pixels round up to 2 bytes.
    const struct {
        PixelFormat format;
        unsigned width;
        unsigned height;
        unsigned shift;
        uint32_t pitch;
        uint32_t size;
    } cases[] = {
        {P::DXT1, 5, 5, 2, 0, 32},    {P::A8R8G8B8, 3, 2, 2, 12, 24},        {P::R8G8B8, 3, 2, 0, 9, 18},
        {P::R8G8B8, 3, 2, 2, 12, 24}, {P::ASTC_RGBA_12x12, 13, 1, 0, 0, 32}, {P::A1, 9, 2, 0, 2, 4},
    };
    const std::shared_ptr<uint8_t> block = Block(64);
    for (const auto& c : cases) {
        const auto data = SurfaceDataSharedMemory::Create(block, 8, c.format, c.width, c.height, c.shift);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetPitch(), c.pitch) << GetPixelFormatName(c.format);
        EXPECT_EQ(data->GetSize(), c.size) << GetPixelFormatName(c.format);
        EXPECT_EQ(data->GetWidth(), c.width);
        EXPECT_EQ(data->GetHeight(), c.height);
        EXPECT_EQ(data->GetPixelFormat(), c.format);
        EXPECT_EQ(data->GetData(), block.get() + 8);
    }
}

TEST(SurfaceDataSharedMemoryTest, WindowsKeepTheirBlockAlive) {
    std::weak_ptr<uint8_t> watch;
    std::shared_ptr<SurfaceData> window;
    {
        // The block's own pointer dies with this scope, leaving the window as sole owner. The byte
        // is written after the window exists, so reading it later also shows that nothing was
        // copied.
        const std::shared_ptr<uint8_t> block = Block(16);
        watch = block;
        window = SurfaceDataSharedMemory::Create(block, 0, P::A8, 4, 4, 0);
        block.get()[5] = 0x5A;
    }
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(window->GetData()[5], 0x5A);
    // Dropping the last window must free the block at once, even if the window object itself were
    // kept for reuse.
    window.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(SurfaceDataSharedMemoryTest, ManyThreadsShareThePool) {
    const std::shared_ptr<uint8_t> block = Block(256);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&block, &wrong, t] {
            std::vector<std::shared_ptr<SurfaceDataSharedMemory>> held;
            for (int i = 0; i < 2000; ++i) {
                held.push_back(
                    SurfaceDataSharedMemory::Create(block, static_cast<unsigned>(t), P::L8, 1 + i % 7, 1, 0));
                if (held.back() == nullptr || held.back()->GetWidth() != static_cast<unsigned>(1 + i % 7) ||
                    held.back()->GetOffset() != static_cast<unsigned>(t)) {
                    ++wrong;
                }
                // Releasing the oldest window on every third turn mixes releases with creations
                // across the threads; the 1333 left over go when the thread's vector ends.
                if (i % 3 == 0) {
                    held.erase(held.begin());
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    // The joins come first, so the count is stable: 1 means that no released window still holds
    // the block.
    EXPECT_EQ(block.use_count(), 1);
}

TEST(SurfaceDataBitmapTest, Create) {
    const auto data = SurfaceDataBitmap::Create(3, 2, P::A8R8G8B8, 2);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPitch(), 12u);
    EXPECT_EQ(data->GetSize(), 24u);
    const auto packed = SurfaceDataBitmap::Create(3, 1, P::R8G8B8, 0);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->GetPitch(), 9u);
    for (const PixelFormat& format : {P::DXT1, P::ETC2_RGBA8, P::ASTC_RGBA_4x4, PixelFormat()}) {
        EXPECT_EQ(SurfaceDataBitmap::Create(4, 4, format, 2), nullptr) << GetPixelFormatName(format);
    }
    // 65536 * 65536 * 4 is 2^34, which would wrap to 0 in 32 bits, so the size must be checked
    // before allocating.
    EXPECT_EQ(SurfaceDataBitmap::Create(65536, 65536, P::A8R8G8B8, 2), nullptr);
}

TEST(SurfaceDataTest, RelabellingNeedsTheSameBitsPerPixel) {
    const auto data = SurfaceDataBitmap::Create(2, 2, P::A8R8G8B8, 2);
    EXPECT_TRUE(data->SetPixelFormat(P::s_A8R8G8B8));
    EXPECT_EQ(data->GetPixelFormat(), P::s_A8R8G8B8);
    EXPECT_TRUE(data->SetPixelFormat(P::A8R8G8B8));
    EXPECT_FALSE(data->SetPixelFormat(P::R5G6B5));
    EXPECT_FALSE(data->SetPixelFormat(PixelFormat()));
    EXPECT_EQ(data->GetPixelFormat(), P::A8R8G8B8);

    const auto blocks = testing::MakeSurface(P::DXT1, 4, 4, std::vector<uint8_t>(8));
    // Both labels mean 4 bits per pixel, so the size stays right. DXT5 has 8 and would claim twice
    // the bytes.
    EXPECT_TRUE(blocks->SetPixelFormat(P::s_DXT1));
    EXPECT_FALSE(blocks->SetPixelFormat(P::DXT5));
    EXPECT_EQ(blocks->GetPixelFormat(), P::s_DXT1);
}

std::vector<uint8_t> Rows(const SurfaceData& data, unsigned bytesPerPixel) {
    return testing::PackedRows(data, bytesPerPixel);
}

TEST(SurfaceDataTest, FlipVertical) {
    // Three rows of three-byte pixels, padded to 4 bytes: the middle row stays.
    const auto data = testing::MakeSurface(P::R8G8B8, 1, 3, {1, 2, 3, 0xAA, 4, 5, 6, 0xBB, 7, 8, 9, 0xCC}, 2);
    ASSERT_TRUE(data->FlipVertical());
    EXPECT_EQ(Rows(*data, 3), (std::vector<uint8_t>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
    // Byte 7 is the padding of the middle row, which must stay untouched.
    EXPECT_EQ(data->GetData()[7], 0xBB);

    const auto single = testing::MakeSurface(P::A8, 3, 1, {1, 2, 3});
    EXPECT_TRUE(single->FlipVertical());
    EXPECT_EQ(Rows(*single, 1), (std::vector<uint8_t>{1, 2, 3}));

    const auto even = testing::MakeSurface(P::R5G6B5, 1, 2, {1, 2, 3, 4});
    EXPECT_TRUE(even->FlipVertical());
    EXPECT_EQ(Rows(*even, 2), (std::vector<uint8_t>{3, 4, 1, 2}));
}

TEST(SurfaceDataTest, FlipHorizontal) {
    // Three pixels use 6 bytes of an 8-byte row. The flip must mirror within those 6, or the
    // padding zeros would move into the picture, and must keep the byte order inside a pixel: 5, 6
    // and not 6, 5.
    const auto data = testing::MakeSurface(P::R5G6B5, 3, 2, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}, 2);
    ASSERT_TRUE(data->FlipHorizontal());
    EXPECT_EQ(Rows(*data, 2), (std::vector<uint8_t>{5, 6, 3, 4, 1, 2, 11, 12, 9, 10, 7, 8}));
    const auto wide = testing::MakeSurface(P::A32fB32fG32fR32f, 2, 1, testing::RandomBytes(32, 3));
    const std::vector<uint8_t> before = Rows(*wide, 16);
    ASSERT_TRUE(wide->FlipHorizontal());
    const std::vector<uint8_t> after = Rows(*wide, 16);
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 16),
              std::vector<uint8_t>(before.begin() + 16, before.end()));
}

TEST(SurfaceDataTest, FlipsRefuseFormatsWithoutWholeBytes) {
    // A1 and A4 put several pixels into one byte and the others store blocks, so no pixel can be
    // moved as whole bytes. Even the vertical flip is refused for them.
    for (const PixelFormat& format : {P::A1, P::A4, P::DXT5, P::ETC2_RGBA8, P::DXT1}) {
        const auto data = testing::MakeSurface(format, 4, 4, std::vector<uint8_t>(64, 7));
        EXPECT_FALSE(data->FlipVertical()) << GetPixelFormatName(format);
        EXPECT_FALSE(data->FlipHorizontal()) << GetPixelFormatName(format);
    }
}

TEST(SurfaceDataTest, NextPowerOfTwo) {
    // Powers of two map to themselves and 0 maps to 1. Above 2^31 the next power does not fit in
    // 32 bits, and the answer is 0.
    const unsigned cases[][2] = {
        {0, 1},  {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {1025, 2048}, {1u << 31, 1u << 31}, {(1u << 31) + 1, 0},
        {~0u, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
    }
}

}  // namespace
}  // namespace zubo::image
