#include <gtest/gtest.h>

#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/model_objects/skinned_clip_cache.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

constexpr uint16_t kClip = 7;
constexpr uint16_t kFrames = 30;

// A 30-frame clip with every frame cached but the listed ones.
SkinnedClipCache CachedExcept(const std::vector<uint16_t>& missing) {
    SkinnedClipCache cache;
    cache.CacheAnimation(kClip, true, "hero.gim");
    for (uint16_t frame = 0; frame < kFrames; ++frame) {
        bool skip = false;
        for (uint16_t m : missing) {
            skip = skip || m == frame;
        }
        if (!skip) {
            cache.MarkFrameCached(kClip, frame);
        }
    }
    return cache;
}

// With n - 1 frames cached the clip counts as cached only when the first or the last frame is
// the missing one; with n - 2 it does not.
TEST(SkinnedClipCache, OneFrameShortRule) {
    struct Case {
        std::vector<uint16_t> missing;
        bool cached;
    };
    const Case cases[] = {{{}, true}, {{0}, true}, {{29}, true}, {{14}, false}, {{0, 29}, false}, {{3, 4}, false}};
    for (const Case& c : cases) {
        const SkinnedClipCache cache = CachedExcept(c.missing);
        EXPECT_EQ(cache.IsClipCached(kClip, kFrames), c.cached) << c.missing.size();
    }
}

// A frame counts once; unknown clips and empty entries are not cached; a clip cached again
// starts empty.
TEST(SkinnedClipCache, EntriesAndCounts) {
    SkinnedClipCache cache;
    EXPECT_FALSE(cache.IsClipCached(kClip, 1));
    cache.MarkFrameCached(kClip, 0);
    EXPECT_FALSE(cache.HasEntry(kClip));
    cache.CacheAnimation(kClip, true, "hero.gim");
    EXPECT_FALSE(cache.IsClipCached(kClip, 0));
    cache.MarkFrameCached(kClip, 5);
    cache.MarkFrameCached(kClip, 5);
    cache.MarkFrameCached(kClip, 65535);
    EXPECT_EQ(cache.GetCachedCount(kClip), 2);
    cache.CacheAnimation(kClip, true, "hero.gim");
    EXPECT_EQ(cache.GetCachedCount(kClip), 0);
}

// Only a model updated by steps caches.
TEST(SkinnedClipCache, RefusedWithoutStepUpdates) {
    zubo::testing::RecordingLog log;
    common::SetEngineLog(&log);
    SkinnedClipCache cache;
    cache.CacheAnimation(kClip, false, "hero.gim");
    common::SetEngineLog(nullptr);
    EXPECT_FALSE(cache.HasEntry(kClip));
    EXPECT_TRUE(log.Contains("To cache animation, animation of model hero.gim must be updated by step."));
}

}  // namespace
}  // namespace zubo::world
