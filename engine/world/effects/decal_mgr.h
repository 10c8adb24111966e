#pragma once

#include <cstdint>
#include <vector>

#include "engine/utils/ref_ptr.h"
#include "engine/world/space/simple_mgr.h"

namespace zubo::device {
class DeviceVertexBuffer;
}

namespace zubo::render {
class VertexBuffer;
}

namespace zubo::world {

class IDecalObject;
class IVisibleObject;

// A scene's decals ("Decal", kind 0x100 only). Each frame the vertex decals in view are gathered into
// one shared buffer of 30000 vertices with one upload, and each draws its range through its renderer
// decal; pixel decals draw themselves.
class DecalObjMgr final : public SimpleMgr {
public:
    static constexpr uint32_t kVertexCapacity = 30000;
    static constexpr uint32_t kVertexBytes = 24;

    DecalObjMgr();

    // "DecalObjMgr" with "num".
    void DumpStatistics(utils::IXmlDoc& parent) override;
    // Only a change shows or hides every decal.
    void SetVisible(bool on);
    bool IsVisible() const { return visible; }
    // The frame's vertex decals among the visible objects, into the buffer.
    void BuildGeometry(const std::vector<ISpaceObject*>& visibleObjects);
    // False while pixel decals are on or without a device: no batched geometry.
    bool EnsureGeometry();
    bool HasGeometry() const { return binding != nullptr; }
    // The shared vertex buffer; null until the first frame that needs it.
    device::DeviceVertexBuffer* GetVertexBuffer() const { return buffer.Get(); }

private:
    ~DecalObjMgr() override;

    render::VertexBuffer* binding = nullptr;
    RefPtr<device::DeviceVertexBuffer> buffer;
    bool visible = true;
    std::vector<IDecalObject*> collected;
};

}  // namespace zubo::world
