#include "engine/render/renderer.h"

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

void Renderer::AddDeviceResources(IDeviceResource* const* resources, size_t count) {
    deviceResources.Append(resources, count);
}

}  // namespace zubo::render
