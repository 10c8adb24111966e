/*
 * Gives the builder tests a director whose actions move only when a test steps its scheduler, so
 * time is exact and repeatable. The constructor installs a fresh action manager, step and run
 * advance it, and the destructor removes the actions before it clears the autorelease pool.
 * Documents come either from the fixture folder or from bytes in memory.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace zubo::testing {

// The director with a real action manager stepped by its scheduler, a recording device for the
// textures documents name, and the fixtures' folder.
class BuilderTest : public ::testing::Test {
protected:
    BuilderTest() {
        // Members are initialised before the constructor's body, so the drawing scope is already
        // in place when the director is first asked for here.
        actions = mirel2d::ActionManager::create();
        mirel2d::Director::getInstance()->setActionManager(actions);
    }
    ~BuilderTest() override {
        actions->removeAllActions();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    static std::string fixture(const std::string& name) { return std::string(ZUBO_CCBI_FIXTURE_DIR) + name; }
    static std::shared_ptr<mirel2d::Data> bytesOf(const std::string& name) {
        return std::make_shared<mirel2d::Data>(mirel2d::FileUtils::getInstance()->readFileData(fixture(name)));
    }
    static std::shared_ptr<mirel2d::Data> dataOf(const std::vector<uint8_t>& bytes) {
        // Copies the bytes, so a temporary vector may be passed.
        auto data = std::make_shared<mirel2d::Data>();
        data->copy(bytes.data(), bytes.size());
        return data;
    }
    void step(float dt) { mirel2d::Director::getInstance()->getScheduler()->update(dt); }
    void run(float seconds, float dt = 1.0f / 60.0f) {
        // The small slack absorbs the rounding error in t. Thirty steps of 1/60 may add up to just
        // under 0.5, and without the slack a run of half a second could take a 31st step.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            step(dt);
        }
    }

    DrawingScope scope;
    mirel2d::ActionManager* actions = nullptr;
    CapturedMirelLog log{false};
};

// A reader that goes with the test.
struct ReaderHolder {
    // Takes over the caller's reference without adding one; the destructor gives it back even when
    // an assertion leaves the test early.
    explicit ReaderHolder(mirelbuilder::CCBReader* made) : reader(made) {}
    ~ReaderHolder() { reader->release(); }
    mirelbuilder::CCBReader* operator->() const { return reader; }
    mirelbuilder::CCBReader* reader;
};

}  // namespace zubo::testing
