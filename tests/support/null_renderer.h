/*
 * Fills in the renderer interface so that code which creates, queues and draws can run without a
 * graphics device. Creation calls return null, queued steps are dropped, and the frame calls
 * return at once with fixed values. Two things are kept: the path hashes, which go in and come out
 * through a pair of methods, and the map of techniques that a test fills by hand.
 * CreateVirtualTexture is the one call built on another, since it goes through the virtual
 * LoadTexture, so a double that overrides the loading gets virtual textures with it.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/pending_renderer_services.h"
#include "engine/render/scene_colors.h"
#include "tests/support/loaded_virtual_texture.h"
#include "engine/render/script_render_records.h"

namespace zubo::testing {

// A renderer that draws nothing and makes nothing: test doubles derive from it and answer only
// the calls their test looks at.
class NullRenderer : public render::PendingRendererServices {
public:
    // Succeeds without looking at its arguments, so a null window pointer will do and startup code
    // goes on past its check.
    bool Init(void*, const render::RenderMode&) override { return true; }
    int32_t SetRenderMode(const render::RenderMode&) override { return 0; }
    bool NeedsContextRebind() override { return false; }
    void Update() override {}
    // True, so a frame loop that skips drawing on a lost device does not skip it here.
    bool CheckDevice() override { return true; }
    // Echoes its argument but does not store it: SetFrameValue(5) answers 5, and GetFrameValue
    // after it still answers 0.
    int32_t SetFrameValue(int32_t value) override { return value; }
    bool SetStage(uint32_t) override { return true; }
    int32_t PostProcess() override { return 0; }
    void FlipFrameParity() override {}
    int32_t FinishFrame() override { return 1; }
    void EndFrame() override {}
    void Present() override {}
    void SetRedirectScale(float, bool) override {}
    // A neutral factor: sizes multiplied by it stay as they are. SetRedirectScale does not change
    // it.
    float GetRedirectScale() override { return 1.0f; }
    // Code that branches on the device type takes its GL path, though no GL context exists here. A
    // test of another path overrides this.
    int32_t GetDeviceType() override { return kDeviceGL; }
    bool IsTextureFormatSupported(uint64_t) override { return false; }
    // The step is not recorded, so RenderSteps has nothing to run. A double that checks which
    // steps were added must override this and keep them.
    void AddRenderStep(uint32_t, uint8_t, render::ISceneContext*, render::RenderOperationList*) override {}
    void AddCustomStep(std::shared_ptr<render::ICustomStep>) override {}
    // The same 0 for each call, so two views made here share an id, and ReleaseView has nothing to
    // free.
    uint8_t CreateScreenView() override { return 0; }
    void ReleaseView(uint8_t) override {}
    void AddRenderContext(render::RenderContext*) override {}
    void RenderSteps() override {}
    int32_t GetFrameValue() override { return 0; }
    double GetFrameTime() override { return 0.0; }
    // The pointer is taken by value and not stored, so this reference ends with the call. If it
    // was the last one, the object is destroyed then and not at ReleaseDeferred. A test that looks
    // at the delay needs a double that keeps the pointer.
    bool DeferRelease(std::shared_ptr<void>) override { return true; }
    void ReleaseDeferred() override {}
    // Null, like the other Create calls of this class; the matching Destroy and Release calls
    // ignore their argument and free nothing. A double that returns a real object from one has to
    // override the other as well, or delete the object itself.
    render::IPrimitives* CreatePrimitives(uint32_t, uint32_t, uint8_t) override { return nullptr; }
    void DestroyPrimitives(render::IPrimitives*) override {}
    render::RenderContext* CreateRenderContext() override { return nullptr; }
    render::RenderContext* CloneRenderContext(const render::RenderContext*) override { return nullptr; }
    bool ReleaseRenderContext(render::RenderContext*) override { return false; }
    render::RenderOverrides* CreateOverrides() override { return nullptr; }
    void DestroyOverrides(render::RenderOverrides*) override {}
    render::ISceneContext* CreateSceneContext() override { return nullptr; }
    std::shared_ptr<render::IPostProcessTarget> GetRenderTargetByName(const char*) override { return nullptr; }
    // A reference to the member, not a copy: a caller that holds it sees the new hashes after the
    // next SetScenePathHashes, and iterators taken from it before that call may no longer be
    // valid.
    const std::vector<uint32_t>& GetSceneContextExtra() override { return sceneContextExtra; }
    // Replaces the whole list and does not append: after {3, 7} and then {9}, GetSceneContextExtra
    // gives {9}. An empty vector clears it.
    void SetScenePathHashes(const std::vector<uint32_t>& hashes) override { sceneContextExtra = hashes; }
    render::ILightBase* CreateLight(uint32_t) override { return nullptr; }
    render::ILightUsage* CreateLightUsage(uint32_t) override { return nullptr; }
    render::ICameraBase* CreateRenderCamera() override { return nullptr; }
    void DestroyRenderCamera(render::ICameraBase*) override {}
    // False with both outputs unwritten, unlike GetViewportSize, which sets its outputs to 0.
    // Callers must not use the sizes after a false answer.
    bool GetMainTargetSize(int32_t*, int32_t*) override { return false; }
    void EnableRenderTargetSharingDS(bool) override {}
    render::ITextObject* CreateText(const char*, uint32_t, float, float, int32_t, int32_t) override { return nullptr; }
    void ReleaseText(render::ITextObject*) override {}
    render::IFont* CreateFont(const char*, const char*, float, bool, int32_t, int32_t) override { return nullptr; }
    render::IFont* CreateFontFromFile(const char*, const char*, float, bool, int32_t, const char*) override {
        return nullptr;
    }
    render::IFont* FindFont(const char*) override { return nullptr; }
    void ReleaseFont(render::IFont*) override {}
    bool PreloadEffectCache(const render::EffectCacheEntry*, uint32_t) override { return false; }
    // Both outputs are written without a check, so neither pointer may be null. With 0 of 0, a
    // loop that waits until done equals total ends at once, while a ratio of the two would divide
    // by zero.
    void GetPreloadEffectCacheProgress(int32_t* done, int32_t* total) override {
        *done = 0;
        *total = 0;
    }
    void CreateEffectCacheFromFile(const char*, const char*, const char*, int32_t) override {}
    void CreateEffectCache(const render::ShaderMacroSet&, const char*, const char*, int32_t) override {}
    // Stays at 0.0f, so a loop that waits for this progress to grow would not end with this class.
    float GetCreateEffectCacheProgress() override { return 0.0f; }
    void SetSeparateCacheFile(const char*) override {}
    void CacheShaderSeparate(int32_t) override {}
    void SaveCachedShaders(const char*) override {}
    void PreLoadTech(const char*, std::vector<std::pair<std::string, std::string>>) override {}
    void SetFlushTransparentDrawCall(bool) override {}
    void SetHdrPipelineMacrosEnable(bool) override {}
    void GetResFileMemInfo(const char*, utils::IXmlDoc*) override {}
    uint64_t GetTextureMemoryUsed() override { return 0; }
    render::IRenderView* GetCurrentView() override { return nullptr; }
    render::SceneColors GetCurrentSceneColors() override { return {}; }
    uint8_t CreateShadowMapRenderTarget(uint64_t) override { return 0; }
    render::IDecal* CreateDecal(render::ITexture*) override { return nullptr; }
    render::ITexture* GetDecalFalloffTexture() override { return nullptr; }
    render::IRenderTarget* FindRenderTarget(const char*) override { return nullptr; }
    void SetTextureSuffix(const char*) override {}
    void SetPointLightRef(float, float, float, float) override {}
    void SetTextureAppendix(const char*) override {}
    void ReloadTexture(const char*) override {}
    // Stays false after SetUseAstc(true), since that setter keeps nothing.
    bool IsAstcUsed() override { return false; }
    bool IsAstcSupported() override { return false; }
    void SetPerFrameForceThreadContext(bool) override {}
    void SetThreadContext(int32_t) override {}
    int32_t GetThreadContext() override { return 0; }
    void SetUseAstc(bool) override {}
    // Nothing is registered, and the 0 is no usable handle: GetRenderTarget(0) answers null.
    uint8_t RegisterRenderTarget(render::ITexture*, render::ITexture*, uint64_t, uint32_t) override { return 0; }
    uint8_t RegisterRenderTargetSurface(render::ITexture*, uint32_t, uint32_t, uint64_t, uint64_t, uint32_t,
                                        uint32_t) override {
        return 0;
    }
    render::IRenderTarget* GetRenderTarget(uint8_t) override { return nullptr; }
    // Clears the caller's pointer, so a surface left from an earlier read is not taken for the
    // result of this one.
    void ReadRenderTargetData(std::shared_ptr<image::Surface>& out, uint8_t, uint64_t) override { out.reset(); }
    uint32_t ReadRenderTargetPixel(uint8_t, int32_t, int32_t) override { return 0; }
    void UnregisterRenderTarget(uint8_t) override {}
    bool SetCurrentRenderTarget(uint8_t) override { return false; }
    // Zeroes both sizes before it reports failure, so a caller that ignores the result works with
    // 0 by 0 and not with uninitialised numbers. Both pointers must be valid.
    bool GetViewportSize(int32_t* width, int32_t* height) override {
        *width = 0;
        *height = 0;
        return false;
    }
    void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>&) override {}
    void GetDebugMemoryInfo(utils::XmlDocHandle&) override {}
    bool SaveScreenToTexture(render::ITexture*) override { return false; }
    void SetCaptureScreenOpaqueMap(bool) override {}
    void SetActiveScreenOpaqueMap(bool) override {}
    void ShowVideoTexture(bool) override {}
    // The renderer answers these itself; a null renderer makes and does nothing.
    void SetDepthTextureEnabled(bool) override {}
    // Does not follow SetDepthTextureEnabled: it answers false even after that was called with
    // true.
    bool IsDepthTextureEnabled() override { return false; }
    bool SupportsSoftParticles() override { return false; }
    bool WantsProjectedSize() override { return false; }
    // The double's own texture of the name, whole, in a virtual texture; null when it loads none.
    render::IVirtualTexture* CreateVirtualTexture(const char* path, bool, bool, bool) override {
        // A virtual call, so a double's own LoadTexture runs here. It receives a null task
        // pointer, and an override must not write through that pointer unchecked.
        render::ITexture* texture = LoadTexture(path, 1, 0, 0, nullptr, 0);
        // Each successful call makes a new wrapper, so two calls with one path give two different
        // pointers. This class keeps no record of them and does not delete them. With the
        // LoadTexture of this class the texture is null, and so is the result.
        return texture != nullptr ? new LoadedVirtualTexture(texture) : nullptr;
    }
    void StartAfterInit() override {}
    void StartBeforeInit() override {}
    // The output is cleared so the caller does not wait on an old request; the pointer to it must
    // not be null.
    void SaveScreenshot(const char*, int32_t, int32_t, common::AsyncData** request) override { *request = nullptr; }
    render::IRenderResource* CreateDefaultResource() override { return nullptr; }
    void AddDeviceResources(render::IDeviceResource* const*, size_t) override {}
    // Leaves the task output alone, unlike LoadTextureEx and the screen saves, which clear theirs.
    // That is what lets CreateVirtualTexture pass null for it.
    render::ITexture* LoadTexture(const char*, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        return nullptr;
    }
    render::ITexture* CreateEmptyTexture(const char*, int32_t, int32_t, uint64_t, bool, int32_t, int32_t,
                                         int32_t) override {
        return nullptr;
    }
    render::ITexture* CreateNoiseTexture(int32_t, float, uint64_t, int32_t, int32_t) override { return nullptr; }
    render::ITexture* CreateVolumeTexture(const char*, uint32_t, uint32_t, uint64_t) override { return nullptr; }
    void PrepareRenderData(render::IRenderData*) override {}
    void ForgetRenderData(render::IRenderData*) override {}
    bool WriteVolumeTexture(render::ITexture*, const std::shared_ptr<image::VolumeData>&) override { return false; }
    // Null for both the texture and the task: no load is under way, so there is nothing to wait
    // for or cancel. The task pointer is written unchecked and must be valid.
    render::ITexture* LoadTextureEx(const char*, uint64_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t, int32_t, common::AsyncData** task, bool) override {
        *task = nullptr;
        return nullptr;
    }
    render::ITexture* CreateColorTexture(int32_t, int32_t, uint32_t, uint64_t, bool) override { return nullptr; }
    render::ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>&) override { return nullptr; }
    void SetTextureBaseQuality(uint32_t) override {}
    void ApplyTextureQuality() override {}
    void SetTextureBudget(uint32_t) override {}
    void SetTextureBudgetLoadsPerFrame(uint32_t) override {}
    void SetTextureBudgetTimeToLive(uint32_t) override {}
    void ReloadAllTextures() override {}
    render::ITextureGroup* CreateTextureGroup(common::AsyncData*) override { return nullptr; }
    render::ITextureGroup* LoadTextureGroup(const char*, int32_t, int32_t, int32_t) override { return nullptr; }
    // False with the texture and the coordinates unwritten; whatever the caller had in them stays.
    bool GetAtlasSubTexture(const char*, render::ITexture**, float*) override { return false; }
    void SetTextureSkipLevel(const char*, uint32_t) override {}
    render::ITextureShader* CreateTextureShader() override { return nullptr; }
    void ReleaseTextureShader(render::ITextureShader*) override {}
    render::IWeather* GetWeather() override { return nullptr; }
    void GetDebugStatus(utils::XmlDocHandle&, uint32_t) override {}
    render::ITechnique* CreateTechniqueByFullName(const char*) override { return nullptr; }
    render::ITechnique* CreateSimpleTechnique(int32_t, int32_t) override { return nullptr; }
    render::IMaterial* GetBuiltinMaterial(int32_t, int32_t) override { return nullptr; }
    render::ITechnique* CreateTechnique(const char*, const char*, render::ShaderMacro*, bool, const char*) override {
        return nullptr;
    }
    void SetBackgroundColor(uint32_t) override {}
    // No file is written. The cleared task together with false tells the caller that no save was
    // started, so no completion will follow.
    bool SaveScreenToFile(const char*, int32_t, bool, common::AsyncData** task) override {
        *task = nullptr;
        return false;
    }
    bool SaveScreenToFileEx(const char*, int32_t, int32_t, float, float, float, float, int32_t, bool,
                            common::AsyncData** task) override {
        *task = nullptr;
        return false;
    }
    // The byte array is left untouched, and this copy of its pointer is dropped on return, so the
    // call does not prolong the array's life.
    bool SaveScreenToArray(std::shared_ptr<std::vector<uint8_t>>, int32_t, int32_t, int32_t,
                           common::AsyncData** task) override {
        *task = nullptr;
        return false;
    }
    void SetPostProcessActive(const char*, bool) override {}
    void SetPostProcessTestClear(bool) override {}
    // False for any name, including one just passed to SetPostProcessActive, which keeps nothing.
    bool IsPostProcessSupported(const char*) override { return false; }
    int32_t GetPostProcessDrawState(const char*) override { return 0; }
    void SetPostProcessDrawState(const char*, int32_t) override {}
    render::IMaterial* GetPostProcessMaterial(const char*, int32_t) override { return nullptr; }
    int32_t GetPostProcessCmdCount(const char*) override { return 0; }
    void SetEffectSubstitute(const char*, const char*) override {}
    // The list is neither filled nor cleared, so a caller that reuses a vector still finds its old
    // names in it.
    void GetActivePostProcesses(std::vector<std::string>&) override {}
    void ClearInactivePostProcesses() override {}
    bool InsertPostProcessTarget(const char*, int32_t) override { return false; }
    bool RemovePostProcessTarget(const char*) override { return false; }
    void SetDrawPostPPStageWithSceneDepth(bool) override {}
    void SetPostProcessInputTexture(const char*, render::ITexture*) override {}
    void AddBlurArea(int32_t, int32_t, int32_t, int32_t) override {}
    void ClearBlurAreas() override {}
    void ReloadPostProcess() override {}
    void ReloadPostProcessFromFile(const char*) override {}
    void SetForceRedirect(bool) override {}
    void SetRedirectFloatFormat(uint64_t) override {}
    void RebuildRedirectTarget() override {}
    void SetMsaaSampleCount(int32_t) override {}
    // The kinds a test files; null for the others.
    render::IExtTechnique* GetExtTechnique(uint32_t type, int32_t) override {
        // Uses find and not the index operator, which would add a null entry for each type asked
        // about. The second argument plays no part: with only type 2 in the map, (2, 0) and (2, 5)
        // give the same pointer, and (3, 0) gives null.
        const auto found = extTechniques.find(type);
        return found != extTechniques.end() ? found->second : nullptr;
    }
    // Filled directly by the test, keyed by the type passed to GetExtTechnique. The pointers are
    // plain ones that this class does not delete, so the test owns the techniques and must keep
    // them alive as long as the code under test may ask for them.
    std::map<uint32_t, render::IExtTechnique*> extTechniques;
    render::IRenderEffect* CreateRenderEffect(uint32_t, int32_t) override { return nullptr; }
    void SetPlaneShadowBlend(bool) override {}
    void SetSmoothOutlineDepthTest(bool) override {}
    void SetShadowMapRenderSkip(bool) override {}
    void EnableShadowMap(bool, bool, bool) override {}
    void EnableWeather(bool) override {}
    void SetBinaryCacheBehavior(int32_t) override {}
    void EnableTechniqueCache(bool) override {}
    void EnableTechniqueMap(bool) override {}
    bool PreLoadEffect(const char*, const char*) override { return false; }
    // Adds no records; entries already in the caller's vector remain.
    void GetMacroStatistics(std::vector<render::MacroStatisticRecord>&) override {}
    void ClearMacroStatistics() override {}
    void SetMacroStatisticState(bool) override {}
    void SetMacroStatisticLevel(int32_t) override {}
    // The buffer is not touched, so the name in it comes back as it went in.
    void MapTechniqueName(char*, size_t) override {}
    uint8_t GetRenderStageHint(render::ITechnique*) override { return 0; }
    render::ICameraBase* GetCurrentCamera() override { return nullptr; }
    render::ITexture* GetPreintegratedGFTexture() override { return nullptr; }

private:
    // Empty until the first SetScenePathHashes. It is private, so a double also has to go through
    // that method to change it.
    std::vector<uint32_t> sceneContextExtra;
};

}  // namespace zubo::testing
