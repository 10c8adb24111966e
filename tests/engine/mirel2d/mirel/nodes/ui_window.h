#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/engine/mirel2d/mirel/nodes/event_scene.h"

namespace zubo::testing {

// A fresh director with a 480 x 320 view (design size equal to the frame) and a running root;
// touches go in through the view's entries in window coordinates (y down) and answer whether the
// UI took them.
class UiWindow {
public:
    static constexpr float kWidth = 480.0f;
    static constexpr float kHeight = 320.0f;

    UiWindow() {
        view = mirel2d::GLViewImpl::createWithRect("MirelUI", mirel2d::Rect(0, 0, kWidth, kHeight), 1.0f);
        view->setFrameSize(kWidth, kHeight);
        stage.director->setOpenGLView(view);
        view->setDesignResolutionSize(kWidth, kHeight, mirel2d::ResolutionPolicy::EXACT_FIT);
        scene = new EventScene();
    }
    ~UiWindow() { delete scene; }
    UiWindow(const UiWindow&) = delete;
    UiWindow& operator=(const UiWindow&) = delete;

    // Positions in the UI's space (y up).
    bool began(int32_t id, float x, float y) { return touch(&mirel2d::GLViewImpl::touchesBegan, id, x, y); }
    bool moved(int32_t id, float x, float y) { return touch(&mirel2d::GLViewImpl::touchesMoved, id, x, y); }
    bool ended(int32_t id, float x, float y) { return touch(&mirel2d::GLViewImpl::touchesEnded, id, x, y); }
    bool cancelled(int32_t id, float x, float y) { return touch(&mirel2d::GLViewImpl::touchesCancel, id, x, y); }

    DirectorStage stage;
    mirel2d::GLViewImpl* view;
    EventScene* scene;

private:
    template <typename Entry>
    bool touch(Entry entry, int32_t id, float x, float y) {
        const mirel2d::TouchId ids[1] = {static_cast<mirel2d::TouchId>(id)};
        const float xs[1] = {x};
        const float ys[1] = {kHeight - y};
        const double pressures[1] = {0.0};
        const double maxima[1] = {0.0};
        return (view->*entry)(1, ids, xs, ys, pressures, maxima);
    }
};

}  // namespace zubo::testing
