#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/i_renderer.h"

namespace zubo::testing {

// A renderer that draws nothing and makes nothing: test doubles derive from it and answer only
// the calls their test looks at.
class NullRenderer : public render::IRenderer {
public:
    bool Init(void*, const render::RenderMode&) override { return true; }
    int32_t SetRenderMode(const render::RenderMode&) override { return 0; }
    void StartAfterInit() override {}
    void StartBeforeInit() override {}
    bool NeedsContextRebind() override { return false; }
    bool CheckDevice() override { return true; }
    int32_t SetFrameValue(int32_t value) override { return value; }
    bool SetStage(uint32_t) override { return true; }
    int32_t PostProcess() override { return 0; }
    void FlipFrameParity() override {}
    int32_t FinishFrame() override { return 1; }
    void EndFrame() override {}
    void Present() override {}
    void SetCaptureSeries(bool) override {}
    render::ITextObject* CreateText(const char*, uint32_t, float, float, int32_t, int32_t) override { return nullptr; }
    render::IRenderResource* CreateDefaultResource() override { return nullptr; }
    void AddDeviceResources(render::IDeviceResource* const*, size_t) override {}
    void SaveScreenshot(const char*, int32_t, int32_t, common::AsyncData** request) override { *request = nullptr; }
    uint64_t GetTextureMemoryUsed() override { return 0; }
    void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>&) override {}
    void DestroyMaterialGroup(render::IMaterialGroup*) override {}
    void DestroyMaterialGroupData(render::IMaterialGroupData*) override {}
    render::IMaterialMgr* GetMaterialMgr() override { return nullptr; }
    render::IMaterial* CreateMaterialInstance(render::IMaterial*) override { return nullptr; }
    render::IMaterial* CopyMaterial(render::IMaterial*) override { return nullptr; }
    void BeginTechniqueRebuild() override {}
    void EndTechniqueRebuild() override {}
    render::IRenderTarget* FindRenderTarget(const char*) override { return nullptr; }
    render::IShaderParam* CreateShaderParam(const char*, uint32_t, uint32_t) override { return nullptr; }
    render::IShaderParam* CreateShaderParamById(uint32_t, uint32_t, uint32_t) override { return nullptr; }
    render::ITexture* LoadTexture(const char*, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        return nullptr;
    }
    render::ITechnique* CreateTechniqueByFullName(const char*) override { return nullptr; }
    render::ITechnique* CreateSimpleTechnique(int32_t, int32_t) override { return nullptr; }
    render::ITechnique* CreateTechnique(const char*, const char*, render::ShaderMacro*, bool, const char*) override {
        return nullptr;
    }
    void SetRedirectScale(float, bool) override {}
    int32_t GetDeviceType() override { return kDeviceGL; }
    void AddRenderStep(uint32_t, uint8_t, render::ISceneContext*, render::RenderOperationList*) override {}
    void AddCustomStep(std::shared_ptr<render::ICustomStep>) override {}
    void AddRenderContext(render::RenderContext*) override {}
    void RenderSteps() override {}
    int32_t GetFrameValue() override { return 0; }
    bool DeferRelease(std::shared_ptr<void>) override { return true; }
    void ReleaseDeferred() override {}
    render::IMaterial* LoadMaterial(const char*) override { return nullptr; }
    render::IMaterial* CreateMaterialFromResource(common::AsyncData*) override { return nullptr; }
    render::IMaterial* CreateMaterialFromTechnique(render::ITechnique*) override { return nullptr; }
    render::IMaterial* CloneMaterial(render::IMaterial*) override { return nullptr; }
    render::IMaterialGroupData* LoadMaterialGroupData(const char*) override { return nullptr; }
    render::IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData*) override { return nullptr; }
    render::IMaterialGroupData* CloneMaterialGroupData(render::IMaterialGroupData*) override { return nullptr; }
    render::ITexture* LoadTextureEx(const char*, uint64_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t, int32_t, common::AsyncData**, bool) override {
        return nullptr;
    }
    render::ITexture* CreateEmptyTexture(const char*, int32_t, int32_t, uint64_t, bool, int32_t, int32_t,
                                         int32_t) override {
        return nullptr;
    }
    render::ITexture* CreateColorTexture(int32_t, int32_t, uint32_t, uint64_t, bool) override { return nullptr; }
    render::ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>&) override { return nullptr; }
    render::ITexture* CreateNoiseTexture(int32_t, float, uint64_t, int32_t, int32_t) override { return nullptr; }
    render::ITextureGroup* CreateTextureGroup(common::AsyncData*) override { return nullptr; }
    render::ITextureGroup* LoadTextureGroup(const char*, int32_t, int32_t, int32_t) override { return nullptr; }
    void SetTextureSkipLevel(const char*, uint32_t) override {}
    void SetTextureManageMode(uint32_t) override {}
    void SetTextureBaseQuality(uint32_t) override {}
    void ApplyTextureQuality() override {}
    void SetTextureSuffix(const char*) override {}
    void SetTextureAppendix(const char*) override {}
    void SetTextureBudget(uint32_t) override {}
    void SetTextureBudgetLoadsPerFrame(uint32_t) override {}
    void SetTextureBudgetTimeToLive(uint32_t) override {}
    void ReloadTexture(const char*) override {}
    void ReloadAllTextures() override {}
    bool IsTextureFormatSupported(uint64_t) override { return false; }
    bool IsAstcSupported() override { return false; }
    bool IsAstcUsed() override { return false; }
    void SetUseAstc(bool) override {}
    render::IFont* CreateFont(const char*, const char*, float, bool, int32_t, int32_t) override { return nullptr; }
    render::IFont* CreateFontFromFile(const char*, const char*, float, bool, int32_t, const char*) override {
        return nullptr;
    }
    render::IFont* FindFont(const char*) override { return nullptr; }
    void ReleaseFont(render::IFont*) override {}
    void ReleaseText(render::ITextObject*) override {}
    render::ITextureShader* CreateTextureShader() override { return nullptr; }
    void ReleaseTextureShader(render::ITextureShader*) override {}
    render::IWeather* GetWeather() override { return nullptr; }
    void SetPerfUserMark(const char*) override {}
    double GetFrameTime() override { return 0.0; }
    void GetDebugStatus(utils::XmlDocHandle&, uint32_t) override {}
    void GetDebugMemoryInfo(utils::XmlDocHandle&) override {}
    void GetResFileMemInfo(const char*, utils::IXmlDoc*) override {}
};

}  // namespace zubo::testing
