#pragma once

#include <array>

#include "engine/render/alpha_test_pre_depth.h"
#include "engine/render/i_material_services.h"
#include "engine/render/i_renderer.h"
#include "engine/render/script_render_records.h"

namespace zubo::render {

// The renderer services whose managers (screenshots, textures, materials, techniques, memory
// reports, numbered targets for scripts, the post-process pipeline, extra techniques) come with
// their own subsystems: until then each answers as the renderer does without
// that manager, making nothing and counting nothing.
class PendingRendererServices : public IRenderer {
public:
    // The frame callbacks are only kept: the render module is their one reader.
    ScriptCallable* GetLogicCallback() override { return frameCallbacks[kLogic]; }
    void SetLogicCallback(ScriptCallable* callable) override { frameCallbacks[kLogic] = callable; }
    ScriptCallable* GetPostLogicCallback() override { return frameCallbacks[kPostLogic]; }
    void SetPostLogicCallback(ScriptCallable* callable) override { frameCallbacks[kPostLogic] = callable; }
    ScriptCallable* GetEndOfFrameCallback() override { return frameCallbacks[kEndOfFrame]; }
    void SetEndOfFrameCallback(ScriptCallable* callable) override { frameCallbacks[kEndOfFrame] = callable; }
    ScriptCallable* GetRenderCallback() override { return frameCallbacks[kRender]; }
    void SetRenderCallback(ScriptCallable* callable) override { frameCallbacks[kRender] = callable; }
    ScriptCallable* GetPostWorldRenderCallback() override { return frameCallbacks[kPostWorldRender]; }
    void SetPostWorldRenderCallback(ScriptCallable* callable) override { frameCallbacks[kPostWorldRender] = callable; }
    void EnableAlphaTestPreDepth(bool enable) override { AlphaTestPreDepthEnabled.store(enable); }

    void StartAfterInit() override {}
    void StartBeforeInit() override {}
    void SetCaptureSeries(bool) override {}
    IRenderResource* CreateDefaultResource() override { return nullptr; }
    void AddDeviceResources(IDeviceResource* const*, size_t) override {}
    void SaveScreenshot(const char*, int32_t, int32_t, common::AsyncData** request) override { *request = nullptr; }
    void DestroyMaterialGroup(IMaterialGroup*) override {}
    // The material operations go to the material managers once their services are installed.
    void SetMaterialServices(IMaterialServices* services) { materialServices = services; }
    void DestroyMaterialGroupData(IMaterialGroupData* data) override {
        if (materialServices != nullptr) {
            materialServices->DestroyMaterialGroupData(data);
        }
    }
    IMaterialMgr* GetMaterialMgr() override { return Materials(&IMaterialServices::GetMaterialMgr); }
    IMaterial* CreateMaterialInstance(IMaterial* material) override {
        return Materials(&IMaterialServices::CreateMaterialInstance, material);
    }
    IMaterial* CopyMaterial(IMaterial* material) override {
        return Materials(&IMaterialServices::CopyMaterial, material);
    }
    void BeginTechniqueRebuild() override {}
    void EndTechniqueRebuild() override {}
    IShaderParam* CreateShaderParam(const char*, uint32_t, uint32_t) override { return nullptr; }
    IShaderParam* CreateShaderParamById(uint32_t, uint32_t, uint32_t) override { return nullptr; }
    ITexture* LoadTexture(const char*, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        return nullptr;
    }
    ITexture* LoadTextureEx(const char*, uint64_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t, common::AsyncData**, bool) override {
        return nullptr;
    }
    ITexture* CreateEmptyTexture(const char*, int32_t, int32_t, uint64_t, bool, int32_t, int32_t, int32_t) override {
        return nullptr;
    }
    ITexture* CreateColorTexture(int32_t, int32_t, uint32_t, uint64_t, bool) override { return nullptr; }
    ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>&) override { return nullptr; }
    ITexture* CreateNoiseTexture(int32_t, float, uint64_t, int32_t, int32_t) override { return nullptr; }
    ITextureGroup* CreateTextureGroup(common::AsyncData*) override { return nullptr; }
    ITextureGroup* LoadTextureGroup(const char*, int32_t, int32_t, int32_t) override { return nullptr; }
    bool GetAtlasSubTexture(const char*, ITexture**, float*) override { return false; }
    void SetTextureSkipLevel(const char*, uint32_t) override {}
    void SetTextureManageMode(uint32_t) override {}
    void SetTextureBaseQuality(uint32_t) override {}
    void ApplyTextureQuality() override {}
    void SetTextureBudget(uint32_t) override {}
    void SetTextureBudgetLoadsPerFrame(uint32_t) override {}
    void SetTextureBudgetTimeToLive(uint32_t) override {}
    void ReloadAllTextures() override {}
    bool IsAstcSupported() override { return false; }
    ITextureShader* CreateTextureShader() override { return nullptr; }
    void ReleaseTextureShader(ITextureShader*) override {}
    IWeather* GetWeather() override { return nullptr; }
    void SetPerfUserMark(const char*) override {}
    double GetFrameTime() override { return 0.0; }
    void GetDebugStatus(utils::XmlDocHandle&, uint32_t) override {}
    ITechnique* CreateTechniqueByFullName(const char*) override { return nullptr; }
    ITechnique* CreateSimpleTechnique(int32_t, int32_t) override { return nullptr; }
    ITechnique* CreateTechnique(const char*, const char*, ShaderMacro*, bool, const char*) override { return nullptr; }
    IMaterial* LoadMaterial(const char* path) override { return Materials(&IMaterialServices::LoadMaterial, path); }
    IMaterial* CreateMaterialFromResource(common::AsyncData* resource) override {
        return Materials(&IMaterialServices::CreateMaterialFromResource, resource);
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return Materials(&IMaterialServices::CreateMaterialFromTechnique, technique);
    }
    IMaterial* CloneMaterial(IMaterial* material) override {
        return Materials(&IMaterialServices::CloneMaterial, material);
    }
    IMaterialGroupData* LoadMaterialGroupData(const char* path) override {
        return Materials(&IMaterialServices::LoadMaterialGroupData, path);
    }
    IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData* resource) override {
        return Materials(&IMaterialServices::CreateMaterialGroupDataFromResource, resource);
    }
    IMaterialGroupData* CloneMaterialGroupData(IMaterialGroupData* data) override {
        return Materials(&IMaterialServices::CloneMaterialGroupData, data);
    }
    void ReadRenderTargetData(std::shared_ptr<image::Surface>& out, uint8_t, uint64_t) override { out.reset(); }
    uint32_t ReadRenderTargetPixel(uint8_t, int32_t, int32_t) override { return 0; }
    void SetBackgroundColor(uint32_t) override {}
    void SetRtMemAutoClear(bool) override {}
    bool SaveScreenToFile(const char*, int32_t, bool, common::AsyncData** task) override {
        *task = nullptr;
        return false;
    }
    bool SaveScreenToFileEx(const char*, int32_t, int32_t, float, float, float, float, int32_t, bool,
                            common::AsyncData** task) override {
        *task = nullptr;
        return false;
    }
    bool SaveScreenToArray(std::shared_ptr<std::vector<uint8_t>>, int32_t, int32_t, int32_t,
                           common::AsyncData** task) override {
        *task = nullptr;
        return false;
    }
    void SetPostProcessActive(const char*, bool) override {}
    void SetPostProcessTestClear(bool) override {}
    bool IsPostProcessSupported(const char*) override { return false; }
    int32_t GetPostProcessDrawState(const char*) override { return 0; }
    void SetPostProcessDrawState(const char*, int32_t) override {}
    bool IsHighRenderQualitySupported() override { return false; }
    IMaterial* GetPostProcessMaterial(const char*, int32_t) override { return nullptr; }
    int32_t GetPostProcessCmdCount(const char*) override { return 0; }
    void SetEffectSubstitute(const char*, const char*) override {}
    void GetActivePostProcesses(std::vector<std::string>&) override {}
    void ClearInactivePostProcesses() override {}
    bool InsertPostProcessTarget(const char*, int32_t) override { return false; }
    bool RemovePostProcessTarget(const char*) override { return false; }
    void SetDrawPostPPStageWithSceneDepth(bool) override {}
    void SetPostProcessInputTexture(const char*, ITexture*) override {}
    void AddBlurArea(int32_t, int32_t, int32_t, int32_t) override {}
    void ClearBlurAreas() override {}
    void ReloadPostProcess() override {}
    void ReloadPostProcessFromFile(const char*) override {}
    void SetCaptureScreenOpaqueMap(bool) override {}
    void SetActiveScreenOpaqueMap(bool) override {}
    void SetForceRedirect(bool) override {}
    void SetRedirectFloatFormat(uint64_t) override {}
    void RebuildRedirectTarget() override {}
    void SetMsaaSampleCount(int32_t) override {}
    IExtTechnique* GetExtTechnique(uint32_t, int32_t) override { return nullptr; }
    void SetPlaneShadowBlend(bool) override {}
    void SetSmoothOutlineDepthTest(bool) override {}
    void SetShadowMapRenderSkip(bool) override {}
    void EnableShadowMap(bool, bool, bool) override {}
    void ShowVideoTexture(bool) override {}
    void EnableWeather(bool) override {}
    void SetBinaryCacheBehavior(int32_t) override {}
    void EnableTechniqueCache(bool) override {}
    void EnableTechniqueMap(bool) override {}
    void ReloadAllMaterials() override {
        if (materialServices != nullptr) {
            materialServices->ReloadAllMaterials();
        }
    }
    bool PreLoadEffect(const char*, const char*) override { return false; }
    void GetMacroStatistics(std::vector<MacroStatisticRecord>&) override {}
    void ClearMacroStatistics() override {}
    void SetMacroStatisticState(bool) override {}
    void SetMacroStatisticLevel(int32_t) override {}
    void SetInternalRebuildTechAsync(bool on) override {
        if (materialServices != nullptr) {
            materialServices->SetInternalRebuildTechAsync(on);
        }
    }
    void SetPerFrameForceThreadContext(bool) override {}
    void SetThreadContext(int32_t) override {}
    int32_t GetThreadContext() override { return 0; }

    // Renderer services without a renderer behind them.
    void MapTechniqueName(char*, size_t) override {}
    uint8_t GetRenderStageHint(ITechnique*) override { return 0; }
    ICameraBase* GetCurrentCamera() override { return nullptr; }
    ITexture* GetPreintegratedGFTexture() override { return nullptr; }

private:
    // The services' answer, or null without services.
    template <typename Result, typename... Args>
    Result* Materials(Result* (IMaterialServices::*operation)(Args...), Args... args) {
        return materialServices != nullptr ? (materialServices->*operation)(args...) : nullptr;
    }

    IMaterialServices* materialServices = nullptr;
    enum FrameCallback { kLogic, kPostLogic, kEndOfFrame, kRender, kPostWorldRender, kFrameCallbackCount };
    std::array<ScriptCallable*, kFrameCallbackCount> frameCallbacks{};
};

}  // namespace zubo::render
