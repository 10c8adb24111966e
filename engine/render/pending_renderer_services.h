#pragma once

#include "engine/render/i_renderer.h"

namespace zubo::render {

// The renderer services whose managers (text, screenshots, textures, materials, techniques, memory
// reports) come with their own subsystems: until then each answers as the renderer does without
// that manager, making nothing and counting nothing.
class PendingRendererServices : public IRenderer {
public:
    void StartAfterInit() override {}
    void StartBeforeInit() override {}
    void SetCaptureSeries(bool) override {}
    ITextObject* CreateText(const char*, uint32_t, float, float, int32_t, int32_t) override { return nullptr; }
    IRenderResource* CreateDefaultResource() override { return nullptr; }
    void AddDeviceResources(IDeviceResource* const*, size_t) override {}
    void SaveScreenshot(const char*, int32_t, int32_t, common::AsyncData** request) override { *request = nullptr; }
    uint64_t GetTextureMemoryUsed() override { return 0; }
    void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>&) override {}
    void DestroyMaterialGroup(IMaterialGroup*) override {}
    void DestroyMaterialGroupData(IMaterialGroupData*) override {}
    IMaterialMgr* GetMaterialMgr() override { return nullptr; }
    IMaterial* CreateMaterialInstance(IMaterial*) override { return nullptr; }
    IMaterial* CopyMaterial(IMaterial*) override { return nullptr; }
    void BeginTechniqueRebuild() override {}
    void EndTechniqueRebuild() override {}
    IRenderTarget* FindRenderTarget(const char*) override { return nullptr; }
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
    bool IsAstcSupported() override { return false; }
    bool IsAstcUsed() override { return false; }
    void SetUseAstc(bool) override {}
    IFont* CreateFont(const char*, const char*, float, bool, int32_t, int32_t) override { return nullptr; }
    IFont* CreateFontFromFile(const char*, const char*, float, bool, int32_t, const char*) override { return nullptr; }
    IFont* FindFont(const char*) override { return nullptr; }
    void ReleaseFont(IFont*) override {}
    void ReleaseText(ITextObject*) override {}
    ITextureShader* CreateTextureShader() override { return nullptr; }
    void ReleaseTextureShader(ITextureShader*) override {}
    IWeather* GetWeather() override { return nullptr; }
    void SetPerfUserMark(const char*) override {}
    double GetFrameTime() override { return 0.0; }
    void GetDebugStatus(utils::XmlDocHandle&, uint32_t) override {}
    void GetDebugMemoryInfo(utils::XmlDocHandle&) override {}
    void GetResFileMemInfo(const char*, utils::IXmlDoc*) override {}
    ITechnique* CreateTechniqueByFullName(const char*) override { return nullptr; }
    ITechnique* CreateSimpleTechnique(int32_t, int32_t) override { return nullptr; }
    ITechnique* CreateTechnique(const char*, const char*, ShaderMacro*, bool, const char*) override { return nullptr; }
    IMaterial* LoadMaterial(const char*) override { return nullptr; }
    IMaterial* CreateMaterialFromResource(common::AsyncData*) override { return nullptr; }
    IMaterial* CreateMaterialFromTechnique(ITechnique*) override { return nullptr; }
    IMaterial* CloneMaterial(IMaterial*) override { return nullptr; }
    IMaterialGroupData* LoadMaterialGroupData(const char*) override { return nullptr; }
    IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData*) override { return nullptr; }
    IMaterialGroupData* CloneMaterialGroupData(IMaterialGroupData*) override { return nullptr; }
};

}  // namespace zubo::render
