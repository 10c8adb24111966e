#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/device_resource_list.h"
#include "engine/render/frame_tracker.h"
#include "engine/render/i_post_process_target.h"
#include "engine/render/pending_renderer_services.h"
#include "engine/render/script_render_records.h"
#include "engine/render/quality_tables.h"
#include "engine/render/render_data_queue.h"
#include "engine/render/render_manager_set.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_step.h"
#include "engine/render/scene_forward_pipeline.h"
#include "engine/render/technique_name_map.h"
#include "engine/render/ui_render_step.h"
#include "engine/utils/frame_timer.h"

namespace zubo::render {

class D3DDevice;
class IPrimitivesManager;
class IPostProcessPipeline;
class IFogOfWarUpdate;
class IRenderQualityListener;
class IRendererTextures;
class IRendererMemory;
class IDecalServices;
struct RendererMemoryFigures;
class IRendererEffectCaches;
class IRendererTechniques;
class ISceneContext;
class ITextServices;
class IDepthTextureStep;
class IWeatherStep;
class RenderContext;
class RenderTarget;
class RenderTargetMgr;
class IScreenshots;
class IExtTechniqueLookup;
class IRenderEffectFactory;
class IVideoPrimitive;
struct ScreenshotRequest;

// The frame: from BeginFrame through the registered render steps to Present, with device loss
// and reset handling and the deferred release of objects the frame may still draw with. The game
// reaches it as "IRenderer_1.49" under its own names of the frame operations.
class Renderer : public PendingRendererServices, public IPostProcessTargetLookup {
public:
    Renderer(D3DDevice& owner, RenderTargetMgr& targets, FrameTracker& tracker = FrameTracker::Get());
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(void* window, const RenderMode& mode) override;
    // 0 on success, -1 when the mode cannot be set (the old one stays).
    int32_t SetRenderMode(const RenderMode& mode) override;
    void Shutdown();

    // The game's names of the frame: CheckDevice is BeginFrame, SetStage SetRenderTarget,
    // PostProcess DrawText, FlipFrameParity FlipFrameIndex, FinishFrame RenderFrame.
    bool CheckDevice() override { return BeginFrame(); }
    bool SetStage(uint32_t stage) override { return SetRenderTarget(static_cast<uint8_t>(stage)); }
    int32_t PostProcess() override { return DrawText(); }
    void FlipFrameParity() override { FlipFrameIndex(); }
    int32_t FinishFrame() override { return RenderFrame() ? 1 : 0; }
    // The scripts' switch: the game loop then binds the main thread's context again every frame.
    bool NeedsContextRebind() override { return perFrameForceThreadContext; }
    void SetPerFrameForceThreadContext(bool force) override { perFrameForceThreadContext = force; }
    // The graphics library's context of the calling thread (renderer_thread_context.cpp).
    void SetThreadContext(int32_t context) override;
    int32_t GetThreadContext() override;
    // Adds the game time since the last update to the frame time, then updates the managers.
    void Update() override;
    // The game time of every update so far, in milliseconds.
    double GetFrameTime() override { return frameTime; }
    int32_t SetFrameValue(int32_t value) override;
    int32_t GetFrameValue() override { return frameValue; }
    void SetRedirectScale(float scale, bool rebuild) override;
    float GetRedirectScale() override { return redirectScale; }
    int32_t GetDeviceType() override;
    bool IsTextureFormatSupported(uint64_t format) override;

    virtual bool BeginFrame();
    void AddRenderStep(uint32_t kind, uint8_t targetId, ISceneContext* sceneContext,
                       RenderOperationList* operations) override;
    void AddCustomStep(std::shared_ptr<ICustomStep> custom) override;
    uint8_t CreateScreenView() override;
    void ReleaseView(uint8_t id) override;
    void AddRenderContext(RenderContext* item) override;
    // Reaches the shadow maps' manager the lights use.
    void SetShadowMapRenderSkip(bool skip) override;
    void EnableShadowMap(bool enable, bool shaderRebuild, bool softShadow) override;
    // The default target of later entries; false when no target has the id.
    bool SetRenderTarget(uint8_t id);
    // Flushes the frame's queued text; 0.
    int32_t DrawText();
    void RenderSteps() override;
    virtual bool RenderFrame();
    void EndFrame() override;
    void Present() override;
    void FlipFrameIndex();
    // Keeps the object until two frames later, after that frame's steps have run.
    bool DeferRelease(std::shared_ptr<void> object) override;
    void ReleaseDeferred() override;

    QualityTables& GetQualityTables() { return qualityTables; }
    // The managers the frame, loss, reset and shut-down call; the render targets are filled in.
    RenderManagerSet& GetManagers() { return managers; }
    // Called each time the global shader parameters are refilled: the device uploads them again.
    void StampGlobalParameters();

    // ---- Draw items, scene contexts and lights (renderer_draw_items.cpp) ----
    RenderContext* CreateRenderContext() override;
    RenderContext* CloneRenderContext(const RenderContext* source) override;
    bool ReleaseRenderContext(RenderContext* item) override;
    RenderOverrides* CreateOverrides() override;
    void DestroyOverrides(RenderOverrides* overrides) override;
    ISceneContext* CreateSceneContext() override;
    std::shared_ptr<IPostProcessTarget> GetRenderTargetByName(const char* name) override { return FindTarget(name); }
    // Empty: nothing hands the renderer words for the groups yet.
    const std::vector<uint32_t>& GetSceneContextExtra() override { return sceneContextExtra; }
    void SetScenePathHashes(const std::vector<uint32_t>& hashes) override { sceneContextExtra = hashes; }
    ILightBase* CreateLight(uint32_t kind) override;
    ILightUsage* CreateLightUsage(uint32_t capacity) override;
    ICameraBase* CreateRenderCamera() override;
    void DestroyRenderCamera(ICameraBase* camera) override;
    bool GetMainTargetSize(int32_t* width, int32_t* height) override;
    void EnableRenderTargetSharingDS(bool enable) override;
    // The post-process pipeline's targets as scene contexts and techniques reach them; the pipeline is
    // set before anything loads techniques and stays until the module shuts down.
    std::shared_ptr<IPostProcessTarget> FindTarget(const char* name) override;
    // ---- end of draw items ----
    // The frame's counters for the game's statistics line, at every EndFrame: device draws, geometry draws,
    // primitives, pool draws and pool primitives.
    using DrawStatsSink = std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t)>;
    void SetDrawStatsSink(DrawStatsSink sink) { drawStatsSink = std::move(sink); }

    uint8_t GetDefaultTargetId() const { return defaultTargetId; }
    size_t GetEntryCount() const { return entries.size(); }

    // Primitives: made and destroyed by the manager the render module hands over.
    IPrimitives* CreatePrimitives(uint32_t primitiveType, uint32_t layout, uint8_t flag) override;
    void DestroyPrimitives(IPrimitives* primitives) override;
    void SetPrimitivesManager(IPrimitivesManager* manager) { primitivesManager = manager; }
    IPrimitivesManager* GetPrimitivesManager() const { return primitivesManager; }
    // ---- Post-process pipeline (renderer_post_process.cpp) ----
    // The pipeline the main scene is redirected into and the scripts' switches reach; null for none.
    void SetPostProcessPipeline(IPostProcessPipeline* pipeline);
    // Starts the post-process pipeline on the device the renderer's Init made.
    void StartAfterInit() override;
    IPostProcessPipeline* GetPostProcessPipeline() const { return postProcess; }
    void SetPostProcessActive(const char* name, bool active) override;
    void SetPostProcessTestClear(bool enable) override;
    bool IsPostProcessSupported(const char* name) override;
    int32_t GetPostProcessDrawState(const char* name) override;
    void SetPostProcessDrawState(const char* name, int32_t state) override;
    IMaterial* GetPostProcessMaterial(const char* name, int32_t command) override;
    int32_t GetPostProcessCmdCount(const char* name) override;
    void GetActivePostProcesses(std::vector<std::string>& names) override;
    void ClearInactivePostProcesses() override;
    bool InsertPostProcessTarget(const char* name, int32_t targetId) override;
    bool RemovePostProcessTarget(const char* name) override;
    void SetDrawPostPPStageWithSceneDepth(bool enable) override;
    void SetPostProcessInputTexture(const char* name, ITexture* texture) override;
    void AddBlurArea(int32_t left, int32_t right, int32_t top, int32_t bottom) override;
    void ClearBlurAreas() override;
    void ReloadPostProcess() override;
    void ReloadPostProcessFromFile(const char* path) override;
    void SetForceRedirect(bool enable) override;
    void SetRedirectFloatFormat(uint64_t format) override;
    void RebuildRedirectTarget() override;
    void SetMsaaSampleCount(int32_t count) override;
    void SetBackgroundColor(uint32_t color) override;
    // ---- end of the post-process pipeline ----
    // Text (renderer_text.cpp): fonts and texts go to the text drawer once one is set.
    void SetTextServices(ITextServices* services) { textServices = services; }
    ITextServices* GetTextServices() const { return textServices; }
    ITextObject* CreateText(const char* text, uint32_t color, float x, float y, int32_t visible,
                            int32_t encoding) override;
    void ReleaseText(ITextObject* text) override;
    IFont* CreateFont(const char* fontName, const char* faceName, float size, bool antiAliased, int32_t encoding,
                      int32_t weight) override;
    IFont* CreateFontFromFile(const char* fontName, const char* fileName, float size, bool antiAliased,
                              int32_t encoding, const char* faceName) override;
    IFont* FindFont(const char* name) override;
    void ReleaseFont(IFont* font) override;
    // Flushes the text gathered so far, then files later text under the queue.
    void SetTextQueue(uint8_t queue);
    void DrawTextRecord(ITextObject* text);
    void ReloadTextTechnique();
    // End of text.
    // Techniques (renderer_techniques.cpp): loaded by the technique manager the render module hands over.
    void SetTechniques(IRendererTechniques* services) { techniques = services; }
    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro* macros, bool cachedOnly,
                                const char* extra) override;
    ITechnique* CreateTechniqueByFullName(const char* fullName) override;
    ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) override;
    bool PreLoadEffect(const char* file, const char* technique) override;
    void EnableTechniqueCache(bool enable) override;
    void EnableTechniqueMap(bool enable) override;
    void SetBinaryCacheBehavior(int32_t behavior) override;
    void GetMacroStatistics(std::vector<MacroStatisticRecord>& records) override;
    void ClearMacroStatistics() override;
    void SetMacroStatisticState(bool collect) override;
    void SetMacroStatisticLevel(int32_t level) override;
    // A technique of "file::technique" with the macro pairs (statistics give them so) is made and
    // released, so that it and its effect are built before anything draws with them.
    void PreLoadTech(const char* fullName, std::vector<std::pair<std::string, std::string>> macros) override;
    // End of techniques.
    // Effect caches (renderer_effect_caches.cpp): the caches the render module hands over; none leaves
    // them inert.
    void SetEffectCaches(IRendererEffectCaches* caches) { effectCaches = caches; }
    bool PreloadEffectCache(const EffectCacheEntry* entries, uint32_t count) override;
    void GetPreloadEffectCacheProgress(int32_t* done, int32_t* total) override;
    void CreateEffectCacheFromFile(const char* macroFile, const char* folder, const char* listFile,
                                   int32_t mode) override;
    void CreateEffectCache(const ShaderMacroSet& macros, const char* folder, const char* listFile,
                           int32_t mode) override;
    float GetCreateEffectCacheProgress() override;
    void SetSeparateCacheFile(const char* listFile) override;
    void CacheShaderSeparate(int32_t index) override;
    void SaveCachedShaders(const char* folder) override;
    // Whether a lost device cancels the effect-cache build; true at construction.
    void SetCancelEffectCacheTasksOnLost(bool cancel) { cancelEffectCacheTasksOnLost = cancel; }
    // End of effect caches.
    // Renderer services and settings (renderer_services.cpp, renderer_screenshots.cpp).
    // The texture manager and the quality listener the render module hands over; null leaves the
    // operations that need them inert.
    void SetTextures(IRendererTextures* manager) { textures = manager; }
    void SetQualityListener(IRenderQualityListener* listener) { qualityListener = listener; }
    IRenderQualityListener* GetQualityListener() const { return qualityListener; }
    void SetScreenshots(IScreenshots* service) { screenshots = service; }
    // Stores the quality and tells the listener when it or the boost changed since the last call.
    void SetRenderQuality(int32_t quality) override;
    void SetQualityBoost(bool boost) { renderQuality.SetBoost(boost); }
    // Raised by 5 while boosted.
    int32_t GetRenderQuality() const { return renderQuality.GetReported(); }
    int32_t GetBaseRenderQuality() const { return renderQuality.GetQuality(); }
    void SetDebugMode(uint32_t mode) { debugMode = mode; }
    uint32_t GetDebugMode() const { return debugMode; }
    int32_t GetDebugViewMode() override { return static_cast<int32_t>(debugMode); }
    void SetScreenSizeParameterWanted(bool on) { screenSizeParameter.store(on); }
    bool IsScreenSizeParameterWanted() override { return screenSizeParameter.load(); }
    void SetTransposeEnable(bool on) override { transposeEnabled.store(on); }
    bool GetTransposeEnable() override { return transposeEnabled.load(); }
    // Whether the HDR pipeline's material macros apply; the effects' quality key counts it.
    void SetHdrPipelineMacrosEnable(bool enable) override { hdrPipelineMacros.store(enable); }
    bool IsHdrPipelineMacrosEnabled() const { return hdrPipelineMacros.load(); }
    // Whether transparent draws flush the device one by one.
    void SetFlushTransparentDrawCall(bool enable) override { flushTransparentDrawCall.store(enable); }
    bool GetFlushTransparentDrawCall() const { return flushTransparentDrawCall.load(); }
    // What loading a technique decides before the technique manager loads it: the debug mode's macro
    // goes into the set, and the vertex-factory kind the technique loads as is answered.
    uint32_t PrepareTechniqueLoad(ShaderMacro* macros, uint32_t kind) const;
    bool IsMipmapTexture() const { return mipmapTexture; }
    void ClearBackBuffer(uint32_t flags);

    bool SaveScreenToFile(const char* file, int32_t format, bool threading, common::AsyncData** task) override;
    bool SaveScreenToFileEx(const char* file, int32_t width, int32_t height, float uvX, float uvY, float uvWidth,
                            float uvHeight, int32_t format, bool threading, common::AsyncData** task) override;
    bool SaveScreenToArray(std::shared_ptr<std::vector<uint8_t>> pixels, int32_t width, int32_t height, int32_t flags,
                           common::AsyncData** task) override;
    void SaveScreenshot(const char* path, int32_t format, int32_t userValue, common::AsyncData** request) override;
    // False without a device, a back buffer or the texture's device texture.
    bool SaveScreenToTexture(ITexture* texture) override;
    // The main scene drawn for the back buffer is copied after its opaque queues while capture is on; shaders
    // see the copy while it is active.
    void SetCaptureScreenOpaqueMap(bool enable) override { captureScreenOpaqueMap = enable; }
    bool GetCaptureScreenOpaqueMap() const { return captureScreenOpaqueMap; }
    void SetActiveScreenOpaqueMap(bool enable) override { activeScreenOpaqueMap = enable; }
    // The copy, or null while inactive or before the first capture.
    ITexture* GetActiveScreenOpaqueMap() const { return activeScreenOpaqueMap ? opaqueMapTexture : nullptr; }
    // Copies the back buffer into the copy, made A8R8G8B8 of the mode's size on first use.
    void CaptureOpaqueScene();
    void ReleaseOpaqueScene();
    void SetEffectSubstitute(const char* name, const char* substitute) override;
    void MapTechniqueName(char* name, size_t size) override;
    uint8_t GetRenderStageHint(ITechnique* technique) override;
    ICameraBase* GetCurrentCamera() override;
    IRenderView* GetCurrentView() override;
    SceneColors GetCurrentSceneColors() override;
    // The scene context of the step drawing now, or null.
    ISceneContext* GetCurrentSceneContext() const { return currentStep->sceneContext; }
    // The target the step drawing now draws into, or null.
    RenderTarget* GetCurrentTarget() const { return currentStep->target; }
    // A step drawing outside the frame's entries (reflections, refraction); null returns to the
    // renderer's own step.
    void SetCurrentStep(RenderStep* step) { currentStep = step != nullptr ? step : &defaultStep; }
    // The frame's geometry draws, one per buffer-source draw of the render methods; a frame's start zeroes it.
    void CountGeometryDraw() { ++geometryDraws; }
    uint32_t GetGeometryDraws() const { return geometryDraws; }
    ITexture* GetPreintegratedGFTexture() override;
    uint8_t CreateShadowMapRenderTarget(uint64_t depthFormat) override;
    // Decals: made by the services the render module hands over; none without them.
    void SetDecalServices(IDecalServices* services) { decals = services; }
    IDecal* CreateDecal(ITexture* texture) override;
    ITexture* GetDecalFalloffTexture() override;
    ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                          common::AsyncData** task, int32_t flag) override;
    ITexture* CreateEmptyTexture(const char* name, int32_t width, int32_t height, uint64_t format, bool renderTarget,
                                 int32_t mipLevels, int32_t a, int32_t b) override;
    // Random noise of the engine's noise generator; only A8R8G8B8 is made.
    ITexture* CreateNoiseTexture(int32_t seed, float shape, uint64_t format, int32_t width, int32_t height) override;
    ITexture* LoadTextureEx(const char* name, uint64_t format, int32_t a, int32_t b, int32_t c, int32_t mipCount,
                            int32_t type, int32_t filter, int32_t d, int32_t asyncPriority, common::AsyncData** task,
                            bool fullLoadMipmap) override;
    ITexture* CreateColorTexture(int32_t width, int32_t height, uint32_t color, uint64_t format,
                                 bool fullChain) override;
    ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider) override;
    ITexture* CreateVolumeTexture(const char* name, uint32_t side, uint32_t depth, uint64_t format) override;
    // Prepared by BeginFrame.
    void PrepareRenderData(IRenderData* data) override { renderData.Add(data); }
    void ForgetRenderData(IRenderData* data) override { renderData.Remove(data); }
    size_t GetQueuedRenderDataCount() const { return renderData.GetCount(); }
    bool WriteVolumeTexture(ITexture* texture, const std::shared_ptr<image::VolumeData>& volume) override;
    // Levels of detail and the thumbnails' budget of the texture manager; nothing without one.
    void SetTextureBaseQuality(uint32_t quality) override;
    void ApplyTextureQuality() override;
    void SetTextureBudget(uint32_t bytes) override;
    void SetTextureBudgetLoadsPerFrame(uint32_t loads) override;
    void SetTextureBudgetTimeToLive(uint32_t frames) override;
    void ReloadAllTextures() override;
    void SetTextureSkipLevel(const char* rule, uint32_t level) override;
    // The texture manager's file names and reloads; nothing without one.
    void SetTextureSuffix(const char* suffix) override;
    void SetTextureAppendix(const char* appendix) override;
    void SetUseAstc(bool use) override;
    bool IsAstcUsed() override;
    // Whether the device samples ASTC blocks.
    bool IsAstcSupported() override;
    void ReloadTexture(const char* path) override;
    // The renderer's one texture of the caller's width x height 32-bit pixels, in the default colour
    // format and made again when the size changes; a zero size or a failed creation changes nothing.
    void SetPixelTexture(const uint32_t* pixels, int32_t width, int32_t height);
    void ReleasePixelTexture();
    // Null until pixels were set.
    ITexture* GetPixelTexture() const { return pixelTexture; }
    // Null without a texture manager.
    ITextureShader* CreateTextureShader() override;
    void ReleaseTextureShader(ITextureShader* shader) override;
    // Type 1: "Zubo" / "Renderer" filled by the managers. Type 2: the render-step list the frame before
    // drew ("RenderStepList", a "RenderStep" with its "type" per entry); the next frame records its own.
    void GetDebugStatus(utils::XmlDocHandle& report, uint32_t type) override;
    // Technique extensions: handed out from the registry the render module sets; none without it.
    // The main scene's step draws their passes between its queues.
    void SetExtTechniques(IExtTechniqueLookup* lookup) {
        extTechniques = lookup;
        sceneStep.SetExtTechniques(lookup);
    }
    IExtTechnique* GetExtTechnique(uint32_t type, int32_t checkMode) override;
    // Made by the factory the render module sets; none without it.
    void SetRenderEffects(IRenderEffectFactory* factory) { renderEffects = factory; }
    IRenderEffect* CreateRenderEffect(uint32_t techniqueType, int32_t flag) override;
    uint32_t GetMaterialRenderLayer(IMaterial* material) override;
    void SetPlaneShadowBlend(bool enable) override;
    void SetSmoothOutlineDepthTest(bool enable) override;
    // The reference colour of the point lights made from now on.
    void SetPointLightRef(float red, float green, float blue, float alpha) override;
    // A texture file (by its extension) is reported by the texture manager; no other resource
    // manager reports the memory of a file yet.
    void GetResFileMemInfo(const char* resource, utils::IXmlDoc* document) override;
    // ---- Video texture (renderer_video.cpp) ----
    // The camera picture's quad the render module hands over; not owned, null for none.
    void SetVideoPrimitive(IVideoPrimitive* primitive) { videoPrimitive = primitive; }
    // Showing builds the quad the first time; while shown, every frame's steps draw it with the main scene.
    void ShowVideoTexture(bool show) override;
    // ---- end of the video texture ----
    // ---- Weather (renderer_weather.cpp) ----
    // The sky step the scripts reach as the weather and the main scene draws; not owned, null for none.
    void SetWeatherStep(IWeatherStep* step);
    // What the main scene's step updates once a frame before drawing; not owned, null for none.
    void SetFogOfWar(IFogOfWarUpdate* update) { sceneStep.SetFogOfWar(update); }
    IFogOfWarUpdate* GetFogOfWar() const { return sceneStep.GetFogOfWar(); }
    // The skinning, water and mirror passes the main scene's step runs once a frame; not owned, null for none.
    void SetSceneFramePasses(ISceneFramePasses* passes) { sceneStep.SetFramePasses(passes); }
    ISceneFramePasses* GetSceneFramePasses() override { return sceneStep.GetFramePasses(); }
    IWeatherStep* GetWeatherStep() const { return weatherStep; }
    IWeather* GetWeather() override;
    void EnableWeather(bool enable) override;
    // ---- end of the weather ----
    // The scene depth texture's owner (renderer_depth_texture.cpp); not owned, null for none. `Init`
    // gives it `render`/`INTZ` before the managers start, so a configuration without depth textures
    // never makes one.
    void SetDepthTextureStep(IDepthTextureStep* step) { depthTextureStep = step; }
    void SetDepthTextureEnabled(bool enable) override;
    bool IsDepthTextureEnabled() override;
    // The post-process pipeline draws the scene over the depth-buffer step's texture.
    bool SupportsSoftParticles() override;
    // A texture cannot be sampled while it is the bound depth: before the translucent queues the scene step
    // copies its target's depth, and the depth semantic of that target reads the copy. Only while soft
    // particles are supported and the target draws over a depth texture.
    void CopySceneDepth(RenderTarget* target);
    // The depth a technique samples for the target: the copy taken for it, else its depth texture, or null.
    ITexture* GetSampledDepth(const RenderTarget* target) const;
    void ReleaseSceneDepthCopy();
    // Texture groups, clips and the atlas table (renderer_texture_groups.cpp).
    // Reads the atlas table when `render`/`UseTextureAtlas` is on and `render`/`TextureAtlasConfig` names it.
    void StartBeforeInit() override;
    ITextureGroup* CreateTextureGroup(common::AsyncData* resource) override;
    ITextureGroup* LoadTextureGroup(const char* path, int32_t levels, int32_t samplerWord1,
                                    int32_t samplerWord2) override;
    bool GetAtlasSubTexture(const char* name, ITexture** atlas, float* rect) override;
    IVirtualTexture* CreateVirtualTexture(const char* path, bool atlas, bool thumbnail, bool levelOfDetail) override;
    bool WantsProjectedSize() override;
    // End of texture groups.
    // Numbered render targets (renderer_targets.cpp): "texture_target" and "surface_target" targets of the
    // registry; ids 1 to 254, 0 when none can be made.
    uint8_t RegisterRenderTarget(ITexture* destination, ITexture* target, uint64_t depthFormat,
                                 uint32_t cubeFace) override;
    uint8_t RegisterRenderTargetSurface(ITexture* destination, uint32_t width, uint32_t height, uint64_t colorFormat,
                                        uint64_t depthFormat, uint32_t multisample, uint32_t cubeFace) override;
    IRenderTarget* GetRenderTarget(uint8_t id) override;
    IRenderTarget* FindRenderTarget(const char* name) override;
    // The back buffer is never released; a released default target gives way to it, and this frame's
    // entries drawing into the target are dropped.
    void UnregisterRenderTarget(uint8_t id) override;
    bool SetCurrentRenderTarget(uint8_t id) override;
    // The size of the mode the device was made in; false (0 x 0) before Init.
    bool GetViewportSize(int32_t* width, int32_t* height) override;
    // Read-back (renderer_read_back.cpp), top row first: nothing for the back buffer, a target without a
    // single-sampled colour surface or a format the image library cannot reach.
    void ReadRenderTargetData(std::shared_ptr<image::Surface>& out, uint8_t id, uint64_t format) override;
    // 0xAARRGGBB; 0 for an unknown or unreadable target and a pixel outside it.
    uint32_t ReadRenderTargetPixel(uint8_t id, int32_t x, int32_t y) override;
    // End of numbered render targets.
    // Memory reports (renderer_memory.cpp): the figures of the managers the render module hands over,
    // with the render targets' and render contexts' own; none reports those managers as empty.
    void SetMemoryFigures(IRendererMemory* figures) { memoryFigures = figures; }
    uint64_t GetTextureMemoryUsed() override;
    // "texture_mem_size", "render_target_mem_size" and "vertex_buffer_mem_size", in bytes.
    void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>& entries) override;
    // "Zubo" / "Renderer" with a "VertexPoolDynamic", "VertexBuffer", "IndexBuffer" and "RenderContext"
    // node, each with its "mem_size" in bytes.
    void GetDebugMemoryInfo(utils::XmlDocHandle& report) override;
    // End of memory reports.
    // Resources handed to the renderer (renderer_resources.cpp). The default resource and the built-in
    // materials are new objects the caller releases; device resources wait in the list until taken for
    // their creation on the device.
    IRenderResource* CreateDefaultResource() override;
    IMaterial* GetBuiltinMaterial(int32_t kind, int32_t variant) override;
    void AddDeviceResources(IDeviceResource* const* resources, size_t count) override;
    std::vector<IDeviceResource*> TakeDeviceResources() { return deviceResources.Take(); }

private:
    struct Entry {
        RenderStep* step = nullptr;
        ISceneContext* sceneContext = nullptr;
        RenderTarget* target = nullptr;
        RenderOperationList* operations = nullptr;
        uint32_t kind = 0;
    };

    class DeviceCallback : public IDeviceCallback {
    public:
        explicit DeviceCallback(Renderer& renderer) : renderer(renderer) {}
        void OnDeviceLost() override;
        void OnDeviceRestored() override;

    private:
        Renderer& renderer;
    };

    RenderStep* BuiltInStep(uint32_t kind);
    void RunEntry(Entry& entry, bool& prepared);
    // The post-process chain the entry's scene runs through, or empty for none.
    std::string PostProcessChain(const Entry& entry) const;

protected:
    // Checks the device, releases what the frame before last deferred, clears the swap chains that
    // asked for it and waits for the render thread's frame; false when lost.
    bool PrepareFrameDrawing();
    // The scene contexts of the frame's main-scene entries, in registration order.
    std::vector<ISceneContext*> MainSceneContexts() const;
    void FinishFrameDrawing();
    // The back-buffer target, or null before Init.
    RenderTarget* BackBuffer();
    D3DDevice& GetOwner() { return owner; }
    RenderTargetMgr& GetTargets() { return targets; }

private:
    // Objects deferred in a frame are released when the frame index comes round to their list
    // again, two flips later.
    static constexpr size_t kDeferredLists = 3;

    // Whether the device can make a surface of this size (logged when not): sizes from scripts are
    // refused before anything is allocated for them. True without a device, which makes nothing.
    bool FitsDevice(int64_t width, int64_t height, const char* what) const;

    D3DDevice& owner;
    RenderTargetMgr& targets;
    DeviceCallback deviceCallback{*this};
    std::vector<Entry> entries;
    Entry* currentEntry = nullptr;
    uint8_t defaultTargetId = 0xFF;
    RenderStep defaultStep;
    RenderStep* currentStep = &defaultStep;
    uint32_t geometryDraws = 0;
    SceneForwardPipeline sceneStep;
    RenderStep plainStep;
    UIRenderStep uiStep;
    std::vector<std::unique_ptr<CustomStep>> customSteps;
    size_t usedCustomSteps = 0;
    std::array<std::vector<std::shared_ptr<void>>, kDeferredLists> deferred;
    size_t frameIndex = 0;
    bool callbackRegistered = false;
    FrameTracker& tracker;
    // Set once RenderFrame waited for the render thread: Present then hands the frame over, so that
    // every wait gets its delimiter even when the device is lost in between.
    bool frameWaited = false;
    int32_t frameValue = 0;
    utils::FrameTimer frameTimer;
    double frameTime = 0.0;
    float redirectScale = 1.0f;
    QualityTables qualityTables;
    RenderManagerSet managers;
    IPrimitivesManager* primitivesManager = nullptr;
    // Post-process pipeline: not owned.
    IPostProcessPipeline* postProcess = nullptr;
    uint32_t backgroundColor = 0xFF000000;
    ITextServices* textServices = nullptr;
    IRendererTechniques* techniques = nullptr;
    void StartTechniques();
    IRendererEffectCaches* effectCaches = nullptr;
    bool cancelEffectCacheTasksOnLost = true;
    bool perFrameForceThreadContext = false;
    // The `render` options the globals, the texture manager, the shadow maps and the post-process
    // pipeline take once the device exists (renderer_start_options.cpp); the mode carries
    // `render`/`MultiSample`.
    void ApplyStartOptions(const RenderMode& mode);
    // Gives the pipeline the blend buffer, the forced redirect and the redirect's sample count that
    // Init decided.
    void ApplyPipelineStartOptions();
    struct PipelineStartOptions {
        bool blendBuffer = false;
        bool forcedRedirect = false;
        uint32_t sampleCount = 0;
    };
    // Set by Init; a pipeline set later takes them too.
    bool pipelineOptionsDecided = false;
    PipelineStartOptions pipelineStart;
    DrawStatsSink drawStatsSink;
    std::vector<uint32_t> sceneContextExtra;

    // Renderer services and settings.
    void ReleaseServiceResources();
    // Hands the request to the screenshot service; false (no task) without the service or a device.
    bool StartScreenshot(ScreenshotRequest request, common::AsyncData** task);
    IRendererTextures* textures = nullptr;
    RenderDataQueue renderData;
    IRenderQualityListener* qualityListener = nullptr;
    RenderQuality renderQuality;
    uint32_t debugMode = 0;
    // Read by effects made on loader threads.
    std::atomic<bool> hdrPipelineMacros{false};
    std::atomic<bool> transposeEnabled{false};
    std::atomic<bool> screenSizeParameter{false};
    std::atomic<bool> flushTransparentDrawCall{false};
    // Nothing sets it: textures with mipmaps of their own would refuse the skip level.
    bool mipmapTexture = false;
    TechniqueNameMap techniqueNames;
    ITexture* preintegratedGF = nullptr;
    ITexture* pixelTexture = nullptr;
    int32_t pixelTextureWidth = 0;
    int32_t pixelTextureHeight = 0;
    IScreenshots* screenshots = nullptr;
    bool captureScreenOpaqueMap = false;
    bool activeScreenOpaqueMap = false;
    ITexture* opaqueMapTexture = nullptr;
    ITexture* sceneDepthCopy = nullptr;
    // The target whose depth the copy holds this frame.
    const RenderTarget* sceneDepthSource = nullptr;
    // Asked for by a type-2 debug status: the next RenderSteps records its entries' kinds.
    bool stepListWanted = false;
    std::vector<uint32_t> recordedStepKinds;
    void RecordStepList();
    // Hands the shown video quad to the frame's first main-scene entry.
    void DrawVideoPrimitive();
    IVideoPrimitive* videoPrimitive = nullptr;
    bool videoTextureShown = false;
    // Weather: not owned.
    IWeatherStep* weatherStep = nullptr;
    IDepthTextureStep* depthTextureStep = nullptr;
    // Not owned.
    IExtTechniqueLookup* extTechniques = nullptr;
    IRenderEffectFactory* renderEffects = nullptr;
    IRendererMemory* memoryFigures = nullptr;
    IDecalServices* decals = nullptr;
    RendererMemoryFigures GetMemoryFigures() const;
    DeviceResourceList deviceResources;
};

}  // namespace zubo::render
