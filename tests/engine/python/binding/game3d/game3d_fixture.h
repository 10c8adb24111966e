#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/python/binding/game3d/recording_game.h"
#include "tests/engine/python/support/host_harness.h"

namespace zubo::python::testing {

// The host started with the recording game published, game3d imported into __main__ and the
// interpreter's standard library on the search path.
class Game3dFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // Publishes what a test needs besides the game, before the host starts.
    virtual void PublishMore() {}
    void TearDown() override { harness.Shutdown(); }
    // One frame of the harness's clock and event step.
    void Step(float frameMs = 16.0f) { harness.game.Step(frameMs); }

    HostHarness harness;
    RecordingGame game{harness.game.queue};
};

}  // namespace zubo::python::testing
