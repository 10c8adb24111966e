#pragma once

#include <functional>
#include <memory>

namespace zubo::render {

class SceneContext;

// A target of the post-process pipeline as draw-item routing sees it: the scene context that
// collects what is drawn into it.
class IPostProcessTarget {
public:
    virtual ~IPostProcessTarget() = default;
    // Null when the target collects no draw items.
    virtual SceneContext* GetSceneContext() = 0;
    // Runs use on the scene while the target collects draw items; false, without the call, when it does
    // not. A target that another thread may take away holds its scene for the call.
    virtual bool WithSceneContext(const std::function<void(SceneContext&)>& use) {
        SceneContext* scene = GetSceneContext();
        if (scene == nullptr) {
            return false;
        }
        use(*scene);
        return true;
    }
};

// Finds post-process targets by name ("[BlendBuffer]").
class IPostProcessTargetLookup {
public:
    virtual ~IPostProcessTargetLookup() = default;
    virtual std::shared_ptr<IPostProcessTarget> FindTarget(const char* name) = 0;
};

}  // namespace zubo::render
