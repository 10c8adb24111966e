#pragma once

#include <cstdint>
#include <vector>

namespace zubo::render {
class ICameraBase;
}

namespace zubo::world {

class ISpaceObject;
class IViewScene;

// What one scene rendering pass sees: its id and words, its scene and camera, and the objects it keeps
// to draw. Main thread.
class IRenderViewBase {
public:
    IRenderViewBase(uint16_t id, uint16_t second, uint16_t third) : viewId(id), secondWord(second), thirdWord(third) {
        visibleObjects.reserve(400);
    }
    virtual ~IRenderViewBase() = default;
    IRenderViewBase(const IRenderViewBase&) = delete;
    IRenderViewBase& operator=(const IRenderViewBase&) = delete;

    virtual void Update() = 0;
    virtual void SetScene(IViewScene* value) { scene = value; }
    virtual bool GetFlag() const { return false; }
    virtual const std::vector<ISpaceObject*>& GetRenderList() const { return visibleObjects; }

    uint16_t GetViewId() const { return viewId; }
    uint16_t GetSecondWord() const { return secondWord; }
    uint16_t GetThirdWord() const { return thirdWord; }
    IViewScene* GetScene() const { return scene; }
    // Set by the scene before each pass.
    void SetCamera(render::ICameraBase* value) { camera = value; }
    render::ICameraBase* GetCamera() const { return camera; }
    const std::vector<ISpaceObject*>& GetVisibleObjects() const { return visibleObjects; }

protected:
    uint16_t viewId;
    uint16_t secondWord;
    uint16_t thirdWord;
    IViewScene* scene = nullptr;
    render::ICameraBase* camera = nullptr;
    std::vector<ISpaceObject*> visibleObjects;
};

}  // namespace zubo::world
