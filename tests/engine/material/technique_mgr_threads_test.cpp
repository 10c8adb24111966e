/*
 * Six threads hammer three technique keys of one shared manager, once with the technique cache on
 * and once with it off. Each thread first creates and releases in turn, then waits until the
 * others have done the same, and only then takes one reference per key to keep. After the joins
 * the main thread checks that the threads got the same object for a key and gives the references
 * back. The fixture leaves the manager without a host and with its cache on, since the manager
 * outlives each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/material/technique_mgr.h"
#include "engine/render/i_technique.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

constexpr std::array<const char*, 3> kFiles = {"fx/lit.zfx", "fx/prepass.zfx", "fx/alphatest.zfx"};

// Threads that request and release the same keys; ThreadSanitizer and AddressSanitizer watch them.
class TechniqueMgrThreads : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Initialize(device::DeviceParams{}));
        manager.SetHost(&host);
        manager.SetTechniqueCache(GetParam());
        manager.Init();
    }
    void TearDown() override {
        // Shutdown runs while the host is still set. The host pointer is cleared next, because the
        // host is a member that dies with this fixture.
        manager.Shutdown();
        manager.SetHost(nullptr);
        manager.SetTechniqueCache(true);
    }

    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    material_test::StandInHost host{device, material_test::TechniqueFixtures()};
    TechniqueMgr& manager = TechniqueMgr::Instance();
};

TEST_P(TechniqueMgrThreads, RequestAndReleaseTheSameKeys) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 40;
    // What each thread held at the same time as the others: one technique per key.
    std::array<std::array<ITechnique*, kFiles.size()>, kThreads> held{};
    std::atomic<int> arrived{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Counts fall to 0 and rise again on every thread: with the cache off techniques are
            // deleted and made again while others look them up.
            for (int round = 0; round < kRounds; ++round) {
                // The thread number shifts the start: in round 0 threads 0 to 5 ask for keys 0, 1,
                // 2, 0, 1, 2, so each key has two threads on it at once.
                const size_t key = static_cast<size_t>(round + t) % kFiles.size();
                if (ITechnique* technique = manager.CreateEffect(kFiles[key], "Main", nullptr, false, "")) {
                    technique->Release();
                }
            }
            ++arrived;
            while (arrived.load() < kThreads) {
                std::this_thread::yield();
            }
            for (size_t key = 0; key < kFiles.size(); ++key) {
                held[t][key] = manager.CreateEffect(kFiles[key], "Main", nullptr, false, "");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (size_t key = 0; key < kFiles.size(); ++key) {
        std::set<ITechnique*> distinct;
        for (int t = 0; t < kThreads; ++t) {
            distinct.insert(held[t][key]);
        }
        EXPECT_EQ(distinct.size(), 1U) << kFiles[key];
        EXPECT_FALSE((*distinct.begin())->IsPlaceholder());
    }
    for (auto& row : held) {
        // Each thread took its own reference, so the same pointer is released six times per key.
        for (ITechnique* technique : row) {
            technique->Release();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CacheOnAndOff, TechniqueMgrThreads, ::testing::Bool());

}  // namespace
}  // namespace zubo::render
