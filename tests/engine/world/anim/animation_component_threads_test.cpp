/*
 * Checks which thread runs each half of an animation frame when components tick through a task
 * group. In each of ten frames the main thread moves the models' time on, queues one Update per
 * component, runs the group on a pool of three and waits; only then does it call LateUpdate
 * itself. The models note the thread ids on both paths, and the checks after the loop compare them
 * with the main thread's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/utils/task.h"
#include "engine/utils/task_group.h"
#include "engine/utils/worker_thread_pool.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model/model_files.h"
#include "tests/engine/world/anim/recording_anim_model.h"

namespace zubo::world {
namespace {

using testing::ComponentRig;

// A model that notes the thread of its tick and of its late update.
class ThreadModel final : public testing::RecordingAnimModel {
public:
    void ClearStalePose() override {
        tickThread = std::this_thread::get_id();
        RecordingAnimModel::ClearStalePose();
    }
    void RunPostAnimation() override {
        lateThread = std::this_thread::get_id();
        RecordingAnimModel::RunPostAnimation();
    }

    // Needs no lock: a worker writes tickThread inside the group's tasks, and the test reads it
    // only after Wait has returned.
    std::thread::id tickThread;
    std::thread::id lateThread;
};

// Several models of one animation file tick as worker tasks of one group each frame; the main
// thread waits for the group, then runs every late update.
TEST(AnimComponentThreads, TicksOnWorkersLateUpdatesOnTheMainThread) {
    testing::AnimFixtureFiles files;
    testing::GisPtr data = testing::LoadGis("comp44.gis");
    data->SetName(data->GetName(), common::HashString(NormalizeResPath("comp44.gis").c_str()));
    FrameTimeControl clock;
    clock.SetFixedFrameTime(10.0f);
    constexpr int kModels = 6;
    // The components refer to these models. The unique_ptr keeps each model's address fixed while
    // the vector grows, and declaring models first means the components are destroyed before them.
    std::vector<std::unique_ptr<ThreadModel>> models;
    std::vector<std::unique_ptr<AnimationComponent>> components;
    for (int i = 0; i < kModels; ++i) {
        models.push_back(std::make_unique<ThreadModel>());
        models.back()->options.animationThread = true;
        components.push_back(std::make_unique<AnimationComponent>(*models.back(), &clock));
        ASSERT_EQ(ComponentRig::Attach(*components.back(), *data), 1);
        components.back()->SetRootMotionType(4);
        ASSERT_TRUE(components.back()->PlayAnimation(i % 2 == 0 ? ComponentRig::kWalk : ComponentRig::kJog, 0.0f, 0,
                                                     0.0f, 4, 1.0f, 1));
    }
    const std::thread::id main = std::this_thread::get_id();
    utils::WorkerThreadPool pool(3);
    for (int frame = 0; frame < 10; ++frame) {
        auto group = utils::TaskGroup::Create();
        for (int i = 0; i < kModels; ++i) {
            // Time moves before the group starts, so no tick runs while it changes.
            models[i]->now = models[i]->now.load() + 10.0;
            AnimationComponent* component = components[i].get();
            group->Add(utils::CreateTask([component] { component->Update(true); }));
        }
        ASSERT_TRUE(utils::TaskGroup::Run(group, 0, pool));
        group->Wait();
        for (int i = 0; i < kModels; ++i) {
            // With the tick on a worker, the late update waits for the main thread.
            EXPECT_EQ(models[i]->postAnimations, frame);
            // Raises the count that the next frame checks: frame 3 finds 3, from frames 0 to 2.
            components[i]->LateUpdate();
        }
    }
    for (int i = 0; i < kModels; ++i) {
        EXPECT_NE(models[i]->tickThread, main) << i;
        EXPECT_EQ(models[i]->lateThread, main) << i;
        // Ten frames of 10.0 make 100.0, so no tick was lost or run twice.
        EXPECT_DOUBLE_EQ(components[i]->GetAnimator().current.clock.Time(), 100.0) << i;
        EXPECT_EQ(models[i]->nodeChanges, 10) << i;
        EXPECT_GT(models[i]->position.x, 0.8f) << i;
    }
}

}  // namespace
}  // namespace zubo::world
