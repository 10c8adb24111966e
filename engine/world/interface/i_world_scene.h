#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/world/interface/i_world.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// A scene as the world steps and renders it. Main thread.
class IWorldScene : public IScene {
public:
    // The nodes that move by themselves; stepping one may take it (or another) off the list, the last
    // entry then taking its place.
    virtual size_t GetAutoMovingNodeCount() = 0;
    virtual void StepAutoMovingNode(size_t index, float deltaMs) = 0;
    // The scene's own per-frame update.
    virtual void Update() = 0;
    virtual void UpdateVegetationHitters() = 0;
    virtual void Render(int32_t a, int32_t b, int32_t c, float scale) = 0;
    virtual void SetVegetationSwitch(bool on) = 0;
    virtual bool GetVegetationSwitch() = 0;
    virtual void DumpManagerStatistics(utils::IXmlDoc& document) = 0;
    // The scene's render quality, passed on to its terrain.
    virtual void SetRenderQuality(int32_t quality) = 0;
    // The scene's script object (a borrowed PyObject), null before one was made.
    virtual void* GetScriptObject() = 0;
    virtual void SetScriptObject(void* object) = 0;

protected:
    ~IWorldScene() = default;
};

}  // namespace zubo::world
