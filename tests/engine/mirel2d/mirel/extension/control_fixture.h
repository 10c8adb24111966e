#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/extension/control.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace zubo::testing {

// A target that writes down every control event it is sent, with its sender.
struct HeardEvents : mirel2d::Ref {
    void heard(mirel2d::Ref* sender, uint32_t event) {
        senders.push_back(sender);
        events.push_back(event);
    }
    static mirel2d::extension::ControlHandler handler() {
        return mirel2d::extension::toControlHandler(&HeardEvents::heard);
    }
    // Listens to every event of the control.
    void listen(mirel2d::extension::Control* control) {
        control->addTargetWithActionForControlEvents(this, handler(), 0x1FF);
    }
    std::vector<mirel2d::Ref*> senders;
    std::vector<uint32_t> events;
};

// A 480 x 320 window with a running root, a recording device, and actions and schedules that step
// with the director's frames as in the program.
class ControlTest : public ::testing::Test {
protected:
    // The flat projection maps window points onto the scene exactly, as touches on whole points need.
    ControlTest() { window.stage.director->setProjection(mirel2d::Director::Projection::_2D); }
    ~ControlTest() override { actions->removeAllActions(); }

    // A sprite of the given size on the shared texture.
    mirel2d::Sprite* sprite(float width, float height) {
        return mirel2d::Sprite::createWithTexture(texture, mirel2d::Rect(0, 0, width, height));
    }
    void run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) {
            step(kDt);
        }
    }
    void step(float dt) { window.stage.director->getScheduler()->update(dt); }

    static constexpr float kDt = 1.0f / 60.0f;
    DrawingScope scope;
    UiWindow window;
    mirel2d::ActionManager* actions = [] {
        mirel2d::ActionManager* manager = mirel2d::ActionManager::create();
        mirel2d::Director::getInstance()->setActionManager(manager);
        return manager;
    }();
    mirel2d::Texture2D* texture = scope.makeTexture(37, 256, 256);
    HeardEvents heard;
};

}  // namespace zubo::testing
