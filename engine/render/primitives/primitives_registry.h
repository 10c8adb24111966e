#pragma once

#include <cstddef>
#include <set>

#include "engine/render/i_primitives_manager.h"
#include "engine/render/i_render_manager.h"
#include "engine/utils/critical_section.h"

namespace zubo::render {

class Primitives;

// The process's live primitives: made and destroyed here, restored together after a device reset.
class PrimitivesRegistry final : public IPrimitivesManager {
public:
    static PrimitivesRegistry& Instance();

    IPrimitives* Create(IRenderer& renderer, uint32_t primitiveType, uint32_t layout, uint8_t flag) override;
    void Destroy(IPrimitives* primitives) override;
    void ReportMemory(utils::IXmlDoc& statistics) override;

    // Device objects survive a loss; a reset restores every mesh's missing buffers, true when all could.
    void OnDeviceLost() {}
    bool OnDeviceReset();
    size_t GetCount();
    // At shut-down, before the vertex buffers go: destroys the meshes nobody destroyed, with a warning.
    void DestroyAll();

private:
    common::CriticalSection lock;
    std::set<Primitives*> live;
};

// The registry's device hooks as the renderer calls them.
class PrimitivesRenderManager final : public IRenderManager {
public:
    void OnDeviceLost() override;
    void OnDeviceReset() override;
};

}  // namespace zubo::render
