#pragma once

#include <string>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d::ui::widgettest {

// Debian's font file the titles and texts are laid out in.
inline const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A window with a real action manager and named frames of one 256 x 64 picture: "normal",
// "pressed" and "disabled" 40 x 20, "box" and "cross" 20 x 20, and "bar" 200 x 20 at (0, 40).
class WidgetStage {
public:
    WidgetStage() : manager(ActionManager::create()) {
        Director::getInstance()->setActionManager(manager);
        Texture2D* texture = scope.makeTexture(37, 256, 64);
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        const auto add = [&](const char* name, const Rect& rect) {
            frames->addSpriteFrame(SpriteFrame::createWithTexture(texture, rect), name);
        };
        add("normal", Rect(0, 0, 40, 20));
        add("pressed", Rect(40, 0, 40, 20));
        add("disabled", Rect(80, 0, 40, 20));
        add("box", Rect(120, 0, 20, 20));
        add("box pressed", Rect(140, 0, 20, 20));
        add("cross", Rect(160, 0, 20, 20));
        add("box disabled", Rect(180, 0, 20, 20));
        add("cross disabled", Rect(200, 0, 20, 20));
        add("bar", Rect(0, 40, 200, 20));
    }
    ~WidgetStage() {
        // Widgets a test left waiting go now, while their director lives.
        while (DeferredTextureLoader::getInstance()->getQueuedCount() > 0) {
            DeferredTextureLoader::getInstance()->processLoadTextureQueue();
        }
        manager->removeAllActions();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    WidgetStage(const WidgetStage&) = delete;
    WidgetStage& operator=(const WidgetStage&) = delete;

    // On the running root at (240, 160), its renderers fitted.
    template <typename T>
    T* shown(T* widget) {
        widget->setPosition(Vec2(240, 160));
        window.scene->root->addChild(widget);
        widget->forceAdaptRenderers();
        return widget;
    }

    zubo::testing::DrawingScope scope;
    zubo::testing::UiWindow window;
    ActionManager* manager;
};

}  // namespace mirel2d::ui::widgettest
