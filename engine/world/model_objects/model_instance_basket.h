#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/space/ambient_block.h"

namespace zubo::render {
class IInstanceInfo;
class ISceneContext;
}  // namespace zubo::render

namespace zubo::world {

class IInstancingModel;
class IModelInstanceRenderer;

// A group of like models under one key of an instancing front end, drawn as one instanced draw of its
// first member: one instance record per member, written into stream 4 of an instance-data holder that
// serves that draw only. The base of the basket kinds; its own kind is 2. A basket lies in its front
// end's map while it has members and in its free pool once empty. Main thread.
class ModelInstanceBasket {
public:
    // Record sizes by instance type: matrix only, lightmap and matrix, fake lightmap and matrix.
    static constexpr uint32_t kMatrixRecordSize = 48;
    static constexpr uint32_t kLightmapRecordSize = 64;
    static constexpr uint32_t kFakeLightmapRecordSize = 80;
    static constexpr uint32_t kInstanceStream = 4;
    // Instance types the baskets choose.
    static constexpr uint32_t kTypePrs = 1;
    static constexpr uint32_t kTypePrsLightmap = 2;
    static constexpr uint32_t kTypePrsShader = 7;
    static constexpr uint32_t kTypePrsLightmapShader = 8;
    static constexpr uint32_t kTypeFakeLightmap = 9;
    static constexpr uint32_t kTypeFakeLightmapShader = 10;
    static constexpr int32_t kFakeLightmapMode = 3;
    // The pass byte of Render.
    static constexpr uint8_t kOrdinaryPass = 0;
    static constexpr uint8_t kShadowPass = 1;

    explicit ModelInstanceBasket(size_t reservedMembers = 1024);
    virtual ~ModelInstanceBasket();
    ModelInstanceBasket(const ModelInstanceBasket&) = delete;
    ModelInstanceBasket& operator=(const ModelInstanceBasket&) = delete;

    // Every member out (its record entries for the owner cleared), merged contexts given back.
    virtual void Reset();
    // False for null.
    virtual bool AddModel(IInstancingModel* model);
    // Every occurrence leaves.
    virtual void RemoveModel(IInstancingModel* model);
    // The bounds again from the members' world boxes.
    virtual void Prepare();
    virtual void SetSortKeys(uint32_t first, uint32_t second);
    void SetLightParams(const AmbientBlock& block) { ambient = block; }
    virtual void Render(render::ISceneContext& queue, uint8_t pass);
    // Sub-mesh kinds record a sub-mesh of a member.
    virtual bool AddSubMesh(IInstancingModel* model, uint32_t subMesh);

    // The members' records in member order; false (logged, "switch to normal draw") when the holder
    // refuses them or the type has no record layout.
    bool FillInstanceData(render::IInstanceInfo& holder);
    // The record size of the type; 0 for types without one.
    static uint32_t RecordSize(uint32_t type);
    // The type an instancing model takes under the switches: 9/2/1 with hardware instancing, 10/8/7 with
    // shader instancing, else 0.
    static uint32_t InstanceTypeFor(IInstancingModel& model);

    const std::vector<IInstancingModel*>& GetMembers() const { return members; }
    uint32_t GetInstanceType() const { return instanceType; }
    const math3d::BoundingBox& GetBounds() const { return bounds; }
    bool IsEnabled() const { return enabled; }
    const AmbientBlock& GetAmbient() const { return ambient; }
    void SetOwner(IModelInstanceRenderer* value) { owner = value; }
    IModelInstanceRenderer* GetOwner() const { return owner; }

protected:
    // The ordinary pre-draw update, or the shadow pass's.
    static void RefreshForPass(IInstancingModel& model, uint8_t pass);
    // With shader instancing, a first member's batch grows to the holder's records past two batches.
    void ApplyBatchRule(render::IInstanceInfo& holder);
    void ForgetMembers();

    std::vector<IInstancingModel*> members;
    uint32_t instanceType = 0;
    math3d::BoundingBox bounds;
    bool enabled = true;
    AmbientBlock ambient{};
    IModelInstanceRenderer* owner = nullptr;

private:
    size_t reservedMembers;
};

}  // namespace zubo::world
