// Cold copies: their ageing in the director's frames, their zlib streams as Python's zlib reads
// them, and a stream that no longer inflates.
#include "engine/mirel2d/mirel/fonts/cold_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "tests/support/command_run.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/temp_path.h"

namespace {

using mirel2d::ColdCache;

// Moves cold caches between their hot, cold and empty states by setting a fake frame counter that
// the director's facts report. Reading the data stamps the current frame, and an update compresses
// the block once more than the given number of frames have passed since that stamp. The next read
// inflates it again, or returns null when the stream is damaged. Each test owns its cache and ends
// by releasing it.
class MirelColdCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source reads the member at each call, so assigning frame is enough to move time. It
        // captures this, so TearDown must remove it before the fixture is destroyed.
        mirel2d::setDirectorFactsSource([this] {
            mirel2d::DirectorFacts facts;
            facts.totalFrames = frame;
            return facts;
        });
    }
    void TearDown() override { mirel2d::setDirectorFactsSource(nullptr); }
    uint32_t frame = 0;
};

// A glyph page's copy: mostly zeros with a few letters.
std::vector<unsigned char> PageBytes(size_t size) {
    std::vector<unsigned char> bytes(size, 0);
    for (size_t i = 0; i < size; i += 97) {
        // Of 4096 bytes just 43 are written, for example 97 * 31 = 3007, stored as 191 in byte 97.
        // The long runs of zeros make sure that the block shrinks.
        bytes[i] = static_cast<unsigned char>(i * 31);
    }
    return bytes;
}

TEST_F(MirelColdCacheTest, BlocksGoColdAfterTheirHotFramesAndComeBackWhole) {
    zubo::testing::CapturedMirelLog log;
    frame = 1000;
    auto* cache = new ColdCache(4096);
    const std::vector<unsigned char> bytes = PageBytes(4096);
    // The block is filled through getData, which also stamps it with frame 1000.
    std::memcpy(cache->getData(), bytes.data(), bytes.size());
    EXPECT_EQ(cache->getLastTouch(), 1000u);
    frame = 1200;
    // 1200 - 1000 is exactly 200, which is still within the hot frames; the block goes cold at
    // 1201, when the difference passes 200.
    cache->update(200);
    EXPECT_EQ(cache->getState(), ColdCache::State::HOT);
    frame = 1201;
    cache->update(200);
    ASSERT_EQ(cache->getState(), ColdCache::State::COLD);
    EXPECT_LT(cache->getCompressedSize(), 4096);
    EXPECT_TRUE(log.Contains("ColdCache::MakeCold " + std::to_string(cache->getCompressedSize()) + "/4096 = "));

    // Python's zlib reads the stream the cache keeps.
    const std::string stream = zubo::testing::TempPath("cold.z");
    const std::string plain = zubo::testing::TempPath("cold.bin");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Python opens it.
    std::ofstream(stream, std::ios::binary)
        .write(reinterpret_cast<const char*>(cache->getStoredBytes()), cache->getCompressedSize());
    const zubo::testing::CommandRun run = zubo::testing::RunCommand(
        {ZUBO_SYSTEM_PYTHON3, "-c",
         "import sys, zlib; open(sys.argv[2], 'wb').write(zlib.decompress(open(sys.argv[1], 'rb').read()))", stream,
         plain});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(plain, std::ios::binary);
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);

    frame = 1300;
    // This read inflates the block and stamps it with frame 1300.
    const unsigned char* restored = cache->getData();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(cache->getState(), ColdCache::State::HOT);
    EXPECT_EQ(std::vector<unsigned char>(restored, restored + 4096), bytes);
    frame = 1500;
    // 1500 - 1300 = 200 keeps the block hot; counted from the first stamp it would be 500 frames
    // old and go cold.
    cache->update(200);
    EXPECT_EQ(cache->getState(), ColdCache::State::HOT) << "the access started the count again";
    cache->release();
}

TEST_F(MirelColdCacheTest, EmptyBlocksAndStreamsThatDoNotInflate) {
    zubo::testing::CapturedMirelLog log;
    auto* cache = new ColdCache(0);
    EXPECT_EQ(cache->getState(), ColdCache::State::EMPTY);
    EXPECT_EQ(cache->getData(), nullptr);
    cache->update(0);
    EXPECT_EQ(cache->getState(), ColdCache::State::EMPTY);

    // A reset to a size above 0 turns the empty cache into a writable block, stamped at frame 0 by
    // the next line.
    cache->reset(1024);
    std::memset(cache->getData(), 7, 1024);
    frame = 10;
    cache->update(5);
    ASSERT_EQ(cache->getState(), ColdCache::State::COLD);
    // A damaged stream stays cold and gives nothing.
    const_cast<unsigned char*>(cache->getStoredBytes())[cache->getCompressedSize() / 2] ^= 0x55;
    // The last byte belongs to the checksum that ends a zlib stream, so the damage touches the
    // check as well as the compressed data.
    const_cast<unsigned char*>(cache->getStoredBytes())[cache->getCompressedSize() - 1] ^= 0x55;
    EXPECT_EQ(cache->getData(), nullptr);
    EXPECT_EQ(cache->getState(), ColdCache::State::COLD);
    EXPECT_TRUE(log.Contains("ColdCache MakeHot error. size = 1024, compressed_size = "));

    // Resetting to 0 also drops a cold block whose stream can no longer be read.
    cache->reset(0);
    EXPECT_EQ(cache->getState(), ColdCache::State::EMPTY);
    EXPECT_EQ(cache->getSize(), 0);
    EXPECT_EQ(cache->getData(), nullptr);
    cache->release();
}

}  // namespace
