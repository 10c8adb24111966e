#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/i_scene_context.h"
#include "engine/render/light_usage.h"

namespace zubo::testing {

// A scene context that holds nothing and draws nothing: step doubles derive from it and answer only
// the calls their test looks at. It lives where its test puts it, so Release leaves it alone.
class NullSceneContext : public render::ISceneContext {
public:
    void Release() override {}
    bool IsEmpty() override { return true; }
    void AddRenderContext(render::RenderContext*) override {}
    void AddRenderContextEx(render::RenderContext*, uint32_t, bool) override {}
    bool ContainsRenderContext(const render::RenderContext*) const override { return false; }
    void SetOwnerTechnique(render::IExtTechnique*) override {}
    void ClearOwnerTechnique() override {}
    void SetViewId(uint32_t) override {}
    void SetViewMatrix(const float*) override {}
    void SetNotifyOwner(render::IParamTable*) override {}
    void AddForegroundBypass(render::RenderContext*) override {}
    void AddExtContext(render::RenderContext*, render::IMaterial*, const std::vector<uint32_t>*, uint32_t) override {}
    int GetExtContextCount(uint32_t) const override { return 0; }
    void Clear() override {}
    void SetView(render::IRenderView*) override {}
    render::ILightUsage& GetLights() override { return lights; }
    render::ILightUsage& GetShadowLights() override { return shadowLights; }
    void MakeCurrent() override {}
    void PrepareQueues() override {}
    bool QueueHasItems(uint32_t) override { return false; }
    void DrawQueue(uint32_t) override {}
    const math3d::Color32* GetBackgroundColor() override { return nullptr; }
    void SetCamera(render::ICameraBase*) override {}
    render::ICameraBase* GetCamera() override { return nullptr; }

private:
    render::LightUsage lights{0};
    render::LightUsage shadowLights{0};
};

}  // namespace zubo::testing
