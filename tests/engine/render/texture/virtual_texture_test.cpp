/*
 * Tests how virtual textures choose between a thumbnail, levels of detail and a plain texture, and
 * how thumbnails win and lose their full version under a memory budget. The loader queues its
 * work, so a test decides when a load ends: Frame adds weights and runs one budget pass,
 * FinishLoads runs the queue and updates the textures, and a further Frame is needed before a
 * thumbnail is expected to show its full texture.
 */
#include "engine/render/texture/virtual_texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "queued_loader.h"
#include "texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

class VirtualTextureTest : public ::testing::Test {
protected:
    VirtualTextureTest() {
        common::SetEngineLog(&log);
        // Thumbnails keep their one stored level there.
        manager->SetNoMipmapFolder("thumbs");
        // The three files hold the same bytes and so cost the same, but their different paths make
        // them separate thumbnails.
        for (const char* name : {"thumbs\\a.dds", "thumbs\\b.dds", "thumbs\\c.dds"}) {
            root.Copy("thumb.dds", name);
        }
        virtuals->SetUseTextureBudget(true);
        virtuals->SetTextureLOD(true);
    }
    ~VirtualTextureTest() override {
        // The virtual textures were built on the manager and go first. Loads that a test left in
        // the queue are then dropped while the manager they were queued for still exists.
        virtuals.reset();
        loader.DropAll();
        manager.reset();
        common::SetEngineLog(nullptr);
    }

    ThumbnailVirtualTexture* Thumbnail(const char* path) {
        // The last two flags ask for a thumbnail and for levels of detail. The cast gives null if
        // another kind was made.
        auto* made = dynamic_cast<ThumbnailVirtualTexture*>(virtuals->CreateVirtualTexture(path, false, true, false));
        manager->UpdateTextures();
        return made;
    }
    // One frame: the users' weights, the budget pass, the loads the loader finished and their device textures.
    void Frame(std::initializer_list<std::pair<ThumbnailVirtualTexture*, double>> weights) {
        for (const auto& [thumbnail, weight] : weights) {
            // A thumbnail left out of the list gets no weight in this pass, which is how the tests
            // make it lose.
            thumbnail->AddWeight(weight);
        }
        // The pass can only put loads in the queue here; they stay there until FinishLoads.
        virtuals->UpdateThumbnails();
    }
    void FinishLoads() {
        // The queue runs first so that UpdateTextures finds the loaded data.
        loader.RunAll();
        manager->UpdateTextures();
    }

    testing::RecordingLog log;
    ResRoot root;
    QueuedLoader loader;
    testing::RecordingDevice device;
    std::unique_ptr<TextureMgr> manager =
        std::make_unique<TextureMgr>(TextureServices{&device, &root.files, &loader, false});
    std::unique_ptr<VirtualTextureMgr> virtuals = std::make_unique<VirtualTextureMgr>(*manager);
};

TEST_F(VirtualTextureTest, CreationTriesThumbnailThenLevelOfDetailThenDirect) {
    IVirtualTexture* thumbnail = virtuals->CreateVirtualTexture("thumbs\\a.dds", false, true, true);
    IVirtualTexture* shared = virtuals->CreateVirtualTexture("thumbs\\a.dds", false, true, false);
    // A name that resolves to no .dds file is no thumbnail.
    IVirtualTexture* levels = virtuals->CreateVirtualTexture("colour.png", false, true, true);
    IVirtualTexture* missing = virtuals->CreateVirtualTexture("missing.png", false, false, true);
    IVirtualTexture* direct = virtuals->CreateVirtualTexture("colour.png", true, false, false);
    // The type numbers are 2 for a thumbnail, 1 for levels of detail and 0 for a direct texture.
    EXPECT_EQ(thumbnail->GetVirtualType(), 2u);
    // Asking for the same thumbnail again returns the same object with one more reference, so the
    // loop below releases it twice.
    EXPECT_EQ(shared, thumbnail);
    EXPECT_EQ(levels->GetVirtualType(), 1u);
    EXPECT_EQ(missing->GetVirtualType(), 0u);
    // A missing file still gives a usable object: its texture is of the lost type instead of null.
    EXPECT_EQ(missing->GetTexture()->GetTextureType(), kTextureTypeLost);
    EXPECT_EQ(direct->GetVirtualType(), 0u);
    // The starting values of -1 lie outside the expected result, so a call that wrote nothing
    // would fail the checks.
    float x = -1, y = -1, w = -1, h = -1;
    direct->GetRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(h, 1.0f);
    EXPECT_EQ(direct->GetTextureId(), static_cast<TextureBase*>(direct->GetTexture())->GetKey().hash);
    EXPECT_NE(direct->GetTextureId(), 0u);
    ITexture* plain = manager->CreateTexture("colour.png", -1, 0, 0, nullptr);
    IVirtualTexture* wrapped = virtuals->CreateVirtualTexture(plain);
    EXPECT_EQ(wrapped->GetTexture(), plain);
    EXPECT_EQ(static_cast<TextureBase*>(plain)->GetRefCount(), 3);  // caller, wrapper, pending list
    for (IVirtualTexture* texture : {thumbnail, shared, levels, missing, direct, wrapped}) {
        texture->Release();
    }
    plain->Release();
    EXPECT_EQ(virtuals->GetThumbnailCount(), 0u);
}

TEST_F(VirtualTextureTest, ThumbnailsCostSixtyFourTimesTheirBytesAndAZeroBudgetKeepsThemSmall) {
    ThumbnailVirtualTexture* a = Thumbnail("thumbs\\a.dds");
    EXPECT_EQ(static_cast<TextureBase*>(a->GetTexture())->GetMemSize(), 16u * 1024);
    // 16 KiB times 64 is 1 MiB, the price of the full texture and not of the thumbnail in memory.
    EXPECT_EQ(a->GetCost(), 1024u * 1024);
    // No budget has been set yet, so even five weighted passes must start no load.
    for (int frame = 0; frame < 5; ++frame) {
        Frame({{a, 1.0}});
        FinishLoads();
    }
    EXPECT_EQ(a->GetState(), ThumbnailVirtualTexture::kThumbnailOnly);
    EXPECT_TRUE(loader.queue.empty());
    // One byte less than the cost is refused, while a budget equal to the cost is enough.
    virtuals->SetTextureBudget(1024 * 1024 - 1);
    Frame({{a, 1.0}});
    EXPECT_EQ(a->GetState(), ThumbnailVirtualTexture::kThumbnailOnly);
    virtuals->SetTextureBudget(1024 * 1024);
    Frame({{a, 1.0}});
    EXPECT_EQ(a->GetState(), ThumbnailVirtualTexture::kFullLoading);
    a->Release();
}

TEST_F(VirtualTextureTest, OneLoadStartsEachPass) {
    ThumbnailVirtualTexture* a = Thumbnail("thumbs\\a.dds");
    ThumbnailVirtualTexture* b = Thumbnail("thumbs\\b.dds");
    ThumbnailVirtualTexture* c = Thumbnail("thumbs\\c.dds");
    // Three thumbnails at 1 MiB each fit easily in 10 MiB, so only the limit of one load per pass
    // can hold them back.
    virtuals->SetTextureBudget(10 * 1024 * 1024);
    for (size_t frame = 1; frame <= 3; ++frame) {
        Frame({{a, 3.0}, {b, 2.0}, {c, 1.0}});
        // Nothing runs the queue inside this loop, so its length equals the number of passes so
        // far.
        EXPECT_EQ(loader.queue.size(), frame);
    }
    EXPECT_EQ(a->GetState(), ThumbnailVirtualTexture::kFullLoading);
    EXPECT_EQ(c->GetState(), ThumbnailVirtualTexture::kFullLoading);
    FinishLoads();
    Frame({{a, 3.0}, {b, 2.0}, {c, 1.0}});
    for (ThumbnailVirtualTexture* thumbnail : {a, b, c}) {
        EXPECT_EQ(thumbnail->GetState(), ThumbnailVirtualTexture::kFullShown);
        // -3 is the request for the full texture; the small one is requested with -6, three levels
        // further down.
        EXPECT_EQ(static_cast<TextureBase*>(thumbnail->GetTexture())->GetRequestedLevels(), -3);
        thumbnail->Release();
    }
}

TEST_F(VirtualTextureTest, AFullTextureOutlivesSixtyLosingPassesAndGoesOnTheSixtyFirst) {
    ThumbnailVirtualTexture* a = Thumbnail("thumbs\\a.dds");
    virtuals->SetTextureBudget(2 * 1024 * 1024);
    Frame({{a, 1.0}});
    FinishLoads();
    Frame({{a, 1.0}});
    ASSERT_EQ(a->GetState(), ThumbnailVirtualTexture::kFullShown);
    // These thirty losing passes use up part of the keep-alive time, and the weighted pass after
    // them must restore all 60, not continue from the remainder.
    for (int pass = 1; pass <= 30; ++pass) {
        Frame({});
    }
    Frame({{a, 1.0}});
    EXPECT_EQ(a->GetKeepAlive(), 60);
    // The 2 MiB budget still has room for the texture, so it is the lack of weight that makes it
    // lose here.
    for (int pass = 1; pass <= 60; ++pass) {
        Frame({});
        ASSERT_EQ(a->GetState(), ThumbnailVirtualTexture::kFullShown) << pass;
    }
    // The counter has run out, so this pass puts the thumbnail back.
    Frame({});
    EXPECT_EQ(a->GetState(), ThumbnailVirtualTexture::kThumbnailOnly);
    EXPECT_EQ(static_cast<TextureBase*>(a->GetTexture())->GetRequestedLevels(), -6);
    a->Release();
}

TEST_F(VirtualTextureTest, KeepAliveTimesAboveTheCounterAreHeld) {
    const struct {
        uint32_t passes;
        // The counter is a signed byte with a maximum of 127. A plain conversion of 128 would wrap
        // to -128, so larger times are held at 127.
        int8_t held;
    } cases[] = {{0, 0}, {60, 60}, {127, 127}, {128, 127}, {200, 127}, {100000, 127}};
    for (const auto& [passes, held] : cases) {
        virtuals->SetTextureTimeToLive(passes);
        EXPECT_EQ(virtuals->GetTextureTimeToLive(), held) << passes;
    }
}

TEST_F(VirtualTextureTest, AThumbnailReleasedWhileLoadingWaitsForItsLoad) {
    ThumbnailVirtualTexture* a = Thumbnail("thumbs\\a.dds");
    virtuals->SetTextureBudget(2 * 1024 * 1024);
    Frame({{a, 1.0}});
    ASSERT_EQ(a->GetState(), ThumbnailVirtualTexture::kFullLoading);
    // The count drops at once although the load is still queued. The passes before and after the
    // load ends must cope with the released thumbnail, and the test must not touch the pointer
    // again.
    a->Release();
    EXPECT_EQ(virtuals->GetThumbnailCount(), 0u);
    Frame({});
    FinishLoads();
    Frame({});
}

TEST_F(VirtualTextureTest, LevelsFollowQualityAndStopAtThree) {
    virtuals->SetBaseQuality(2);
    virtuals->SetCategoryLevelOffset(0, 1);
    // Base 2 plus category offset 1 plus 0 gives 3. With 5 the sum is 8 and is held at 3; category
    // 7 has no offset, so -1 gives 1 and -9 is held at 0.
    EXPECT_EQ(virtuals->LevelFor(0, 0), 3u);
    EXPECT_EQ(virtuals->LevelFor(0, 5), 3u);
    EXPECT_EQ(virtuals->LevelFor(7, -1), 1u);
    EXPECT_EQ(virtuals->LevelFor(7, -9), 0u);
    auto* levels = dynamic_cast<LODVirtualTexture*>(virtuals->CreateVirtualTexture("colour.png", false, false, true));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(static_cast<TextureBase*>(levels->GetTexture())->GetRequestedLevels(), -3);
    // SetQuality moves the level at once, but the smaller texture arrives only when the queued
    // load is finished.
    levels->SetQuality(4);
    EXPECT_EQ(levels->GetLevel(), 3u);
    ASSERT_EQ(loader.queue.size(), 1u);
    FinishLoads();
    EXPECT_EQ(static_cast<TextureBase*>(levels->GetTexture())->GetRequestedLevels(), -6);
    virtuals->SetBaseQuality(0);
    virtuals->SetCategoryLevelOffset(0, 0);
    virtuals->UpdateLevels();
    // The texture's own quality of 4 still exceeds the limit after the base and offset return to
    // 0, so the level stays at 3 until SetQuality(1).
    EXPECT_EQ(levels->GetLevel(), 3u);
    levels->SetQuality(1);
    EXPECT_EQ(levels->GetLevel(), 1u);
    levels->Release();
}

}  // namespace
}  // namespace zubo::render::texture_test
