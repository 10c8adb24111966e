#pragma once

#include <cstdint>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

class IPrimitives;
class IRenderer;

// Where the renderer's create-primitives and destroy-primitives operations go: the registry of
// retained meshes, which lives with the primitives themselves.
class IPrimitivesManager {
public:
    // A new mesh of the primitive type and stream-0 layout flags that draws through the renderer.
    virtual IPrimitives* Create(IRenderer& renderer, uint32_t primitiveType, uint32_t layout, uint8_t flag) = 0;
    // A mesh the manager did not make is left alone.
    virtual void Destroy(IPrimitives* primitives) = 0;
    // Appends "PrimitivesMgr" with the meshes' "mem_size" in megabytes.
    virtual void ReportMemory(utils::IXmlDoc& statistics) = 0;

protected:
    ~IPrimitivesManager() = default;
};

}  // namespace zubo::render
