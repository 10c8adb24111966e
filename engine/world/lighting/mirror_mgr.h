#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/space/i_object_mgr.h"
#include "engine/world/lighting/mirror_visibility.h"

namespace zubo::render {
class ISceneContext;
}

namespace zubo::world {

class IMirror;
class ModelInstanceRenderer;
class IObjectScene;
class ISpaceNode;

// A scene's mirrors, its reflect mode and mirror culling, and the objects its mirrors reflect this
// frame: models with the reflect node flag in the manager's own instance baskets, the rest drawn one by
// one. One per scene. Main thread.
class MirrorMgr final : public IObjectMgr {
public:
    static constexpr int32_t kReflectNone = 0;
    static constexpr int32_t kReflectSky = 1;
    static constexpr int32_t kReflectAll = 2;
    // Node flag of the objects that appear in reflections.
    static constexpr int32_t kReflectedNodeFlag = 0x2000000;

    explicit MirrorMgr(IObjectScene& scene);

    const char* GetObjType() const override { return "Mirror"; }
    // The text is the mirror's identifier, "%08X-%08X-%08X-%08X".
    ISpaceObject* FindByName(const char* text) override;
    int32_t GetCount() const override { return static_cast<int32_t>(mirrors.size()); }
    // Warns when more than one mirror drew last frame, then clears every mirror's mark.
    void Update() override;
    bool Add(ISpaceObject* object) override;
    bool Remove(ISpaceObject* object) override;
    void Release() override { delete this; }
    void ForEach(IObjectQuery& query, const char* name) override;

    // Tells every mirror whether to reflect.
    void SetReflectMode(int32_t mode);
    int32_t GetReflectMode() const { return reflectMode; }
    void SetCullCenter(const Vector3& center) { culling.center = center; }
    const Vector3& GetCullCenter() const { return culling.center; }
    void SetCullRadius(float radius) { culling.radius = radius; }
    float GetCullRadius() const { return culling.radius; }
    const MirrorCulling& GetCulling() const { return culling; }

    // Collects what the mirrors reflect in the current mode (nothing but what the planar mirror draws by
    // itself below mode ALL), then draws it into a mirror's view.
    void GatherReflected();
    void DrawReflected(render::ISceneContext& view);
    size_t GetReflectedCount() const { return reflected.size(); }
    uint32_t GetBatchedCount() const;

private:
    ~MirrorMgr() override;
    void Gather(ISpaceNode& node);

    IObjectScene& scene;
    // Any object of the mirror kind; those of this world draw.
    std::vector<IMirror*> mirrors;
    std::unique_ptr<ModelInstanceRenderer> frontEnd;
    std::vector<ISpaceObject*> reflected;
    int32_t reflectMode = kReflectAll;
    MirrorCulling culling;
};

}  // namespace zubo::world
