#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/game/async_event.h"
#include "engine/python/align16.h"
#include "engine/python/async_data_load.h"
#include "engine/utils/log_front.h"
#include "tests/engine/python/support/capture_log.h"
#include "tests/engine/python/support/test_game_link.h"

namespace zubo::python::testing {
namespace {

class CountingData final : public common::AsyncData {
public:
    explicit CountingData(int32_t code) : AsyncData("meshes/rock.mesh"), code(code) {}
    int32_t GetProgress() override { return 1; }
    void Start() override {}
    int32_t Load() override {
        ++loads;
        return code;
    }
    void Release() override {}

    int32_t code;
    int loads = 0;
};

class AsyncDataLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::SetEngineLog(&log);
        SetGameLink(&game);
    }
    void TearDown() override {
        game.queue.RemoveAllEvents();
        SetGameLink(nullptr);
        common::SetEngineLog(nullptr);
    }

    CaptureLog log;
    TestGameLink game;
};

TEST_F(AsyncDataLoadTest, CancelDropsTheQueuedEventsThenTheLoadersRequests) {
    CountingData data(0);
    int calls = 0;
    auto callback = [&calls] { ++calls; };
    game.queue.PostEvent(new common::AsyncEvent<decltype(callback)>(&data, callback, false));
    EXPECT_EQ(game.queue.GetEventCount(), 1u);
    common::Cancel(data);
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
    ASSERT_EQ(game.removedFor.size(), 1u);
    EXPECT_EQ(game.removedFor[0], &data);
    ASSERT_EQ(game.cancelledTasks.size(), 1u);
    EXPECT_EQ(game.cancelledTasks[0], &data);
    EXPECT_EQ(calls, 0);
}

struct Vector4 : public Align16 {
    float values[4];
};

TEST(Align16Test, WithTheAlignedHeapEveryObjectIsOn16Bytes) {
    SetAlignedHeap(true);
    std::vector<std::unique_ptr<Vector4>> objects;
    for (int i = 0; i < 64; ++i) {
        objects.emplace_back(new Vector4());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(objects.back().get()) % 16, 0u);
    }
    auto* many = new Vector4[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(many) % 16, 0u);
    // Objects made under one setting are released safely under the other.
    SetAlignedHeap(false);
    delete[] many;
    objects.clear();
    std::unique_ptr<Vector4> plain(new Vector4());
    SetAlignedHeap(true);
    plain.reset();
    SetAlignedHeap(false);
    EXPECT_FALSE(IsAlignedHeap());
}

}  // namespace
}  // namespace zubo::python::testing
