#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::math3d {
class Frustum;
}

namespace zubo::render {
class ISceneContext;
}

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// The open-world level-of-detail system of a large scene; it reads the header file's "OpenWorld" element.
// While it is on it also takes part in streaming: it bounds the viewers' ranges, gives the radius of the
// far convex areas around a viewer, takes the near and far area names of each viewer update and reports
// when what it shows changed. The scene's render pass draws it.
class IOpenWorldLod {
public:
    using Names = std::set<std::string>;

    virtual void Load(utils::IXmlDoc& openWorld) = 0;
    virtual bool IsOn() const { return false; }
    // The scripts' switch; off, the system neither updates nor draws and keeps what it holds.
    virtual void SetOn(bool on) {}
    virtual float ClampViewRange(float range) const { return range; }
    virtual float GetAreaRadius() const { return 0.0f; }
    // False when the near areas are not to be loaded.
    virtual bool TakeAreaSets(const Vector3& position, const Names& near, const Names& far) { return true; }
    // True once for each change since the last call.
    virtual bool TakeChange() { return false; }
    // The two sort words of every draw it submits, set before each render pass.
    virtual void SetSortWords(uint32_t first, uint32_t second) {}
    virtual void Render(render::ISceneContext& sink) {}

protected:
    ~IOpenWorldLod() = default;
};

// What the open-world system asks of its scene: the active camera, viewer 0 and the streamed cells
// around it, the visibility ids of its patches' parts and what the streaming holds. Main thread.
class IOpenWorldScene {
public:
    // The active camera's view frustum; null without one.
    virtual const math3d::Frustum* GetCameraFrustum() = 0;
    virtual Vector3 GetViewerPosition() = 0;
    // The offsets (i, j) of the loaded cells (x + i, z + j) around the cell of the position, |i| and |j| at
    // most the radius; false when the scene streams no cells.
    virtual bool CollectLoadedCells(const Vector3& position, int32_t radius,
                                    std::vector<std::pair<int32_t, int32_t>>& offsets) = 0;
    // Viewer 0's streaming radius.
    virtual void SetViewerRange(float range) = 0;
    // Whether the streaming holds the area of that name loaded.
    virtual bool IsAreaLoaded(const std::string& name) = 0;
    // The visibility id registered for a name, -1 for none.
    virtual int32_t FindVisibilityIndex(const std::string& name) = 0;
    // True for -1 and while the scene's test is off.
    virtual bool IsIndexVisible(int32_t index) = 0;
    // The name of the first area holding the position, empty for none.
    virtual std::string GetRegionName(const Vector3& position) = 0;

protected:
    ~IOpenWorldScene() = default;
};

}  // namespace zubo::world
