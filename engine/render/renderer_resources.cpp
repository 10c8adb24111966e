#include "engine/render/renderer.h"

#include "engine/render/i_technique.h"

namespace zubo::render {
namespace {

// The game keeps it from start-up to shut-down; nothing of the renderer hangs on it.
class DefaultRenderResource final : public IRenderResource {
public:
    void Release() override { delete this; }

private:
    ~DefaultRenderResource() = default;
};

}  // namespace

IRenderResource* Renderer::CreateDefaultResource() { return new DefaultRenderResource(); }

IMaterial* Renderer::GetBuiltinMaterial(int32_t kind, int32_t variant) {
    ITechnique* technique = CreateSimpleTechnique(kind, variant);
    if (technique == nullptr) {
        return nullptr;
    }
    IMaterial* material = CreateMaterialFromTechnique(technique);
    technique->Release();
    return material;
}

void Renderer::AddDeviceResources(IDeviceResource* const* resources, size_t count) {
    deviceResources.Append(resources, count);
}

}  // namespace zubo::render
