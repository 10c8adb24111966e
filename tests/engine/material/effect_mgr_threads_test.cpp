#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/material/effect_mgr.h"
#include "engine/material/render_effect.h"
#include "tests/engine/material/effect_mgr_test_support.h"

namespace zubo::render {
namespace {

class EffectMgrThreads : public material_test::EffectMgrFixture {
protected:
    void SetUp() override {
        EffectMgrFixture::SetUp();
        res.folder.Write("fx/plain.vs", "vertex");
        res.folder.Write("fx/plain.ps", "pixel");
        res.folder.Write("fx/plain.zfx", R"(technique Main { pass P0 {
            VertexShader = "plain.vs" vs_3_0 VSMain; PixelShader = "plain.ps" ps_3_0 PSMain; } })");
    }

    Effect* Create() { return effects.CreateObj("fx/plain.zfx", nullptr, std::shared_ptr<fx::PipelineContext>()); }
};

// The last release of one thread and a request of another that finds the effect again both wait
// for the manager; whichever goes first, the effect is handed back exactly once.
TEST_F(EffectMgrThreads, AnEffectFoundAgainDuringItsLastReleaseIsReleasedOnce) {
    for (int round = 0; round < 20; ++round) {
        Effect* effect = Create();
        ASSERT_NE(effect, nullptr);
        std::unique_lock hold(effects.GetLock());
        std::thread last([effect] { effect->Release(); });
        std::thread again([this] {
            if (Effect* found = Create()) {
                found->Release();
            }
        });
        // Long enough for both threads to reach the manager's lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        hold.unlock();
        last.join();
        again.join();
        EXPECT_EQ(effects.GetEffectCount(), 0U);
    }
}

// Many threads asking for and giving back one shared effect end with no effect left.
TEST_F(EffectMgrThreads, RequestsAndReleasesOnManyThreadsLeaveNoEffect) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (int round = 0; round < 200; ++round) {
                if (Effect* effect = Create()) {
                    effect->Release();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(effects.GetEffectCount(), 0U);
}

}  // namespace
}  // namespace zubo::render
