// The base of the providers of one 32-bit picture kept elsewhere: what both device kinds answer, the
// copies into texture memory of a told size, and a picture that changes size on another thread while
// textures read and copy it (AddressSanitizer for the copies, ThreadSanitizer for the reads).
#include "engine/zbdyntex/frame_provider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zubo::dyntex {
namespace {

// A picture kept by someone else, as a player's frame buffer or a map view's page is.
struct Keeper {
    std::mutex mutex;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;

    // Every byte of the picture is its width's low byte.
    void Set(uint32_t newWidth, uint32_t newHeight) {
        std::lock_guard<std::mutex> guard(mutex);
        width = newWidth;
        height = newHeight;
        pixels.assign(size_t{newWidth} * newHeight * kFrameBytesPerPixel, static_cast<uint8_t>(newWidth));
    }
};

template <typename Kind>
class KeptProvider final : public Kind {
public:
    explicit KeptProvider(std::weak_ptr<Keeper> keeper) : keeper(std::move(keeper)) {}

protected:
    LockedFrame LockFrame() override {
        LockedFrame locked;
        std::shared_ptr<Keeper> held = keeper.lock();
        if (held == nullptr) {
            return locked;
        }
        locked.lock = std::unique_lock<std::mutex>(held->mutex);
        if (!held->pixels.empty()) {
            locked.frame = {held->pixels.data(), held->width, held->height};
        }
        locked.keep = std::move(held);
        return locked;
    }

private:
    std::weak_ptr<Keeper> keeper;
};

using KeptDX9 = KeptProvider<FrameProviderDX9>;
using KeptPBO = KeptProvider<FrameProviderPBO>;

TEST(FrameProviderTest, BothKindsDescribeTheKeptPicture) {
    auto keeper = std::make_shared<Keeper>();
    KeptDX9 dx9(keeper);
    KeptPBO pbo(keeper);
    EXPECT_FALSE(dx9.IsDirty()) << "no picture yet";
    EXPECT_EQ(pbo.GetDataSize(), 0u);
    keeper->Set(3, 2);
    for (IDataProvider* provider : {static_cast<IDataProvider*>(&dx9), static_cast<IDataProvider*>(&pbo)}) {
        EXPECT_TRUE(provider->IsDirty());
        EXPECT_EQ(provider->GetWidth(), 3u);
        EXPECT_EQ(provider->GetHeight(), 2u);
        const DataProviderTransform transform = provider->GetTransform();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(transform.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
        }
    }
    EXPECT_EQ(dx9.GetPixelFormat().value, 0x0810203080820100u);
    EXPECT_EQ(pbo.GetPixelFormat().value, 0x0810203080820500u);
    EXPECT_EQ(dx9.GetProviderType(), 3);
    EXPECT_EQ(pbo.GetProviderType(), 0);
    EXPECT_EQ(pbo.GetDataSize(), 24u);
    // A keeper that went leaves no picture.
    keeper.reset();
    EXPECT_FALSE(dx9.IsDirty());
    EXPECT_EQ(pbo.GetWidth(), 0u);
}

// Rows land rowPitch bytes apart and the bytes between them keep what they held; memory made for
// another size, too small, or too short a pitch gets nothing.
TEST(FrameProviderTest, CopiesWriteOnlyMemoryMadeForThePicture) {
    auto keeper = std::make_shared<Keeper>();
    keeper->Set(3, 2);
    KeptDX9 dx9(keeper);
    KeptPBO pbo(keeper);
    const struct {
        uint32_t pitch;
        uint32_t width;
        uint32_t height;
        bool written;
    } rows[] = {{12, 3, 2, true}, {20, 3, 2, true}, {20, 4, 2, false}, {20, 3, 1, false}, {8, 3, 2, false}};
    for (const auto& row : rows) {
        std::vector<uint8_t> memory(size_t{row.pitch} * 2, 0xEE);
        dx9.Fill(memory.data(), row.pitch, row.width, row.height);
        for (size_t i = 0; i < memory.size(); ++i) {
            const bool inPicture = row.written && i % row.pitch < 12;
            ASSERT_EQ(memory[i], inPicture ? 3 : 0xEE) << "pitch " << row.pitch << " byte " << i;
        }
    }
    const struct {
        uint32_t size;
        uint32_t width;
        uint32_t height;
        bool written;
    } blocks[] = {{24, 3, 2, true}, {32, 3, 2, true}, {23, 3, 2, false}, {24, 2, 3, false}, {24, 6, 1, false}};
    for (const auto& block : blocks) {
        std::vector<uint8_t> memory(32, 0xEE);
        pbo.Fill(memory.data(), block.size, block.width, block.height);
        for (size_t i = 0; i < memory.size(); ++i) {
            ASSERT_EQ(memory[i], block.written && i < 24 ? 3 : 0xEE) << "size " << block.size << " byte " << i;
        }
    }
}

// A texture reads the size, makes memory of exactly that size and fills it while the picture turns
// between two sizes on another thread: no copy ever writes past the memory.
TEST(FrameProviderThreadsTest, ASizeChangeRacingTheCopyNeverWritesPastTheMemory) {
    auto keeper = std::make_shared<Keeper>();
    keeper->Set(64, 36);
    KeptDX9 dx9(keeper);
    KeptPBO pbo(keeper);
    std::atomic<bool> done{false};
    std::thread turning([&] {
        for (int i = 0; !done.load(); ++i) {
            keeper->Set(i % 2 == 0 ? 128 : 64, i % 2 == 0 ? 72 : 36);
            // The lock is not fair: a turn taken at once after the last can starve the copies for minutes.
            std::this_thread::yield();
        }
    });
    int copied = 0;
    for (int i = 0; i < 500; ++i) {
        const uint32_t width = dx9.GetWidth();
        const uint32_t height = dx9.GetHeight();
        std::vector<uint8_t> rows(size_t{width} * height * kFrameBytesPerPixel);
        dx9.Fill(rows.data(), width * kFrameBytesPerPixel, width, height);
        const uint32_t size = pbo.GetDataSize();
        std::vector<uint8_t> block(size);
        pbo.Fill(block.data(), size, pbo.GetWidth(), pbo.GetHeight());
        copied += !rows.empty() && rows.back() == static_cast<uint8_t>(width) ? 1 : 0;
    }
    done = true;
    turning.join();
    EXPECT_GT(copied, 0);
}

}  // namespace
}  // namespace zubo::dyntex
