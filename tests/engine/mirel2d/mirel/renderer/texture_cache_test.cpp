#include "engine/mirel2d/mirel/renderer/texture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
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
using zubo::testing::RecordingHalTexture;

const std::string kPictures = ZUBO_IMAGE_FIXTURE_DIR;

RecordingHalTexture* Device(const Texture2D* texture) {
    return static_cast<RecordingHalTexture*>(texture->getHalTexture().get());
}

Image* LoadedImage(const std::string& file, bool fullChain = false) {
    auto* image = new Image();
    EXPECT_TRUE(image->initWithImageFileThreadSafe(kPictures + file, fullChain));
    image->autorelease();
    return image;
}

class MirelTextureFromImageTest : public ::testing::Test {
protected:
    void SetUp() override { Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888); }
    void TearDown() override {
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::AUTO);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        FileUtils::destroyInstance();
    }
    DrawingScope scope;
};

// The device texture gets the image's bytes and levels; the texture records the default format.
TEST_F(MirelTextureFromImageTest, ImagesBecomeDeviceTextures) {
    Image* image = LoadedImage("png24.png");
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    const RecordingHalTexture* device = Device(texture);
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

    ASSERT_TRUE(texture->initWithImage(LoadedImage("png32.png", true), PixelFormat::RGBA4444));
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_EQ(Device(texture)->levels, 4);
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA4444);
    texture->release();
}

TEST_F(MirelTextureFromImageTest, WithoutADeviceTextureTheImageGivesTheSize) {
    CapturedMirelLog log;
    auto* texture = new Texture2D();
    EXPECT_FALSE(texture->initWithImage(nullptr));
    EXPECT_TRUE(log.Contains("mirel2d: Texture2D. Can't create Texture. UIImage is nil"));
    Image* image = LoadedImage("png32.png");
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
        cache->release();
        scheduler->release();
        MirelTextureFromImageTest::TearDown();
    }
    mirel2d::Scheduler* scheduler = new mirel2d::Scheduler();
    TextureCache* cache = new TextureCache(scheduler);
};

TEST_F(MirelTextureCacheTest, FilesAreDecodedOnceAndSharedByFullPath) {
    Texture2D* texture = cache->addImage("png32.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(texture->getTextureFileName(), kPictures + "png32.png");
    EXPECT_EQ(cache->addImage(kPictures + "png32.png"), texture);
    EXPECT_EQ(cache->getTextureForKey("png32.png"), texture);
    EXPECT_EQ(cache->getTextureForAbsolutePathKey(kPictures + "png32.png"), texture);
    EXPECT_EQ(cache->getTextureForAbsolutePathKey("png32.png"), nullptr);
    EXPECT_EQ(scope.hal.textures.size(), 1u);
    EXPECT_EQ(Device(texture)->pixels.size(), 13u * 7u * 4u);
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
    EXPECT_FALSE(log.Contains("Couldn't create texture"));
    EXPECT_EQ(cache->addImage("picture.astc"), nullptr);
    EXPECT_TRUE(log.Contains("mirel2d: Couldn't create texture for file:picture.astc in TextureCache"));
    EXPECT_EQ(cache->getTextureForKey("picture.astc"), nullptr);
}

TEST_F(MirelTextureCacheTest, RemovalsKeepWhatOthersHold) {
    Texture2D* held = cache->addImage("png32.png");
    held->retain();
    Texture2D* alone = cache->addImage(LoadedImage("png24.png"), "made in memory");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(cache->addImage(LoadedImage("png32.png"), "made in memory"), alone);
    EXPECT_EQ(cache->getTextureForKey("made in memory"), alone);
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

}  // namespace
