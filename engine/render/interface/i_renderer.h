#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/interface/i_render_operation.h"

namespace zubo::utils {
class IXmlDoc;
class XmlDocHandle;
struct MemoryUsageEntry;
}  // namespace zubo::utils

namespace zubo::common {
class AsyncData;
}

namespace zubo::dyntex {
class IDataProvider;
}

namespace zubo::image {
class Surface;
class VolumeData;
}  // namespace zubo::image

namespace zubo::render {

// The render mode as the game, the client and the renderer pass it.
struct RenderMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t colorDepth = 0;
    bool windowed = true;
    int32_t multisample = 0;
    bool verticalSync = false;

    bool operator==(const RenderMode&) const = default;
};

class IDeviceCallback {
public:
    virtual ~IDeviceCallback() = default;
    virtual void OnDeviceLost() = 0;
    virtual void OnDeviceRestored() = 0;
};

class IFont;

// A text the renderer draws on top of the frame, in its font (none: the renderer's default); the
// game changes it every frame.
class ITextObject {
public:
    virtual void SetText(const char* text) = 0;
    virtual void SetColor(uint32_t color) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Release() = 0;
    // The text's character encoding goes with the text.
    virtual void SetText(const char* text, int32_t encoding) = 0;
    virtual const char* GetText() = 0;
    virtual int32_t GetEncoding() = 0;
    virtual bool IsVisible() = 0;
    virtual void SetFont(IFont* font) = 0;
    virtual IFont* GetFont() = 0;

protected:
    ~ITextObject() = default;
};

// The renderer's default resource object, kept and released by the game.
class IRenderResource {
public:
    virtual void Release() = 0;

protected:
    ~IRenderResource() = default;
};

// A resource to create on the device before the load that needs it runs.
class IDeviceResource;

class ICameraBase;
class ICustomStep;
class IMaterial;
class IMaterialGroup;
class IMaterialGroupData;
class IMaterialMgr;
class IRenderTarget;
class IShaderParam;
class ISceneContext;
class ISceneFramePasses;
class ITechnique;
class RenderContext;
class ITexture;
class ITextureGroup;
class IVirtualTexture;
class ITextureShader;
class IWeather;
class ShaderMacro;
class IExtTechnique;
class IRenderEffect;
class ILightBase;
class ILightUsage;
class IPostProcessTarget;
class RenderOverrides;
class IRenderData;
class IPrimitives;
class IDecal;
class IRenderView;
struct SceneColors;
struct EffectCacheEntry;
struct MacroStatisticRecord;
struct ShaderMacroSet;

// A script callable handed over by the render module, which keeps one reference to it for as long
// as the renderer holds it; the renderer never touches its count.
using ScriptCallable = void;

// The debug view mode that tells the batches apart (0 none, 1 materials, 2 lighting).
inline constexpr int32_t kDebugViewBatch = 3;

// The renderer ("IRenderer_1.49") as the game object and the frame loop drive it.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual bool Init(void* window, const RenderMode& mode) = 0;
    // 0 on success; otherwise the old mode stays.
    virtual int32_t SetRenderMode(const RenderMode& mode) = 0;
    virtual void StartAfterInit() = 0;
    virtual void StartBeforeInit() = 0;
    // True when the rendering context must be re-bound on the main thread every frame.
    virtual bool NeedsContextRebind() = 0;
    // Once per game update: sprites and dynamic textures advance, animated materials move.
    virtual void Update() = 0;
    virtual bool CheckDevice() = 0;
    virtual int32_t SetFrameValue(int32_t value) = 0;
    virtual bool SetStage(uint32_t stage) = 0;
    virtual int32_t PostProcess() = 0;
    virtual void FlipFrameParity() = 0;
    // 0 when the device is lost.
    virtual int32_t FinishFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void Present() = 0;
    virtual void SetCaptureSeries(bool last) = 0;
    // White is 0xFFFFFFFF; the game's texts are visible with encoding 2.
    virtual ITextObject* CreateText(const char* text, uint32_t color, float x, float y, int32_t visible,
                                    int32_t encoding) = 0;
    virtual IRenderResource* CreateDefaultResource() = 0;
    // Appends to the list of resources to create on the device.
    virtual void AddDeviceResources(IDeviceResource* const* resources, size_t count) = 0;
    // Queues a capture of the next frame into the file; the save request (an asynchronous task
    // of the renderer, pending until the file is written) is handed back through request.
    virtual void SaveScreenshot(const char* path, int32_t a, int32_t b, common::AsyncData** request) = 0;
    // Bytes the textures take.
    virtual uint64_t GetTextureMemoryUsed() = 0;
    // Appends the renderer's memory report.
    virtual void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>& entries) = 0;

    // A new material group with one reference for the caller, or null.
    virtual IMaterialGroup* CreateMaterialGroup() = 0;
    // Material groups hand themselves and their data back here at their last release.
    virtual void DestroyMaterialGroup(IMaterialGroup* group) = 0;
    virtual void DestroyMaterialGroupData(IMaterialGroupData* data) = 0;
    virtual IMaterialMgr* GetMaterialMgr() = 0;
    // A new instance of the material, owned by the caller.
    virtual IMaterial* CreateMaterialInstance(IMaterial* material) = 0;
    // A new material with the name and content of the loaded one, for a reloaded group.
    virtual IMaterial* CopyMaterial(IMaterial* material) = 0;
    virtual void BeginTechniqueRebuild() = 0;
    virtual void EndTechniqueRebuild() = 0;
    // Null when no render target has the name.
    virtual IRenderTarget* FindRenderTarget(const char* name) = 0;
    // A parameter of a value type and element count, by name or by semantic id.
    virtual IShaderParam* CreateShaderParam(const char* name, uint32_t type, uint32_t count) = 0;
    virtual IShaderParam* CreateShaderParamById(uint32_t id, uint32_t type, uint32_t count) = 0;
    // With one reference for the caller, or null. A mip count of -1 asks for the full chain; materials
    // pass -3, 0, 0. The task, when asked for, receives the load still running or null.
    virtual ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                                  common::AsyncData** task, int32_t flag) = 0;
    // "file::technique", with one reference for the caller, or null.
    virtual ITechnique* CreateTechniqueByFullName(const char* fullName) = 0;
    // A technique of render states only; with one reference for the caller, or null.
    virtual ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) = 0;
    // The technique of an effect file, the renderer's global macros added to the set given; with one
    // reference for the caller, or null.
    virtual ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro* macros, bool preload,
                                        const char* extra) = 0;
    // The scale of the reduced-resolution target the frame is drawn into; with rebuild the
    // target is made again at once. Logs "!!!!!!!!!!!! set redirect scale from %f to %f".
    virtual void SetRedirectScale(float scale, bool rebuild) = 0;
    // The device made at start-up: kDeviceD3D9 or kDeviceGL.
    virtual int32_t GetDeviceType() = 0;

    static constexpr int32_t kDeviceD3D9 = 0;
    static constexpr int32_t kDeviceGL = 2;
    // Materials for scripts, each with one reference for the caller, or null: the material of a
    // material file, of a loaded material resource, a new one of a technique, a copy of another.
    virtual IMaterial* LoadMaterial(const char* path) = 0;
    virtual IMaterial* CreateMaterialFromResource(common::AsyncData* resource) = 0;
    virtual IMaterial* CreateMaterialFromTechnique(ITechnique* technique) = 0;
    virtual IMaterial* CloneMaterial(IMaterial* material) = 0;
    // The renderer's built-in material of a kind and a variant: a material over its simple technique
    // of that screen mode and blend mode (0, 0: lines in one colour; 1, 10: the scene background's
    // two blended screen textures), with one reference for the caller, or null.
    virtual IMaterial* GetBuiltinMaterial(int32_t kind, int32_t variant) = 0;
    // Material group data for scripts, with one reference for the caller, or null: of a .mtg
    // file, of a loaded resource, a copy of other data.
    virtual IMaterialGroupData* LoadMaterialGroupData(const char* path) = 0;
    virtual IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData* resource) = 0;
    virtual IMaterialGroupData* CloneMaterialGroupData(IMaterialGroupData* data) = 0;
    // Textures for scripts, each with one reference for the caller, or null. Formats are the image
    // library's 64-bit pixel-format values; 0 is the default colour format.
    virtual ITexture* LoadTextureEx(const char* name, uint64_t format, int32_t a, int32_t b, int32_t c,
                                    int32_t mipCount, int32_t type, int32_t filter, int32_t d, int32_t asyncPriority,
                                    common::AsyncData** task, bool fullLoadMipmap) = 0;
    virtual ITexture* CreateEmptyTexture(const char* name, int32_t width, int32_t height, uint64_t format,
                                         bool renderTarget, int32_t mipLevels, int32_t a, int32_t b) = 0;
    virtual ITexture* CreateColorTexture(int32_t width, int32_t height, uint32_t color, uint64_t format, bool flag) = 0;
    // An empty volume texture of side x side x depth texels and one level, with one reference for the
    // caller, or null; format 0 is the default colour format with alpha.
    virtual ITexture* CreateVolumeTexture(const char* name, uint32_t side, uint32_t depth, uint64_t format) = 0;
    // Writes level 0 of a volume texture whole; false for any other texture or one without storage.
    virtual bool WriteVolumeTexture(ITexture* texture, const std::shared_ptr<image::VolumeData>& volume) = 0;
    // A texture fed by the provider, which it keeps alive for as long as it needs it.
    virtual ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider) = 0;
    // Random noise; only the A8R8G8B8 format is made.
    virtual ITexture* CreateNoiseTexture(int32_t seed, float frequency, uint64_t format, int32_t width,
                                         int32_t height) = 0;
    // Texture groups for scripts, with one reference for the caller, or null: of a loaded resource,
    // of a file (scripts pass -1, 0, 0: load at once).
    virtual ITextureGroup* CreateTextureGroup(common::AsyncData* resource) = 0;
    virtual ITextureGroup* LoadTextureGroup(const char* path, int32_t a, int32_t b, int32_t c) = 0;
    // The atlas texture (with one reference for the caller) and the rectangle (x, y, w, h, fractions of the atlas)
    // of a texture file packed into an atlas; false when no active atlas group packs it.
    virtual bool GetAtlasSubTexture(const char* name, ITexture** atlas, float* rect) = 0;
    // The effects' texture holder of a file: the packed sub-texture of an atlas (with the atlas flag), a
    // thumbnail, levels of detail or the file itself, with one reference for the caller, or null.
    virtual IVirtualTexture* CreateVirtualTexture(const char* path, bool atlas, bool thumbnail, bool levelOfDetail) = 0;
    // Whether effects report their projected size this frame: thumbnails weigh them for the texture budget.
    virtual bool WantsProjectedSize() = 0;

    // Texture loading for scripts. Skip levels (0 to 3 mip levels dropped) apply to DDS files the
    // rule matches; suffix and appendix name the files mobile devices read.
    virtual void SetTextureSkipLevel(const char* rule, uint32_t level) = 0;
    virtual void SetTextureManageMode(uint32_t mode) = 0;
    virtual void SetTextureBaseQuality(uint32_t quality) = 0;
    virtual void ApplyTextureQuality() = 0;
    virtual void SetTextureSuffix(const char* suffix) = 0;
    virtual void SetTextureAppendix(const char* appendix) = 0;
    // The texture budget manager's three values: the budget, the loads started in one frame, and
    // the frames a dropped texture waits before it is unloaded.
    virtual void SetTextureBudget(uint32_t budget) = 0;
    virtual void SetTextureBudgetLoadsPerFrame(uint32_t loads) = 0;
    virtual void SetTextureBudgetTimeToLive(uint32_t frames) = 0;
    virtual void ReloadTexture(const char* path) = 0;
    virtual void ReloadAllTextures() = 0;
    // Asks the device.
    virtual bool IsTextureFormatSupported(uint64_t format) = 0;
    virtual bool IsAstcSupported() = 0;
    virtual bool IsAstcUsed() = 0;
    virtual void SetUseAstc(bool use) = 0;

    // Fonts and texts for scripts. A font name already in use gives the existing font.
    virtual IFont* CreateFont(const char* fontName, const char* faceName, float size, bool antiAliased,
                              int32_t encoding, int32_t weight) = 0;
    virtual IFont* CreateFontFromFile(const char* fontName, const char* fileName, float size, bool antiAliased,
                                      int32_t encoding, const char* faceName) = 0;
    // Null when no font has the name.
    virtual IFont* FindFont(const char* name) = 0;
    virtual void ReleaseFont(IFont* font) = 0;
    virtual void ReleaseText(ITextObject* text) = 0;
    virtual ITextureShader* CreateTextureShader() = 0;
    virtual void ReleaseTextureShader(ITextureShader* shader) = 0;
    virtual IWeather* GetWeather() = 0;

    // A marker for graphics debuggers.
    virtual void SetPerfUserMark(const char* mark) = 0;
    virtual double GetFrameTime() = 0;
    // XML reports: the shared objects (type 1) or the render contexts the previous frame drew
    // (type 2), the memory figures, and one resource file's memory into the document given.
    virtual void GetDebugStatus(utils::XmlDocHandle& report, uint32_t type) = 0;
    virtual void GetDebugMemoryInfo(utils::XmlDocHandle& report) = 0;
    virtual void GetResFileMemInfo(const char* resource, utils::IXmlDoc* document) = 0;
    // The debug view mode of the frame: 0 without one (kDebugViewBatch and its kin).
    virtual int32_t GetDebugViewMode() { return 0; }
    // Whether models hand their screen size to their materials (their screen-size parameter).
    virtual bool IsScreenSizeParameterWanted() { return false; }
    // Renderer-wide: while on, the trails face the camera with the x of its direction negated.
    virtual void SetTransposeEnable(bool) {}
    virtual bool GetTransposeEnable() { return false; }

    // Draw items for the world, models and effects: a new item of the renderer's pool, a copy of another
    // (geometry, matrices, material or technique, states, samplers, queue, lighting), and their return.
    virtual RenderContext* CreateRenderContext() = 0;
    // Queues render data for their preparation on the main thread at the next frame's start, before
    // anything is drawn; the caller keeps the data and forgets them here before destroying them.
    virtual void PrepareRenderData(IRenderData* data) = 0;
    virtual void ForgetRenderData(IRenderData* data) = 0;
    virtual RenderContext* CloneRenderContext(const RenderContext* source) = 0;
    // False (logged) for an item the pool did not hand out.
    virtual bool ReleaseRenderContext(RenderContext* item) = 0;
    // An item's parameter overrides (textures by sampler id, matrices by id), the caller's until it
    // destroys them here; the items using them must drop them first.
    virtual RenderOverrides* CreateOverrides() = 0;
    virtual void DestroyOverrides(RenderOverrides* overrides) = 0;
    // A scene context whose items reach the post-process target their technique names and, when their
    // material allows, "[BlendBuffer]"; the caller's until its Release.
    virtual ISceneContext* CreateSceneContext() = 0;
    // A target of the post-process pipeline by name (a container target, "[BlendBuffer]"); null when the
    // pipeline has none of the name. Any thread.
    virtual std::shared_ptr<IPostProcessTarget> GetRenderTargetByName(const char* name) = 0;
    // The words every material group loaded by path is handed before it loads: the path hashes of the
    // scene file loaded last, which replace the list as a whole.
    virtual const std::vector<uint32_t>& GetSceneContextExtra() = 0;
    virtual void SetScenePathHashes(const std::vector<uint32_t>& hashes) = 0;
    // A render light of the kind (1 point, 2 spot, 3 direction), the caller's until its Release; null for
    // other kinds and while 65536 lights live.
    virtual ILightBase* CreateLight(uint32_t kind) = 0;
    // A list of at most the capacity's lights, the caller's until its Release.
    virtual ILightUsage* CreateLightUsage(uint32_t capacity) = 0;
    // A camera in the device's depth convention whose target operations find the renderer's targets;
    // the caller's until it gives it back through DestroyRenderCamera.
    virtual ICameraBase* CreateRenderCamera() = 0;
    virtual void DestroyRenderCamera(ICameraBase* camera) = 0;
    // The main render target's (255) size in pixels; false when there is none.
    virtual bool GetMainTargetSize(int32_t* width, int32_t* height) = 0;
    // Targets no longer share depth surfaces by request: the pipeline shares the scene depth itself.
    // Logs "EnableRenderTargetSharingDS is deprecated!" where the device could share depth.
    virtual void EnableRenderTargetSharingDS(bool enable) = 0;

    // The depth-buffer step's switch: off, it makes no scene depth texture from its next creation on.
    virtual void SetDepthTextureEnabled(bool enable) = 0;
    virtual bool IsDepthTextureEnabled() = 0;
    // Whether the scene is drawn over a depth texture that soft particles can fade against.
    virtual bool SupportsSoftParticles() = 0;
    // The frame's render steps. An entry of the kind draws its scene context into the target of
    // the id (0: the default target) after applying the operations; it becomes the current one.
    virtual void AddRenderStep(uint32_t kind, uint8_t targetId, ISceneContext* sceneContext,
                               RenderOperationList* operations) = 0;
    // A script's step drawn into the back buffer.
    virtual void AddCustomStep(std::shared_ptr<ICustomStep> custom) = 0;
    // A view of the screen that a step of its own draws into: the id of a target with no texture
    // (it draws into the back buffer), 0 when no id is free. ReleaseView gives it back.
    virtual uint8_t CreateScreenView() = 0;
    virtual void ReleaseView(uint8_t id) = 0;
    // Into the current entry's scene context; logs "Current RenderStep is NULL!" without one.
    virtual void AddRenderContext(RenderContext* item) = 0;
    virtual void RenderSteps() = 0;
    virtual int32_t GetFrameValue() = 0;
    // Keeps the object until the frame after next has run its steps; true.
    virtual bool DeferRelease(std::shared_ptr<void> object) = 0;
    virtual void ReleaseDeferred() = 0;
    // The render script module's frame callbacks: each slot starts empty and keeps what it is
    // given until it is given something else.
    virtual ScriptCallable* GetLogicCallback() = 0;
    virtual void SetLogicCallback(ScriptCallable* callable) = 0;
    virtual ScriptCallable* GetPostLogicCallback() = 0;
    virtual void SetPostLogicCallback(ScriptCallable* callable) = 0;
    virtual ScriptCallable* GetEndOfFrameCallback() = 0;
    virtual void SetEndOfFrameCallback(ScriptCallable* callable) = 0;
    virtual ScriptCallable* GetRenderCallback() = 0;
    virtual void SetRenderCallback(ScriptCallable* callable) = 0;
    virtual ScriptCallable* GetPostWorldRenderCallback() = 0;
    virtual void SetPostWorldRenderCallback(ScriptCallable* callable) = 0;

    // Numbered render targets: ids 1 to 254, 0 when the target cannot be made. Formats are 64-bit
    // pixel-format values.
    virtual uint8_t RegisterRenderTarget(ITexture* destination, ITexture* target, uint64_t depthFormat,
                                         uint32_t cubeFace) = 0;
    virtual uint8_t RegisterRenderTargetSurface(ITexture* destination, uint32_t width, uint32_t height,
                                                uint64_t colorFormat, uint64_t depthFormat, uint32_t multisample,
                                                uint32_t cubeFace) = 0;
    // Null for an id no target has.
    virtual IRenderTarget* GetRenderTarget(uint8_t id) = 0;
    virtual void UnregisterRenderTarget(uint8_t id) = 0;
    // False for an id no target has.
    virtual bool SetCurrentRenderTarget(uint8_t id) = 0;
    // A new surface of the target's size and pixels in the format; empty for an unknown id.
    virtual void ReadRenderTargetData(std::shared_ptr<image::Surface>& out, uint8_t id, uint64_t format) = 0;
    virtual uint32_t ReadRenderTargetPixel(uint8_t id, int32_t x, int32_t y) = 0;
    virtual bool GetViewportSize(int32_t* width, int32_t* height) = 0;
    virtual void SetBackgroundColor(uint32_t color) = 0;
    virtual void SetRtMemAutoClear(bool enable) = 0;

    // Screen captures start a capture task and hand it back through task. The task's progress is
    // above 0 while it runs, 0 on success, below 0 on failure; a task whose `word` is set to 1 is
    // released by the renderer when it ends, since nobody waits for it.
    virtual bool SaveScreenToFile(const char* file, int32_t format, bool threading, common::AsyncData** task) = 0;
    // The region (uvX, uvY, uvWidth, uvHeight) in fractions of the screen from its bottom left,
    // scaled to width by height.
    virtual bool SaveScreenToFileEx(const char* file, int32_t width, int32_t height, float uvX, float uvY,
                                    float uvWidth, float uvHeight, int32_t format, bool threading,
                                    common::AsyncData** task) = 0;
    // Writes width x height 32-bit pixels into the buffer, which the task keeps until it ends.
    virtual bool SaveScreenToArray(std::shared_ptr<std::vector<uint8_t>> pixels, int32_t width, int32_t height,
                                   int32_t flags, common::AsyncData** task) = 0;
    // Copies the current screen into the texture.
    virtual bool SaveScreenToTexture(ITexture* texture) = 0;

    // The post-process pipeline, its stages named as its description names them.
    virtual void SetPostProcessActive(const char* name, bool active) = 0;
    virtual void SetPostProcessTestClear(bool enable) = 0;
    virtual bool IsPostProcessSupported(const char* name) = 0;
    virtual int32_t GetPostProcessDrawState(const char* name) = 0;
    virtual void SetPostProcessDrawState(const char* name, int32_t state) = 0;
    virtual bool IsHighRenderQualitySupported() = 0;
    // Switches the quality level (0 to 4) at once.
    virtual void SetRenderQuality(int32_t quality) = 0;
    // The material of a stage's command, or null; the caller takes no reference.
    virtual IMaterial* GetPostProcessMaterial(const char* name, int32_t command) = 0;
    virtual int32_t GetPostProcessCmdCount(const char* name) = 0;
    virtual void SetEffectSubstitute(const char* name, const char* substitute) = 0;
    // Appends the active stages' names in pipeline order.
    virtual void GetActivePostProcesses(std::vector<std::string>& names) = 0;
    virtual void ClearInactivePostProcesses() = 0;
    virtual bool InsertPostProcessTarget(const char* name, int32_t targetId) = 0;
    virtual bool RemovePostProcessTarget(const char* name) = 0;
    virtual void SetDrawPostPPStageWithSceneDepth(bool enable) = 0;
    // Null clears the stage's input.
    virtual void SetPostProcessInputTexture(const char* name, ITexture* texture) = 0;
    virtual void AddBlurArea(int32_t left, int32_t right, int32_t top, int32_t bottom) = 0;
    virtual void ClearBlurAreas() = 0;
    virtual void ReloadPostProcess() = 0;
    virtual void ReloadPostProcessFromFile(const char* path) = 0;
    virtual void SetCaptureScreenOpaqueMap(bool enable) = 0;
    virtual void SetActiveScreenOpaqueMap(bool enable) = 0;

    // The reduced-resolution target the scene is drawn into before post-processing.
    virtual void SetForceRedirect(bool enable) = 0;
    virtual float GetRedirectScale() = 0;
    virtual void SetRedirectFloatFormat(uint64_t format) = 0;
    virtual void RebuildRedirectTarget() = 0;
    virtual void SetMsaaSampleCount(int32_t count) = 0;

    // The extension of the type (glow, outline, water, ...), initialised on first use; null when there
    // is none. Check mode 0 takes it whatever the device, 1 only when the device meets its needs,
    // 2 falls back to a kind the device meets.
    virtual IExtTechnique* GetExtTechnique(uint32_t type, int32_t checkMode) = 0;
    // The effect drawing with a technique type: the water kinds 8 and 9, the advanced one falling back to
    // the simple one on a device that fails it; null for other types. The caller releases it.
    virtual IRenderEffect* CreateRenderEffect(uint32_t techniqueType, int32_t flag) = 0;
    // The main scene's once-a-frame passes (the skin cache among them); null before the render module
    // installs them.
    virtual ISceneFramePasses* GetSceneFramePasses() = 0;
    // The render layer a material's technique asks for (its integer annotation "RenderLayer"); 0 for
    // none.
    virtual uint32_t GetMaterialRenderLayer(IMaterial* material) = 0;
    virtual void SetPlaneShadowBlend(bool enable) = 0;
    virtual void SetSmoothOutlineDepthTest(bool enable) = 0;
    virtual void SetPointLightRef(float red, float green, float blue, float alpha) = 0;

    // Scene switches.
    virtual void SetShadowMapRenderSkip(bool skip) = 0;
    // The shadow maps' switches and, with the rebuild, the materials' shadow macros.
    virtual void EnableShadowMap(bool enable, bool shaderRebuild, bool softShadow) = 0;
    // The direction of the sun the volumetric light and the sun's screen position follow; null for none.
    virtual void SetSunLightDirection(const std::array<float, 3>* direction) = 0;
    virtual void SetFlushTransparentDrawCall(bool enable) = 0;
    virtual void EnableAlphaTestPreDepth(bool enable) = 0;
    virtual void ShowVideoTexture(bool show) = 0;
    virtual void EnableWeather(bool enable) = 0;

    // Effect and shader caches. False when a preload runs already.
    virtual bool PreloadEffectCache(const EffectCacheEntry* entries, uint32_t count) = 0;
    // (0, 0) when no preload runs.
    virtual void GetPreloadEffectCacheProgress(int32_t* done, int32_t* total) = 0;
    virtual void CreateEffectCacheFromFile(const char* file, const char* first, const char* second, int32_t value) = 0;
    virtual void CreateEffectCache(const ShaderMacroSet& macros, const char* first, const char* second,
                                   int32_t value) = 0;
    // From 0 to 1.
    virtual float GetCreateEffectCacheProgress() = 0;
    virtual void SetSeparateCacheFile(const char* file) = 0;
    virtual void CacheShaderSeparate(int32_t index) = 0;
    virtual void SaveCachedShaders(const char* folder) = 0;
    virtual void SetBinaryCacheBehavior(int32_t behavior) = 0;
    virtual void EnableTechniqueCache(bool enable) = 0;
    virtual void EnableTechniqueMap(bool enable) = 0;
    virtual void ReloadAllMaterials() = 0;

    // Technique preloading: a null technique name preloads the whole effect.
    virtual bool PreLoadEffect(const char* file, const char* technique) = 0;
    virtual void PreLoadTech(const char* fullName, std::vector<std::pair<std::string, std::string>> macros) = 0;

    // Statistics of the macro combinations techniques were requested with, in the renderer's order.
    virtual void GetMacroStatistics(std::vector<MacroStatisticRecord>& records) = 0;
    virtual void ClearMacroStatistics() = 0;
    virtual void SetMacroStatisticState(bool collect) = 0;
    virtual void SetMacroStatisticLevel(int32_t level) = 0;
    virtual void SetHdrPipelineMacrosEnable(bool enable) = 0;
    virtual void SetInternalRebuildTechAsync(bool enable) = 0;

    // The graphics library's context of the calling thread.
    virtual void SetPerFrameForceThreadContext(bool force) = 0;
    virtual void SetThreadContext(int32_t context) = 0;
    virtual int32_t GetThreadContext() = 0;

    // Retained meshes built vertex by vertex (primitive type, stream-0 layout flags, construction
    // flag); null while no primitives manager is present. Destroy takes only meshes made here.
    virtual IPrimitives* CreatePrimitives(uint32_t primitiveType, uint32_t layout, uint8_t flag) = 0;
    virtual void DestroyPrimitives(IPrimitives* primitives) = 0;
    // Services the renderer decides itself.
    // Material documents pass every technique name through the map scripts fill
    // ("set_effect_praser"); a replacement that does not fit in size bytes leaves the name.
    virtual void MapTechniqueName(char* name, size_t size) = 0;
    // The largest render-stage hint among the names whose macro is "TRUE" in the technique's set; 0
    // for none or no technique.
    virtual uint8_t GetRenderStageHint(ITechnique* technique) = 0;
    // The camera of the current step's scene context; null without one.
    virtual ICameraBase* GetCurrentCamera() = 0;
    // The view and the colours of the current step's scene context; null and zero without one.
    virtual IRenderView* GetCurrentView() = 0;
    virtual SceneColors GetCurrentSceneColors() = 0;
    // Loaded on first use; the renderer keeps the reference.
    virtual ITexture* GetPreintegratedGFTexture() = 0;
    // A depth-only target named "shadowmap_render_target" in the depth format (a 64-bit pixel-format
    // value); its id, 0 when it cannot be made. Its size is that of the depth surface set on it later.
    virtual uint8_t CreateShadowMapRenderTarget(uint64_t depthFormat) = 0;
    // A decal of the texture, the caller's to release; null without a decal manager.
    virtual IDecal* CreateDecal(ITexture* texture) = 0;
    // The decals' soft circular falloff; null while the decal manager has none.
    virtual ITexture* GetDecalFalloffTexture() = 0;
};

}  // namespace zubo::render
