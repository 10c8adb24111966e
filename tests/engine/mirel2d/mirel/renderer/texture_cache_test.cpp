/*
 * Checks how images become device textures and how the cache loads, shares, reloads and frees
 * them. The fixtures build on each other: the first holds a drawing scope that records uploads and
 * device jobs, the next adds a scheduler and a cache on it, the third runs frames for asynchronous
 * loads, and the last works with the list of unused textures. Images from the loader thread arrive
 * when a test calls scheduler->update, and autoreleased objects wait for the pool to be cleared,
 * so a test decides when either happens. Textures from the cache are borrowed: a test retains one
 * only to act as another user.
 */
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/temp_path.h"

namespace {

using mirel2d::FileUtils;
using mirel2d::Image;
using mirel2d::Texture2D;
using mirel2d::TextureCache;
using PixelFormat = mirel2d::Texture2D::PixelFormat;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::RecordedDevice;

// File names are appended as they are, so the path has to end in a separator.
const std::string kPictures = ZUBO_IMAGE_FIXTURE_DIR;

// The image is autoreleased: callers do not release it, and must not use it once the pool is
// cleared.
Image* LoadedImage(const std::string& file, bool fullChain = false) {
    auto* image = new Image();
    EXPECT_TRUE(image->initWithImageFileThreadSafe(kPictures + file, fullChain));
    image->autorelease();
    return image;
}

class MirelTextureFromImageTest : public ::testing::Test {
protected:
    // The default is shared by the whole process; TearDown puts it back to AUTO.
    void SetUp() override { Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888); }
    void TearDown() override {
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::AUTO);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        FileUtils::destroyInstance();
    }
    // As a member it outlives TearDown, so textures released there still find the recording
    // device.
    DrawingScope scope;
};

// The device texture gets the image's bytes and levels; the texture records the default format.
TEST_F(MirelTextureFromImageTest, ImagesBecomeDeviceTextures) {
    Image* image = LoadedImage("png24.png");
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    const zubo::testing::RecordingHalTexture* device = RecordedDevice(texture);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->pixels, std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen()));
    EXPECT_EQ(device->engineFormat, image->getEnginePixelFormat());
    EXPECT_EQ(device->parameters, (std::vector<int32_t>{3, 3, 3}));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(texture->getPixelsWide(), 13);
    EXPECT_EQ(texture->getPixelsHigh(), 7);
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getMaxS(), 1.0f);

    // The same texture is filled again. A full chain for 13 x 7 has four levels: 13 x 7, 6 x 3, 3
    // x 1 and 1 x 1.
    ASSERT_TRUE(texture->initWithImage(LoadedImage("png32.png", true), PixelFormat::RGBA4444));
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_EQ(RecordedDevice(texture)->levels, 4);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA4444);
    texture->release();
}

TEST_F(MirelTextureFromImageTest, WithoutADeviceTextureTheImageGivesTheSize) {
    CapturedMirelLog log;
    auto* texture = new Texture2D();
    EXPECT_FALSE(texture->initWithImage(nullptr));
    EXPECT_TRUE(log.Contains("mirel2d: Texture2D. Can't create Texture. UIImage is nil"));
    Image* image = LoadedImage("png32.png");
    // A format the device does not take is no failure: initWithImage returns true, leaves no
    // device texture and takes the 13 x 7 from the image.
    scope.hal.unsupportedFormats.insert(image->getEnginePixelFormat());
    ASSERT_TRUE(texture->initWithImage(image));
    EXPECT_EQ(texture->getHalTexture(), nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 13);
    EXPECT_EQ(texture->getContentSizeInPixels().height, 7.0f);
    texture->release();
}

class MirelTextureCacheTest : public MirelTextureFromImageTest {
protected:
    void SetUp() override {
        MirelTextureFromImageTest::SetUp();
        FileUtils::getInstance()->addSearchPath(kPictures);
    }
    void TearDown() override {
        // The cache was built on the scheduler, so it goes first. The base comes last, because it
        // clears the pool and destroys FileUtils.
        cache->release();
        scheduler->release();
        MirelTextureFromImageTest::TearDown();
    }
    // Members are initialised in the order they are declared, so the scheduler has to stand before
    // the cache that takes it.
    mirel2d::Scheduler* scheduler = new mirel2d::Scheduler();
    TextureCache* cache = new TextureCache(scheduler);
};

TEST_F(MirelTextureCacheTest, FilesAreDecodedOnceAndSharedByFullPath) {
    Texture2D* texture = cache->addImage("png32.png");
    ASSERT_NE(texture, nullptr);
    // The cache is the only holder; the caller gets a borrowed pointer.
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(texture->getTextureFileName(), kPictures + "png32.png");
    // Short names are resolved to the full path, so both spellings lead to one entry.
    // getTextureForAbsolutePathKey does not resolve, which is why the bare name finds nothing
    // there.
    EXPECT_EQ(cache->addImage(kPictures + "png32.png"), texture);
    EXPECT_EQ(cache->getTextureForKey("png32.png"), texture);
    EXPECT_EQ(cache->getTextureForAbsolutePathKey(kPictures + "png32.png"), texture);
    EXPECT_EQ(cache->getTextureForAbsolutePathKey("png32.png"), nullptr);
    EXPECT_EQ(scope.hal.textures.size(), 1u);
    EXPECT_EQ(RecordedDevice(texture)->pixels.size(), 13u * 7u * 4u);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");
    EXPECT_EQ(cache->getCachedTextureInfo(), "\"" + kPictures +
                                                 "png32.png\" rc=1 13 x 7 @ A8B8G8R8(sepAlpha: None) => 0 KB\n"
                                                 "TextureCache dumpDebugInfo: 1 textures, for 0 KB (0.00 MB)\n");
    cache->removeTextureForKey("png32.png");
    EXPECT_EQ(cache->getTextureForKey("png32.png"), nullptr);
}

TEST_F(MirelTextureCacheTest, MissingAndUndecodableFilesGiveNull) {
    CapturedMirelLog log;
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    // This message is for a file that was found but can't be made into a texture, as with
    // picture.astc below.
    EXPECT_FALSE(log.Contains("Couldn't create texture"));
    EXPECT_EQ(cache->addImage("picture.astc"), nullptr);
    EXPECT_TRUE(log.Contains("mirel2d: Couldn't create texture for file:picture.astc in TextureCache"));
    EXPECT_EQ(cache->getTextureForKey("picture.astc"), nullptr);
}

// A cached texture is made again from its file; an uncached one is added.
TEST_F(MirelTextureCacheTest, ReloadsMakeTexturesAgain) {
    EXPECT_FALSE(cache->reloadTexture("missing.png"));
    EXPECT_TRUE(cache->reloadTexture("png32.png"));
    Texture2D* texture = cache->getTextureForKey("png32.png");
    ASSERT_NE(texture, nullptr);
    // A reload keeps the texture object, so pointers held elsewhere stay good, and gives it a new
    // device texture: the recorded count goes up by one and the last one recorded is now the
    // texture's.
    const size_t made = scope.hal.textures.size();
    EXPECT_TRUE(cache->reloadTexture("png32.png"));
    EXPECT_EQ(cache->getTextureForKey("png32.png"), texture);
    EXPECT_EQ(scope.hal.textures.size(), made + 1);
    EXPECT_EQ(RecordedDevice(texture), scope.hal.textures.back().get());
    EXPECT_FALSE(cache->reloadTexture("picture.astc"));
}

TEST_F(MirelTextureCacheTest, RemovalsKeepWhatOthersHold) {
    Texture2D* held = cache->addImage("png32.png");
    held->retain();
    Texture2D* alone = cache->addImage(LoadedImage("png24.png"), "made in memory");
    ASSERT_NE(alone, nullptr);
    // A key already in use wins: the cached texture comes back and the new image is not used.
    EXPECT_EQ(cache->addImage(LoadedImage("png32.png"), "made in memory"), alone);
    EXPECT_EQ(cache->getTextureForKey("made in memory"), alone);
    // References waiting in the pool would count as users, so they go before the unused textures
    // are looked for.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    {
        CapturedMirelLog log;
        cache->removeUnusedTextures();
        EXPECT_TRUE(log.Contains("mirel2d: TextureCache: removing unused texture: made in memory"));
    }
    EXPECT_EQ(cache->getTextureForKey("made in memory"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("png32.png"), held);
    cache->removeTexture(held);
    EXPECT_EQ(cache->getTextureForKey("png32.png"), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held->release();
    cache->addImage("png24.png");
    cache->removeAllTextures();
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 0>");
}

// Notes every texture a callback got, in order.
struct Deliveries {
    // The callback keeps a pointer to this object, so a Deliveries must stay in place until its
    // callbacks have run or been unbound.
    TextureCache::Callback callback() {
        return [this](Texture2D* texture) { got.push_back(texture); };
    }
    std::vector<Texture2D*> got;
};

class MirelTextureCacheLoadsTest : public MirelTextureCacheTest {
protected:
    void TearDown() override {
        // The switches are shared by the whole process, so what a test turned on would reach the
        // next one.
        mirel2d::uiSwitches() = mirel2d::UISwitches();
        MirelTextureCacheTest::TearDown();
    }
    // Frames until the callbacks have heard count deliveries (each frame delivers one image).
    void RunFramesUntil(const Deliveries& deliveries, size_t count) {
        // The bound of 2000 frames, each with a 2 ms pause, makes a lost delivery fail after some
        // seconds instead of hanging.
        for (int frame = 0; frame < 2000 && deliveries.got.size() < count; ++frame) {
            scheduler->update(0.016f);
            if (deliveries.got.size() < count) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        ASSERT_EQ(deliveries.got.size(), count);
    }
};

// The scripts' table of 8-byte records: a listed file stands in at its recorded size while a
// device job loads it; an unlisted one loads at once.
TEST_F(MirelTextureCacheLoadsTest, ListedFilesStandInAtTheirRecordedSize) {
    std::ifstream in(kPictures + "sizes.table", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(table.size(), 20u);
    cache->setAsyncImageData(table);
    ASSERT_NE(cache->findAsyncImageData("ui/other.png"), nullptr);
    EXPECT_EQ(cache->findAsyncImageData("ui/other.png")->height, 6);
    EXPECT_EQ(cache->findAsyncImageData("ui/missing.png"), nullptr);

    // The file itself is 13 x 7; 64 x 32 comes from the table, and there is no device texture
    // until the job is done.
    Texture2D* texture = cache->addImage("png32.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 64);
    EXPECT_EQ(texture->getPixelsHigh(), 32);
    EXPECT_EQ(texture->getHalTexture(), nullptr);
    ASSERT_EQ(scope.hal.jobs.size(), 1u);
    EXPECT_EQ(cache->addImage("png32.png"), texture);
    // The recording device only collects jobs, so the test runs both steps itself, execute before
    // finish. The texture handed out earlier then takes the real size and pixels in place.
    scope.hal.jobs[0]->execute();
    scope.hal.jobs[0]->finish();
    EXPECT_EQ(texture->getPixelsWide(), 13);
    ASSERT_NE(RecordedDevice(texture), nullptr);
    EXPECT_EQ(RecordedDevice(texture)->pixels.size(), 13u * 7u * 4u);
    scope.hal.jobs.clear();

    cache->addAsyncImageData(kPictures + "png24.png", 300, 200);
    Texture2D* placeholder = cache->addImage("png24.png");
    EXPECT_EQ(placeholder->getPixelsWide(), 300);
    EXPECT_EQ(scope.hal.jobs.size(), 1u);
    EXPECT_EQ(cache->addImage("png24.png", true), placeholder);
}

// Files load on the loader thread and arrive one a frame; missing and undecodable files give null
// and the delivery ends when nothing is pending.
TEST_F(MirelTextureCacheLoadsTest, AsynchronousLoadsArriveOnTheMainThread) {
    // The log's sinks are set before the loader thread logs.
    CapturedMirelLog log;
    Deliveries deliveries;
    cache->addImageAsync("missing.png", deliveries.callback());
    // A file that is not found is answered inside the call, without waiting for a frame.
    ASSERT_EQ(deliveries.got.size(), 1u);
    EXPECT_EQ(deliveries.got[0], nullptr);
    cache->addImageAsync("png32.png", deliveries.callback());
    cache->addImageAsync("picture.astc", deliveries.callback());
    // A null callback is allowed, and the image still goes into the cache. It gives no delivery to
    // count, so the loop further down polls the cache.
    cache->addImageAsync("png24.png", nullptr);
    // Three: the null for missing.png, then png32.png, then the null for picture.astc, in the
    // order asked.
    RunFramesUntil(deliveries, 3);
    Texture2D* loaded = deliveries.got[1];
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(cache->getTextureForKey("png32.png"), loaded);
    EXPECT_EQ(loaded->getPixelsWide(), 13);
    EXPECT_NE(RecordedDevice(loaded), nullptr);
    EXPECT_EQ(deliveries.got[2], nullptr);
    EXPECT_TRUE(log.Contains("can not load " + kPictures + "picture.astc"));
    for (int frame = 0; frame < 2000 && cache->getTextureForKey("png24.png") == nullptr; ++frame) {
        scheduler->update(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(cache->getTextureForKey("png24.png"), nullptr);
    // A cached file answers at once.
    cache->addImageAsync("png32.png", deliveries.callback());
    ASSERT_EQ(deliveries.got.size(), 4u);
    EXPECT_EQ(deliveries.got[3], loaded);
    cache->waitForQuit();
}

// An image that waits for delivery loses its callback but still lands in the cache.
TEST_F(MirelTextureCacheLoadsTest, UnboundImagesAreCachedWithoutACall) {
    Deliveries deliveries;
    cache->addImageAsync("png32.png", deliveries.callback());
    cache->addImageAsync("png24.png", deliveries.callback());
    cache->addImageAsync("async.png", deliveries.callback());
    // The loader finishes what it holds before it ends, so every image waits.
    cache->waitForQuit();
    cache->unbindImageAsync("png32.png");
    // One frame hands over one image, here the first one asked for. Two are left, and take the two
    // frames after unbindAllImageAsync.
    scheduler->update(0.016f);
    EXPECT_TRUE(deliveries.got.empty());
    EXPECT_NE(cache->getTextureForKey("png32.png"), nullptr);
    cache->unbindAllImageAsync();
    scheduler->update(0.016f);
    scheduler->update(0.016f);
    EXPECT_TRUE(deliveries.got.empty());
    EXPECT_NE(cache->getTextureForKey("async.png"), nullptr);
    // A later request starts the loader again.
    cache->addImageAsync("png32.png", deliveries.callback());
    // png32.png is cached by now, so its callback ran inside the call.
    EXPECT_EQ(deliveries.got.size(), 1u);
}

// Requests and the loader's end race: whatever was asked before the end still arrives.
TEST_F(MirelTextureCacheLoadsTest, TextureLoaderThreadsEndAfterTheirRequests) {
    Deliveries deliveries;
    size_t asked = 0;
    for (int round = 0; round < 20; ++round) {
        cache->addImageAsync("png24.png", deliveries.callback());
        cache->addImageAsync("async.png", deliveries.callback());
        asked += 2;
        cache->waitForQuit();
        // got is not emptied between rounds, so the target is the running sum: 2 after the first
        // round, 40 after the last.
        RunFramesUntil(deliveries, asked);
        // Without this the next round would be answered from the cache and the loader would have
        // nothing to do.
        cache->removeAllTextures();
    }
    // The cache has dropped these textures in removeAllTextures, so the pointers are only
    // compared, not followed.
    for (Texture2D* texture : deliveries.got) {
        EXPECT_NE(texture, nullptr);
    }
}

// With the separate-alpha switch on, picture.png takes picture.alpha.png as its alpha texture,
// loaded at once or asynchronously, and goes with it.
TEST_F(MirelTextureCacheLoadsTest, AlphaFilesJoinTheirTextures) {
    mirel2d::uiSwitches().loadSeparateAlphaFile = true;
    Texture2D* texture = cache->addImage("picture.png");
    ASSERT_NE(texture, nullptr);
    Texture2D* alpha = cache->getTextureForKey("picture.alpha.png");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(texture->getSeparateAlphaTexture(), alpha);
    EXPECT_EQ(alpha->getSeparateAlphaTexture(), nullptr);
    EXPECT_EQ(cache->addImage("picture.png"), texture);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_NE(cache->getCachedTextureInfo().find("png\" rc=1 13 x 7 @ A8B8G8R8(sepAlpha: B8G8R8) => 0 KB"),
              std::string::npos);
    cache->removeTexture(texture);
    EXPECT_EQ(cache->getTextureForKey("picture.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("picture.alpha.png"), nullptr);

    Deliveries deliveries;
    cache->addImageAsync("picture.png", deliveries.callback());
    RunFramesUntil(deliveries, 1);
    Texture2D* joined = deliveries.got[0];
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(joined->getSeparateAlphaTexture(), nullptr);
    EXPECT_EQ(joined->getSeparateAlphaTexture(), cache->getTextureForKey("picture.alpha.png"));
    // Extra frames show that the alpha file, loaded along with the picture, does not call the
    // callback a second time.
    for (int frame = 0; frame < 3; ++frame) {
        scheduler->update(0.016f);
    }
    EXPECT_EQ(deliveries.got.size(), 1u);
    // An alpha file never has an alpha file of its own.
    cache->removeTextureForKey("picture.png");
    EXPECT_EQ(cache->getTextureForKey("picture.alpha.png"), nullptr);
    Texture2D* alone = cache->addImage("picture.alpha.png");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getSeparateAlphaTexture(), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

// A picture without an alpha file beside it is no missing file; a missing picture still is, and
// the search's switch is as it was.
TEST_F(MirelTextureCacheLoadsTest, AbsentAlphaFilesAreNotReportedMissing) {
    mirel2d::uiSwitches().loadSeparateAlphaFile = true;
    CapturedMirelLog log;
    Texture2D* texture = cache->addImage("png32.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSeparateAlphaTexture(), nullptr);
    EXPECT_EQ(cache->addImage("png32.png"), texture);
    Deliveries deliveries;
    cache->addImageAsync("png24.png", deliveries.callback());
    RunFramesUntil(deliveries, 1);
    EXPECT_NE(deliveries.got[0], nullptr);
    EXPECT_EQ(log.Count("No file found"), 0u);
    EXPECT_TRUE(FileUtils::getInstance()->isPopupNotify());
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(log.Count("No file found at missing.png."), 1u);
    // Both counts are 1, so no second message came for the alpha name of missing.png.
    EXPECT_EQ(log.Count("No file found"), 1u);
}

Image* BlankImage(int32_t side) {
    // The first factor is widened, so the product is worked out in size_t. With side 512 it is
    // 1048576 zero bytes, one megabyte.
    const std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
    auto* image = new Image();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), static_cast<ptrdiff_t>(pixels.size()), side, side, 8, false));
    image->autorelease();
    return image;
}

class MirelTextureValveTest : public MirelTextureCacheLoadsTest {
protected:
    void SetUp() override {
        mirel2d::uiSwitches().lruCacheEnabled = true;
        MirelTextureCacheLoadsTest::SetUp();
        // The inherited cache was built with the fixture, before the switch was on, so it is
        // replaced by one built with it on.
        cache->release();
        cache = new TextureCache(scheduler);
        cache->setCachedFreeTextureMemValve(1.0f);
    }
    // Lets go of the autoreleased images and any references still waiting, so that the cache is
    // left as the only holder.
    void DrainPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(MirelTextureValveTest, TexturesNobodyHoldsAreFreedOldestFirstPastTheValve) {
    EXPECT_EQ(cache->getCachedFreeTextureMemValve(), 1.0f);
    Texture2D* first = cache->addImage(BlankImage(512), "first");
    ASSERT_NE(first, nullptr);
    DrainPool();
    EXPECT_EQ(cache->getUnusedTextureMB(), 1.0f);
    // Exactly at the valve of 1 MB nothing is freed; the total has to pass it.
    cache->tick(1.0f);
    EXPECT_EQ(cache->getTextureForKey("first"), first);

    // Held textures leave the list and come back at its recent end.
    first->retain();
    EXPECT_EQ(cache->getUnusedTextureMB(), 0.0f);
    Texture2D* second = cache->addImage(BlankImage(512), "second");
    DrainPool();
    // The list now runs second, first: the texture made earlier was released later, so it counts
    // as the more recent.
    first->release();
    EXPECT_EQ(cache->getUnusedTextureMB(), 2.0f);
    // The valve runs once a second on the scheduler.
    for (int frame = 0; frame < 3; ++frame) {
        // 1.8 seconds in all, enough for the once-a-second check to run. Freeing second brings 2
        // MB down to 1, which is no longer past the valve, so first stays.
        scheduler->update(0.6f);
    }
    EXPECT_EQ(cache->getTextureForKey("second"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("first"), first);
    EXPECT_EQ(cache->getUnusedTextureMB(), 1.0f);

    cache->removeTextureForKey("first");
    EXPECT_EQ(cache->getUnusedTextureMB(), 0.0f);
    (void)second;
}

// The second pass frees what the first freed from its only user.
TEST_F(MirelTextureValveTest, UnusedTexturesGoInTwoPasses) {
    Texture2D* alpha = cache->addImage(BlankImage(4), "alpha");
    Texture2D* owner = cache->addImage(BlankImage(4), "owner");
    DrainPool();
    // The total below is worked out in bits: 4 x 4 x 32 is 512, over the 8388608 bits of a
    // megabyte.
    owner->setSeparateAlphaTexture(alpha);
    // The alpha texture has a user now; the owner's 4 x 4 RGBA8888 remains.
    EXPECT_EQ(cache->getUnusedTextureMB(), 32.0f * 16.0f / 8388608.0f);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(cache->getUnusedTextureMB(), 0.0f);
}

}  // namespace
