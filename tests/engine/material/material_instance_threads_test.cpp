/*
 * Checks how a material or instance whose macros changed gets its technique rebuilt, and on which
 * thread each step happens. A recording host stands in for the loader: `RebuildTechniquesAsync`
 * leaves an event with it, and the technique is applied only when the test calls `host.Pump()`.
 * The fixture loads one small document into a counted material, and the tests compare its
 * technique with the one the renderer holds for the expected macro values. The last test uses a
 * real second thread, so state is read and loaded concurrently.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/material/material.h"
#include "engine/material/material_instance.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/mat_i_callback.h"
#include "tests/engine/material/instance_test_support.h"
#include "tests/support/recording_log.h"

// Asynchronous technique rebuilds and loads on other threads; these run under ThreadSanitizer too.
namespace zubo::render {
namespace {

using material_test::InstanceRenderer;
using material_test::InstanceTechnique;
using material_test::RecordingMaterialHost;

constexpr const char* kRebuiltTechnique = "shaders/model.fx::TShade";

// Counts its runs in an int owned by the test, so that int must outlive any pending rebuild. The
// tests pass it as a bare `new` and never delete it themselves.
class RebuildDoneCallback final : public MatICallBack {
public:
    explicit RebuildDoneCallback(int& runs) : runs(runs) {}
    void OnRebuildDone() override { ++runs; }
    int& runs;
};

// Builds the whole document in memory with `mode` as its only variable part, so two calls with
// different modes differ in nothing but the transparent mode. The result is false when either the
// parse or the material's own read fails.
bool ReadDocument(Material& material, int mode) {
    const std::string text = std::string(
                                 "<Material Version=\"0,0,1,3\" Name=\"Stone\"><Technique Type=\"Effect\" "
                                 "TechName=\"") +
                             kRebuiltTechnique +
                             "\"/><RenderStates AlphaRef=\"40\" AlphaVal=\"100\" CullBack=\"False\"><TransparentMode "
                             "TransparentMode=\"" +
                             std::to_string(mode) + "\"/></RenderStates></Material>";
    XmlSerializer reader;
    return reader.Open(text.data(), static_cast<uint32_t>(text.size())) && material.Read(reader);
}

class MaterialInstanceThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::SetEngineLog(&log);
        // A new material starts with a count of 0, so this `AddRef` brings it to 1, the baseline
        // for the reference counts expected below.
        material = new Material(renderer, &host);
        material->AddRef();
        ASSERT_TRUE(ReadDocument(*material, 1));
    }
    // Events still queued are run first, while the material they apply to is alive. The log is
    // detached last because it is a fixture member that dies right after, and the release before
    // it may still write to it.
    void TearDown() override {
        host.Pump();
        material->Release();
        common::SetEngineLog(nullptr);
    }

    InstanceTechnique* Made(const std::map<std::string, std::string>& values) {
        return renderer.Find(kRebuiltTechnique, values);
    }

    testing::RecordingLog log;
    InstanceRenderer renderer;
    // Takes the renderer by reference, so it has to stay declared after it.
    RecordingMaterialHost host{renderer};
    Material* material = nullptr;
    int runs = 0;
};

TEST_F(MaterialInstanceThreadsTest, UpToDateTechniqueRunsTheCallbackBeforeReturning) {
    // No macro changed since the document was read, so there is nothing to make: the callback runs
    // inside this call, and neither an event nor a task kind is recorded.
    material->RebuildTechniquesAsync(new RebuildDoneCallback(runs));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(host.kinds.empty());
}

TEST_F(MaterialInstanceThreadsTest, WorkerMakesTheTechniqueAndThePostedEventAppliesIt) {
    ASSERT_TRUE(material->SetMacro("FOG", "FALSE"));
    material->RebuildTechniquesAsync(new RebuildDoneCallback(runs));
    // Nothing is applied yet: the work sits in one queued event, and the callback waits for that
    // event to run.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(host.kinds, (std::vector<int32_t>{2}));
    ASSERT_EQ(host.events.size(), 1u);
    // The rebuild holds the material until its event ran.
    EXPECT_EQ(material->GetReferenceCount(), 2);
    EXPECT_EQ(host.Pump(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(material->GetTechnique(), Made({{"FOG", "FALSE"}}));
    EXPECT_EQ(material->GetReferenceCount(), 1);
}

TEST_F(MaterialInstanceThreadsTest, MacrosChangedMeanwhileRestartTheRebuild) {
    ASSERT_TRUE(material->SetMacro("FOG", "FALSE"));
    material->RebuildTechniquesAsync(new RebuildDoneCallback(runs));
    ASSERT_TRUE(material->SetMacro("DYNAMIC_GI_ENABLE", "TRUE"));
    // The first event carries a technique made for FOG alone, which no longer fits once the second
    // macro is set, so it starts another rebuild. That one's event applies the final technique:
    // two events, yet a single callback.
    EXPECT_EQ(host.Pump(), 2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(material->GetTechnique(), Made({{"FOG", "FALSE"}, {"DYNAMIC_GI_ENABLE", "TRUE"}}));
    // The instance is printed as the pointer it is.
    char expected[128];
    std::snprintf(expected, sizeof(expected),
                  "macro is not compatible when DoApplyParamAfterCreateEffect, try recreate effect, %p",
                  static_cast<void*>(&material->GetDefaultInstance()));
    EXPECT_TRUE(log.Contains(expected));
    EXPECT_EQ(material->GetReferenceCount(), 1);
}

TEST_F(MaterialInstanceThreadsTest, OnALoaderWorkerTheRebuildIsDoneAtOnce) {
    // With the host answering that the caller is a loader worker, the technique is already in
    // place when the call returns, and no event is queued.
    host.onWorker = true;
    ASSERT_TRUE(material->SetMacro("FOG", "FALSE"));
    material->RebuildTechniquesAsync();
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(material->GetTechnique(), Made({{"FOG", "FALSE"}}));
}

TEST_F(MaterialInstanceThreadsTest, ARebuildKeepsAReleasedInstanceUntilItsEventRan) {
    auto* instance = new MaterialInstance(renderer, &host);
    instance->AddRef();
    instance->InitFrom(material);
    instance->GetParamTable()->Clear();
    ASSERT_TRUE(instance->SetMacro("FOG", "FALSE"));
    instance->RebuildTechniquesAsync(new RebuildDoneCallback(runs));
    // This drops the only reference the test held. The instance lives on through the hold of its
    // pending rebuild, and it is destroyed during the pump, once that hold goes too.
    instance->Release();
    EXPECT_EQ(host.destroyedInstances, 0);
    EXPECT_EQ(host.Pump(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(host.destroyedInstances, 1);
}

TEST_F(MaterialInstanceThreadsTest, WithoutATaskTheRebuildIsMadeHereAndTakesNoHold) {
    // Nobody counts this material: a hold dropped on the spot would destroy it.
    Material loose(renderer);
    ASSERT_TRUE(ReadDocument(loose, 1));
    ASSERT_TRUE(loose.SetMacro("FOG", "FALSE"));
    loose.RebuildTechniquesAsync(new RebuildDoneCallback(runs));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(loose.GetTechnique(), Made({{"FOG", "FALSE"}}));
    // The count stays at 0 throughout. Going from 0 to 1 and back would trigger destruction of an
    // object that lives on the stack.
    EXPECT_EQ(loose.GetReferenceCount(), 0);
}

// A loader worker reads documents into one material and rebuilds another's technique while the main
// thread reads the first one's states and runs the posted rebuilds.
TEST_F(MaterialInstanceThreadsTest, StatesAreReadWhileWorkersLoad) {
    Material* loading = new Material(renderer, &host);
    loading->AddRef();
    host.rebuildAsync = true;
    std::atomic<bool> done{false};
    std::atomic<bool> known{false};
    std::thread worker([&] {
        // The worker waits until the host knows its thread id. The acquire load pairs with the
        // release store below, so the write to `host.worker` is visible before the first document
        // is read.
        while (!known.load(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
        for (int round = 0; round < 40; ++round) {
            // Rounds run from 0 to 39: even ones load mode 3, odd ones mode 2. The last is round
            // 39, which is why mode 2 is expected after the join.
            EXPECT_TRUE(ReadDocument(*loading, round % 2 == 0 ? 3 : 2));
        }
        done = true;
    });
    host.worker = worker.get_id();
    known.store(true, std::memory_order_release);
    uint32_t seen = 0;
    int round = 0;
    while (!done) {
        bool cull = true;
        loading->GetCullBack(&cull);
        // The sum has no meaning of its own; it makes use of each value read, and the check after
        // the loop needs it to be above zero.
        seen += loading->GetTransparentMode() + loading->GetAlpha() + loading->GetAlphaRef() + cull;
        seen += loading->IsOpaque() + loading->IsBlendBufferSupported() +
                loading->GetDefaultInstance().IsInstancingSupported();
        // Alternates between modes 3 and 1 so that the alpha test macro flips each time and a
        // rebuild is needed while the worker is loading.
        material->SetTransparentMode(round++ % 2 == 0 ? 3 : 1);
        host.Pump();
    }
    worker.join();
    // Runs what was posted after the loop's last pump; otherwise the technique could lag behind
    // the macros compared below.
    host.Pump();
    EXPECT_GT(seen, 0u);
    EXPECT_EQ(loading->GetTransparentMode(), 2);
    // The number of loop passes depends on timing, so the final mode may be 3 or 1. The expected
    // macro value is therefore derived from the mode: TRUE for 3, FALSE for 1.
    EXPECT_STREQ(material->GetMacro("ALPHA_TEST_ENABLE"), material->GetTransparentMode() == 3 ? "TRUE" : "FALSE");
    EXPECT_EQ(material->GetTechnique(),
              Made({{"ALPHA_TEST_ENABLE", material->GetTransparentMode() == 3 ? "TRUE" : "FALSE"}}));
    loading->Release();
}

}  // namespace
}  // namespace zubo::render
