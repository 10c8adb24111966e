#pragma once

#include "engine/world/space/i_open_world_lod.h"

namespace zubo::world {

class Scene;

// The scene as its open-world system asks it: the streamed cells and viewer 0 are the load manager's, the
// visibility ids the occlusion id map's and the visibility test the frame's view. Owned by the scene.
class SceneOpenWorld final : public IOpenWorldScene {
public:
    explicit SceneOpenWorld(Scene& scene) : scene(scene) {}

    const math3d::Frustum* GetCameraFrustum() override;
    Vector3 GetViewerPosition() override;
    bool CollectLoadedCells(const Vector3& position, int32_t radius,
                            std::vector<std::pair<int32_t, int32_t>>& offsets) override;
    void SetViewerRange(float range) override;
    bool IsAreaLoaded(const std::string& name) override;
    int32_t FindVisibilityIndex(const std::string& name) override;
    bool IsIndexVisible(int32_t index) override;
    std::string GetRegionName(const Vector3& position) override;

private:
    Scene& scene;
};

}  // namespace zubo::world
