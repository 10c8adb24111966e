#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/python/binding/game3d/recording_game.h"
#include "tests/engine/python/binding/render/recording_renderer.h"
#include "tests/engine/python/support/host_harness.h"

namespace zubo::python::testing {

// A script expression, the repr of its result and the renderer calls it makes.
struct JournalCase {
    const char* call;
    std::string result;
    std::vector<std::string> journal;
};

// The host started with the recording renderer and game published and the render module imported
// into __main__.
class RenderModuleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // One frame of the harness's event step.
    void Step() { harness.game.Step(16.0f); }
    // Runs a statement: "None", or the error it raised as Eval shows one.
    static std::string Run(const std::string& statement);
    void CheckCalls(const std::vector<JournalCase>& cases);
    size_t Events() const { return harness.game.queue.GetEventCount(); }

    HostHarness harness;
    RecordingRenderer renderer;
    RecordingGame game{harness.game.queue};
};

}  // namespace zubo::python::testing
