#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/space/i_mirror.h"
#include "engine/world/space/space_object.h"
#include "engine/world/interface/i_render_dependency.h"

namespace zubo::render {
class IMaterialGroup;
class IPlanarMirror;
}  // namespace zubo::render

namespace zubo::world {

class MirrorMgr;

// A flat reflecting surface whose normal is its node's local +Y. While it is in a scene it is one of the
// scene's render dependencies: each frame that it faces the camera and passes the scene's mirror culling,
// its planar mirror draws the reflected scene into the texture its reflect objects' materials sample as
// "TexReflection". Counted. Main thread.
class Mirror final : public SpaceObject<IMirror>, public IRenderDependency {
public:
    // Takes the planar mirror (null: the mirror never draws). A name "mirror_<n>" moves the process-wide
    // counter past n; without a name the mirror takes the counter's next one.
    Mirror(const char* name, render::IPlanarMirror* planar);
    Mirror(const Mirror&) = delete;
    Mirror& operator=(const Mirror&) = delete;

    void AddRef() { ++references; }
    // The last reference takes the mirror off its node and destroys it.
    void Release() override;
    const char* GetTypeName() const override { return "Mirror"; }
    int32_t GetType() const override { return kMirrorObject; }
    void OnEnterScene(INodeScene* scene) override;
    void OnLeaveScene(INodeScene* scene) override;

    // Below 3 only, then the (maybe new) texture goes to every reflect object.
    void SetQuality(int32_t quality) override;
    int32_t GetQuality() const override;
    // The planar mirror draws no background of a file.
    void SetBackground(const char*) override {}
    const char* GetBackground() const override { return ""; }
    void SetBackGroundProp(const std::array<float, 4>& value) override;
    std::array<float, 4> GetBackGroundProp() const override;
    void SetBackGroundMove(const std::array<float, 4>& value) override;
    std::array<float, 4> GetBackGroundMove() const override;
    // The node's identifier; nothing without a node.
    void SetUuid(const Uuid& value) override;
    Uuid GetUuid() const override;

    Vector3 GetNormal() const { return Vector3(0.0f, 1.0f, 0.0f); }
    // A material group that shows the reflection: its controller 3 samples the texture while the scene
    // reflects. One reference while listed.
    void AddReflectObject(render::IMaterialGroup* group);
    bool RemoveReflectObject(render::IMaterialGroup* group);
    size_t GetReflectObjectCount() const { return reflectObjects.size(); }
    // The scene's reflect mode turned reflection on or off.
    void SetReflection(bool on);
    bool WasUsed() const { return used; }
    void ClearUsed() { used = false; }
    render::IPlanarMirror* GetPlanarMirror() const { return planar; }

    uint16_t GetId() const override { return id; }
    bool GoesLast() const override { return false; }
    bool IsGlobal() const override { return false; }
    void SetScene(IWorldScene*) override {}
    void Render() override;

private:
    ~Mirror() override;
    MirrorMgr* Manager() const;
    void ShowReflection(render::IMaterialGroup& group);

    render::IPlanarMirror* planar;
    std::vector<render::IMaterialGroup*> reflectObjects;
    uint16_t id;
    int32_t references = 1;
    bool used = false;
};

}  // namespace zubo::world
