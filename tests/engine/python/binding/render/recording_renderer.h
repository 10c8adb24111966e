/*
 * Stands in for the renderer in tests of the Python binding: requests become lines of text that a
 * test compares, and answers come from fields the test sets beforehand. Note takes finished text
 * and Record formats its arguments by type; both append to the journal inherited from the base
 * class. The objects handed out, such as fonts, texts and materials, live inside the renderer, so
 * pointers to them hold as long as it does, and a release marks them instead of destroying them.
 * Several methods share one answer field, so a test sets it before the call it wants to steer.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/game/async_data.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/script_render_records.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/python/binding/recording_textures.h"
#include "tests/engine/python/binding/render/recording_render_objects.h"

namespace zubo::python::testing {

// A capture task the test ends by hand; the renderer's "dispose when done" mark is its word.
class RecordingCaptureTask final : public common::AsyncData {
public:
    // Gives whatever the test last wrote to progress. Start and Load change nothing, so the task
    // does not move on by itself and stays at 1 until the test assigns another value.
    int32_t GetProgress() override { return progress; }
    void Start() override {}
    int32_t Load() override { return 0; }
    // Counts instead of deleting, so the object outlives a release and the test can still read it:
    // 1 shows a single release, 2 a repeated one.
    void Release() override { ++releases; }

    int32_t progress = 1;
    int32_t releases = 0;
};

// An extension technique whose answers are public fields. Table and material are independent: by
// default there is a material and no table, and a test of a kind that works through a table sets
// table and may clear hasMaterial. The material is built on the journal passed in, which must
// already be constructed.
class RecordingExtTechnique final : public render::IExtTechnique {
public:
    explicit RecordingExtTechnique(render::material_test::Journal& journal) : material(journal, "ext") {}
    uint32_t GetType() override { return type; }
    const char* GetName() override { return "<Recording>"; }
    const char* GetDescription() override { return ""; }
    bool CheckCaps() override { return true; }
    render::IParamTable* GetParamTable() override { return table; }
    void OnExtContext(render::ExtContext&) override {}
    // Points into this object, so the result is valid no longer than the technique itself. With
    // hasMaterial false the caller gets null although the material still exists.
    render::IMaterial* GetMaterial() override { return hasMaterial ? &material : nullptr; }
    // Keeps one string per call, the path and the name with a space between: "a.fx" and "T0" are
    // stored as "a.fx T0". Both pointers must be non-null, since they are read as strings at once.
    void ResetShaderTech(const char* shaderPath, const char* techniqueName) override {
        reset.push_back(std::string(shaderPath) + " " + techniqueName);
    }

    uint32_t type = 0;
    // The kind's parameters, when it keeps them in a table rather than a material.
    render::IParamTable* table = nullptr;
    bool hasMaterial = true;
    render::material_test::RecordingMaterial material;
    std::vector<std::string> reset;
};

// The recording renderer of the texture types, extended with the operations of the render module:
// each call is journalled as "renderer <call> <arguments>", and each answer is a field the test sets.
class RecordingRenderer final : public TextureRecordingRenderer {
public:
    // Type 3 makes GetExtTechnique answer for 3 and give null for other types until a test changes
    // it. The status document has to exist before the first GetDebugStatus, which attaches it
    // without creating one.
    RecordingRenderer() {
        extTechnique.type = 3;
        keptStatus.NewDocument("status");
    }

    // Writes no journal line of its own; a test looks at texts instead. visible arrives as an
    // integer and any nonzero value counts as true, so 2 and -1 both give a visible text.
    render::ITextObject* CreateText(const char* text, uint32_t color, float x, float y, int32_t visible,
                                    int32_t encoding) override {
        RecordingText& made = texts.emplace_back();
        made.SetText(text, encoding);
        made.color = color;
        made.x = x;
        made.y = y;
        made.visible = visible != 0;
        return &made;
    }
    // The downcast is unchecked, so the pointer must be one that CreateText returned. The element
    // stays in texts with its flag set, where the test can still read it.
    void ReleaseText(render::ITextObject* text) override { static_cast<RecordingText*>(text)->released = true; }
    // Journalled before Font does its lookup, so a request for a name in use leaves its line even
    // though no new font is made. Expected lines must follow the order name, face, size, smoothing
    // flag as 1 or 0, encoding, weight.
    render::IFont* CreateFont(const char* fontName, const char* faceName, float size, bool antiAliased,
                              int32_t encoding, int32_t weight) override {
        journal.push_back("renderer CreateFont " + std::string(fontName) + " " + faceName + " " + Number(size) + " " +
                          std::to_string(antiAliased) + " " + std::to_string(encoding) + " " + std::to_string(weight));
        return Font(fontName, size, weight);
    }
    // The face name goes last and in brackets, so an empty one shows as [] and not as a trailing
    // space. No weight is passed in, so a newly made font gets 256.
    render::IFont* CreateFontFromFile(const char* fontName, const char* fileName, float size, bool antiAliased,
                                      int32_t encoding, const char* faceName) override {
        journal.push_back("renderer CreateFontFromFile " + std::string(fontName) + " " + fileName + " " + Number(size) +
                          " " + std::to_string(antiAliased) + " " + std::to_string(encoding) + " [" + faceName + "]");
        return Font(fontName, size, 256);
    }
    // Looks up without a journal line, so Font can use it internally without adding to what the
    // test compares. An unknown or released name gives null.
    render::IFont* FindFont(const char* name) override {
        auto found = fontsByName.find(name);
        return found != fontsByName.end() ? found->second : nullptr;
    }
    // Erasing the name matters for the next creation: without it Font would give back the released
    // object. After "ui" is created, released and created again, fonts holds two elements, the
    // first marked released, and the map points to the second.
    void ReleaseFont(render::IFont* font) override {
        auto* recording = static_cast<RecordingFont*>(font);
        journal.push_back("renderer ReleaseFont " + recording->name);
        recording->released = true;
        fontsByName.erase(recording->name);
    }
    // The shader is given the renderer's own journal, not materialJournal, so what it records
    // there falls in sequence with the renderer's lines.
    render::ITextureShader* CreateTextureShader() override { return &shaders.emplace_back(journal); }
    void ReleaseTextureShader(render::ITextureShader* shader) override {
        static_cast<RecordingTextureShader*>(shader)->released = true;
    }
    render::IWeather* GetWeather() override { return &weather; }

    // Methods that use Note build a std::string straight from the pointer, so the text arguments
    // from here down to ReloadTexture must not be null. Record, by contrast, writes the word null
    // for a null string.
    void SetTextureSkipLevel(const char* rule, uint32_t level) override {
        Note("SetTextureSkipLevel " + std::string(rule) + " " + std::to_string(level));
    }
    void SetTextureManageMode(uint32_t mode) override { Note("SetTextureManageMode " + std::to_string(mode)); }
    void SetTextureBaseQuality(uint32_t quality) override { Note("SetTextureBaseQuality " + std::to_string(quality)); }
    void ApplyTextureQuality() override { Note("ApplyTextureQuality"); }
    void SetTextureSuffix(const char* suffix) override { Note("SetTextureSuffix " + std::string(suffix)); }
    void SetTextureAppendix(const char* appendix) override { Note("SetTextureAppendix " + std::string(appendix)); }
    void SetTextureBudget(uint32_t budget) override { Note("SetTextureBudget " + std::to_string(budget)); }
    void SetTextureBudgetLoadsPerFrame(uint32_t loads) override {
        Note("SetTextureBudgetLoadsPerFrame " + std::to_string(loads));
    }
    void SetTextureBudgetTimeToLive(uint32_t frames) override {
        Note("SetTextureBudgetTimeToLive " + std::to_string(frames));
    }
    void ReloadTexture(const char* path) override { Note("ReloadTexture " + std::string(path)); }
    void ReloadAllTextures() override { Note("ReloadAllTextures"); }
    // The format is written in decimal here, while Record passes 64-bit formats through Hex.
    // Exactly one value is supported at a time; with supportedFormat at its default that is format
    // 0.
    bool IsTextureFormatSupported(uint64_t format) override {
        Note("IsTextureFormatSupported " + std::to_string(format));
        return format == supportedFormat;
    }
    bool IsAstcSupported() override { return astcSupported; }
    bool IsAstcUsed() override { return astcUsed; }
    // Notes the request without touching astcUsed, so IsAstcUsed keeps giving the value the test
    // set.
    void SetUseAstc(bool use) override { Note("SetUseAstc " + std::to_string(use)); }
    // The result is renderModeResult whatever the mode holds, so a test of a particular outcome
    // sets that field first. The back buffer size follows multisample in the line, and vertical
    // sync comes last.
    int32_t SetRenderMode(const render::RenderMode& mode) override {
        Note("SetRenderMode " + std::to_string(mode.width) + " " + std::to_string(mode.height) + " " +
             std::to_string(mode.colorDepth) + " " + std::to_string(mode.windowed) + " " +
             std::to_string(mode.multisample) + " " + std::to_string(mode.backBufferWidth) + " " +
             std::to_string(mode.backBufferHeight) + " " + std::to_string(mode.verticalSync));
        return renderModeResult;
    }
    void SetPerfUserMark(const char* mark) override { Note("SetPerfUserMark " + std::string(mark)); }
    double GetFrameTime() override { return frameTime; }
    // Each report is a document the caller owns, or one the renderer keeps (the debug status).
    void GetDebugStatus(utils::XmlDocHandle& report, uint32_t type) override {
        Note("GetDebugStatus " + std::to_string(type));
        // The same document on each call, passed with false because keptStatus goes on owning it.
        // Content the test puts into keptStatus beforehand is what the caller reads.
        report.Attach(keptStatus.Get(), false);
    }
    void GetDebugMemoryInfo(utils::XmlDocHandle& report) override {
        Note("GetDebugMemoryInfo");
        // Made anew for each call, and needed before the attribute can be set through the handle.
        // The value is read from textureBytes through its address, so the default gives textures
        // as 4096.
        report.NewDocument("memory");
        report->SetAttrInt(nullptr, "textures", &textureBytes);
    }
    // Here the caller supplies the document and this method adds an attribute to it, so neither
    // pointer may be null.
    void GetResFileMemInfo(const char* resource, utils::IXmlDoc* document) override {
        Note("GetResFileMemInfo " + std::string(resource));
        document->SetAttrString(nullptr, "file", resource);
    }

    void Note(const std::string& call) { journal.push_back("renderer " + call); }

    // Texts, fonts and shaders sit in deques because callers and fontsByName hold pointers to the
    // elements. Adding at the end of a deque leaves those pointers valid, whereas a growing vector
    // would move its elements.
    std::deque<RecordingText> texts;
    std::deque<RecordingFont> fonts;
    std::map<std::string, RecordingFont*> fontsByName;
    std::deque<RecordingTextureShader> shaders;
    RecordingWeather weather;
    uint64_t supportedFormat = 0;
    bool astcSupported = false;
    bool astcUsed = false;
    int32_t renderModeResult = 0;
    double frameTime = 0.0;
    int32_t textureBytes = 4096;
    // The debug status the renderer keeps for itself.
    utils::XmlDocHandle keptStatus;

    // The callback setters write down whether a callable was given, then forward it to
    // NullRenderer. The qualified name is needed: an unqualified call would dispatch back to this
    // override and recurse without end. Passing null leaves "renderer SetLogicCallback null".
    void SetLogicCallback(render::ScriptCallable* callable) override {
        Record("SetLogicCallback", Held(callable));
        NullRenderer::SetLogicCallback(callable);
    }
    void SetPostLogicCallback(render::ScriptCallable* callable) override {
        Record("SetPostLogicCallback", Held(callable));
        NullRenderer::SetPostLogicCallback(callable);
    }
    void SetEndOfFrameCallback(render::ScriptCallable* callable) override {
        Record("SetEndOfFrameCallback", Held(callable));
        NullRenderer::SetEndOfFrameCallback(callable);
    }
    void SetRenderCallback(render::ScriptCallable* callable) override {
        Record("SetRenderCallback", Held(callable));
        NullRenderer::SetRenderCallback(callable);
    }
    void SetPostWorldRenderCallback(render::ScriptCallable* callable) override {
        Record("SetPostWorldRenderCallback", Held(callable));
        NullRenderer::SetPostWorldRenderCallback(callable);
    }

    // Registering stores nothing: it returns registeredId, while lookups compare against targetId.
    // Both start at 3, so a registered target is found; giving them different values lets a test
    // follow the path where the lookup fails.
    uint8_t RegisterRenderTarget(render::ITexture* destination, render::ITexture* target, uint64_t depthFormat,
                                 uint32_t cubeFace) override {
        Record("RegisterRenderTarget", destination, target, depthFormat, cubeFace);
        return registeredId;
    }
    uint8_t RegisterRenderTargetSurface(render::ITexture* destination, uint32_t width, uint32_t height,
                                        uint64_t colorFormat, uint64_t depthFormat, uint32_t multisample,
                                        uint32_t cubeFace) override {
        Record("RegisterRenderTargetSurface", destination, width, height, colorFormat, depthFormat, multisample,
               cubeFace);
        return registeredId;
    }
    // Answers for targetId before registering and after unregistering alike, since neither call
    // changes that field. Another id gives null here and false from SetCurrentRenderTarget.
    render::IRenderTarget* GetRenderTarget(uint8_t id) override {
        Record("GetRenderTarget", id);
        return id == targetId ? &target : nullptr;
    }
    void UnregisterRenderTarget(uint8_t id) override { Record("UnregisterRenderTarget", id); }
    bool SetCurrentRenderTarget(uint8_t id) override {
        Record("SetCurrentRenderTarget", id);
        return id == targetId;
    }
    void ReadRenderTargetData(std::shared_ptr<image::Surface>& out, uint8_t id, uint64_t format) override {
        Record("ReadRenderTargetData", id, format);
        // Drops whatever the caller passed in, so it sees a read that produced no surface and not
        // a leftover from an earlier one.
        out.reset();
    }
    uint32_t ReadRenderTargetPixel(uint8_t id, int32_t x, int32_t y) override {
        Record("ReadRenderTargetPixel", id, x, y);
        return pixel;
    }
    // A fixed size with no journal line, so expected values that depend on the viewport can count
    // on 1280 by 720. Both pointers are written without a check and must not be null.
    bool GetViewportSize(int32_t* width, int32_t* height) override {
        *width = 1280;
        *height = 720;
        return true;
    }
    void SetBackgroundColor(uint32_t color) override { Record("SetBackgroundColor", color); }
    void SetRtMemAutoClear(bool enable) override { Record("SetRtMemAutoClear", enable); }

    // The line holds the request without task, which Capture fills in. The return value and the
    // task are set separately, so a false answer does not hold the task back.
    bool SaveScreenToFile(const char* file, int32_t format, bool threading, common::AsyncData** task) override {
        Record("SaveScreenToFile", file, format, threading);
        return Capture(task);
    }
    bool SaveScreenToFileEx(const char* file, int32_t width, int32_t height, float uvX, float uvY, float uvWidth,
                            float uvHeight, int32_t format, bool threading, common::AsyncData** task) override {
        Record("SaveScreenToFileEx", file, width, height, uvX, uvY, uvWidth, uvHeight, format, threading);
        return Capture(task);
    }
    bool SaveScreenToArray(std::shared_ptr<std::vector<uint8_t>> pixels, int32_t width, int32_t height, int32_t flags,
                           common::AsyncData** task) override {
        // Must come before the move below, which leaves pixels empty. The cast selects the decimal
        // form: where size_t is the same type as uint64_t, the size would otherwise go through
        // Hex. A 16-byte buffer for 2 by 2 with flags 0 gives "renderer SaveScreenToArray 16 2 2
        // 0".
        Record("SaveScreenToArray", static_cast<uint32_t>(pixels->size()), width, height, flags);
        // Keeps a share in the buffer, so the test can fill or inspect it after the call has
        // returned.
        capturedInto = std::move(pixels);
        return Capture(task);
    }
    bool SaveScreenToTexture(render::ITexture* texture) override {
        Record("SaveScreenToTexture", texture);
        return answer;
    }

    void SetPostProcessActive(const char* name, bool active) override { Record("SetPostProcessActive", name, active); }
    void SetPostProcessTestClear(bool enable) override { Record("SetPostProcessTestClear", enable); }
    bool IsPostProcessSupported(const char* name) override {
        Record("IsPostProcessSupported", name);
        return answer;
    }
    int32_t GetPostProcessDrawState(const char* name) override {
        Record("GetPostProcessDrawState", name);
        return number;
    }
    void SetPostProcessDrawState(const char* name, int32_t state) override {
        Record("SetPostProcessDrawState", name, state);
    }
    bool IsHighRenderQualitySupported() override { return answer; }
    void SetRenderQuality(int32_t quality) override { Record("SetRenderQuality", quality); }
    // The same material comes back whatever the name and command, which affect the journal line
    // alone. Clearing hasPostProcessMaterial gives null instead.
    render::IMaterial* GetPostProcessMaterial(const char* name, int32_t command) override {
        Record("GetPostProcessMaterial", name, command);
        return hasPostProcessMaterial ? &postProcessMaterial : nullptr;
    }
    int32_t GetPostProcessCmdCount(const char* name) override {
        Record("GetPostProcessCmdCount", name);
        return number;
    }
    void SetEffectSubstitute(const char* name, const char* substitute) override {
        Record("SetEffectSubstitute", name, substitute);
    }
    // Appends without clearing, so names already in the vector stay in front. Nothing is
    // journalled.
    void GetActivePostProcesses(std::vector<std::string>& names) override {
        names.insert(names.end(), activePostProcesses.begin(), activePostProcesses.end());
    }
    void ClearInactivePostProcesses() override { Record("ClearInactivePostProcesses"); }
    bool InsertPostProcessTarget(const char* name, int32_t id) override {
        Record("InsertPostProcessTarget", name, id);
        return answer;
    }
    bool RemovePostProcessTarget(const char* name) override {
        Record("RemovePostProcessTarget", name);
        return answer;
    }
    void SetDrawPostPPStageWithSceneDepth(bool enable) override { Record("SetDrawPostPPStageWithSceneDepth", enable); }
    void SetPostProcessInputTexture(const char* name, render::ITexture* texture) override {
        Record("SetPostProcessInputTexture", name, texture);
    }
    void AddBlurArea(int32_t left, int32_t right, int32_t top, int32_t bottom) override {
        Record("AddBlurArea", left, right, top, bottom);
    }
    void ClearBlurAreas() override { Record("ClearBlurAreas"); }
    void ReloadPostProcess() override { Record("ReloadPostProcess"); }
    void ReloadPostProcessFromFile(const char* path) override { Record("ReloadPostProcessFromFile", path); }
    void SetCaptureScreenOpaqueMap(bool enable) override { Record("SetCaptureScreenOpaqueMap", enable); }
    void SetActiveScreenOpaqueMap(bool enable) override { Record("SetActiveScreenOpaqueMap", enable); }
    void SetForceRedirect(bool enable) override { Record("SetForceRedirect", enable); }
    void SetRedirectScale(float scale, bool rebuild) override { Record("SetRedirectScale", scale, rebuild); }
    // A constant, not the scale last set: after SetRedirectScale with 2 this still gives 0.75. A
    // float holds that value exactly, so a test may compare for equality.
    float GetRedirectScale() override { return 0.75f; }
    void SetRedirectFloatFormat(uint64_t format) override { Record("SetRedirectFloatFormat", format); }
    void RebuildRedirectTarget() override { Record("RebuildRedirectTarget"); }
    void SetMsaaSampleCount(int32_t count) override { Record("SetMsaaSampleCount", count); }

    // The type alone decides the result; checkMode is journalled but has no influence on it.
    render::IExtTechnique* GetExtTechnique(uint32_t type, int32_t checkMode) override {
        Record("GetExtTechnique", type, checkMode);
        return type == extTechnique.type ? &extTechnique : nullptr;
    }
    void SetPlaneShadowBlend(bool enable) override { Record("SetPlaneShadowBlend", enable); }
    void SetSmoothOutlineDepthTest(bool enable) override { Record("SetSmoothOutlineDepthTest", enable); }
    void SetPointLightRef(float red, float green, float blue, float alpha) override {
        Record("SetPointLightRef", red, green, blue, alpha);
    }
    void SetShadowMapRenderSkip(bool skip) override { Record("SetShadowMapRenderSkip", skip); }
    void EnableShadowMap(bool enable, bool shaderRebuild, bool softShadow) override {
        Record("EnableShadowMap", enable, shaderRebuild, softShadow);
    }
    void SetFlushTransparentDrawCall(bool enable) override { Record("SetFlushTransparentDrawCall", enable); }
    void EnableAlphaTestPreDepth(bool enable) override { Record("EnableAlphaTestPreDepth", enable); }
    void ShowVideoTexture(bool show) override { Record("ShowVideoTexture", show); }
    void EnableWeather(bool enable) override { Record("EnableWeather", enable); }

    // The request as the renderer sees it during the call: "path: item item ..." per entry.
    bool PreloadEffectCache(const render::EffectCacheEntry* entries, uint32_t count) override {
        // The separator goes before each entry except the first: "a.fx" with items x and y, then
        // "b.fx" with none, give "a.fx: x y; b.fx:". With a count of 0 the entries are not touched
        // and the request stays empty.
        std::string request;
        for (uint32_t i = 0; i < count; ++i) {
            request += std::string(i != 0 ? "; " : "") + entries[i].path + ":";
            for (uint32_t k = 0; k < entries[i].count; ++k) {
                request += std::string(" ") + entries[i].items[k];
            }
        }
        // Passed as c_str because Text has no branch for std::string, which would fall into the
        // GetName case and fail to compile.
        Record("PreloadEffectCache", request.c_str());
        return answer;
    }
    void GetPreloadEffectCacheProgress(int32_t* done, int32_t* total) override {
        *done = 3;
        *total = 8;
    }
    void CreateEffectCacheFromFile(const char* file, const char* first, const char* second, int32_t value) override {
        Record("CreateEffectCacheFromFile", file, first, second, value);
    }
    void CreateEffectCache(const render::ShaderMacroSet& macros, const char* first, const char* second,
                           int32_t value) override {
        std::string set;
        // Values are each followed by a comma and a macro by a semicolon, so A with values 0 and 1
        // becomes "A=0,1,;" and a macro without values "A=;". Expected lines need that last comma.
        for (const auto& [name, values] : macros.values) {
            set += name + "=";
            for (const std::string& macroValue : values) {
                set += macroValue + ",";
            }
            set += ";";
        }
        Record("CreateEffectCache", set.c_str(), first, second, value);
    }
    float GetCreateEffectCacheProgress() override { return 0.5f; }
    void SetSeparateCacheFile(const char* file) override { Record("SetSeparateCacheFile", file); }
    void CacheShaderSeparate(int32_t index) override { Record("CacheShaderSeparate", index); }
    void SaveCachedShaders(const char* folder) override { Record("SaveCachedShaders", folder); }
    void SetBinaryCacheBehavior(int32_t behavior) override { Record("SetBinaryCacheBehavior", behavior); }
    void EnableTechniqueCache(bool enable) override { Record("EnableTechniqueCache", enable); }
    void EnableTechniqueMap(bool enable) override { Record("EnableTechniqueMap", enable); }
    void ReloadAllMaterials() override { Record("ReloadAllMaterials"); }
    bool PreLoadEffect(const char* file, const char* technique) override {
        Record("PreLoadEffect", file, technique);
        return answer;
    }
    // Pairs are joined with nothing between them, as in "(A, 1)(B, 2)". An empty list gives an
    // empty string, so the line then ends in a space after the full name.
    void PreLoadTech(const char* fullName, std::vector<std::pair<std::string, std::string>> macros) override {
        std::string pairs;
        for (const auto& [name, value] : macros) {
            pairs += "(" + name + ", " + value + ")";
        }
        Record("PreLoadTech", fullName, pairs.c_str());
        // Lets a test tell which thread made the call. Before the first call the id is
        // default-constructed and equals that of no running thread.
        preLoadThread = std::this_thread::get_id();
    }
    // Adds to the caller's vector without clearing it. ClearMacroStatistics does not empty
    // macroStatistics, so the same records come back after it.
    void GetMacroStatistics(std::vector<render::MacroStatisticRecord>& records) override {
        records.insert(records.end(), macroStatistics.begin(), macroStatistics.end());
    }
    void ClearMacroStatistics() override { Record("ClearMacroStatistics"); }
    void SetMacroStatisticState(bool collect) override { Record("SetMacroStatisticState", collect); }
    void SetMacroStatisticLevel(int32_t level) override { Record("SetMacroStatisticLevel", level); }
    void SetHdrPipelineMacrosEnable(bool enable) override { Record("SetHdrPipelineMacrosEnable", enable); }
    void SetInternalRebuildTechAsync(bool enable) override { Record("SetInternalRebuildTechAsync", enable); }
    void SetPerFrameForceThreadContext(bool force) override { Record("SetPerFrameForceThreadContext", force); }
    void SetThreadContext(int32_t context) override { Record("SetThreadContext", context); }
    int32_t GetThreadContext() override { return number; }

    // What the double answers.
    uint8_t registeredId = 3;
    uint8_t targetId = 3;
    uint32_t pixel = 0xFF102030u;
    // Shared by the screen captures, the support queries for post-processing and high quality,
    // adding and removing post-process targets, PreloadEffectCache and PreLoadEffect. Setting it
    // to false turns them all down together.
    bool answer = true;
    // One value for the post-process draw state, the command count and the thread context. The
    // matching setters journal their argument and leave this as it is.
    int32_t number = 2;
    bool hasPostProcessMaterial = true;
    std::vector<std::string> activePostProcesses;
    std::vector<render::MacroStatisticRecord> macroStatistics;
    // Handed out by the next capture, or none.
    RecordingCaptureTask* nextCaptureTask = nullptr;

    // What it keeps.
    render::material_test::Journal materialJournal;
    render::material_test::RecordingRenderTarget target{"target"};
    // Members are constructed in declaration order, so materialJournal must stay above this one
    // and extTechnique, which both take a reference to it. Being separate from journal, it keeps
    // material entries out of the renderer's lines.
    render::material_test::RecordingMaterial postProcessMaterial{materialJournal, "bloom"};
    RecordingExtTechnique extTechnique{materialJournal};
    std::shared_ptr<std::vector<uint8_t>> capturedInto;
    std::thread::id preLoadThread;

private:
    // A name in use gives the font made before.
    render::IFont* Font(const std::string& name, float size, int32_t weight) {
        // The name alone is the key: asking for "ui" at size 20 after it was made at size 12
        // returns the first font, still at 12, and the new size and weight are ignored.
        if (render::IFont* existing = FindFont(name.c_str())) {
            return existing;
        }
        RecordingFont& made = fonts.emplace_back(journal, name);
        made.size = size;
        made.weight = weight;
        fontsByName[name] = &made;
        return &made;
    }
    // Turns the pointer into a word before it reaches Record, since Text would treat a raw
    // callable pointer as a named object and call GetName on it.
    static const char* Held(const void* callable) { return callable != nullptr ? "callable" : "null"; }

    // Writes to task on each call, null when none is waiting, so the pointer itself must be valid.
    // The exchange hands a task out once: the first capture after the test sets one receives it,
    // the second gets null.
    bool Capture(common::AsyncData** task) {
        *task = std::exchange(nextCaptureTask, nullptr);
        return answer;
    }

    template <typename Value>
    static std::string Text(const Value& value) {
        // The order of the branches matters for uint64_t: it is integral too, and the general
        // integer case would write it in decimal and turn values above the signed 64-bit maximum
        // negative.
        if constexpr (std::is_same_v<Value, bool>) {
            return value ? "1" : "0";
        } else if constexpr (std::is_same_v<Value, uint64_t>) {
            return Hex(value);
        } else if constexpr (std::is_floating_point_v<Value>) {
            char text[32];
            // Keeps six significant digits and drops trailing zeros: 0.1f prints as 0.1, 1.0f as 1
            // and 1234567.0f as 1.23457e+06. Numbers that differ beyond the sixth digit can
            // therefore look the same in the journal.
            std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
            return text;
        } else if constexpr (std::is_integral_v<Value>) {
            // Widening makes a uint8_t id print as a number and not as a character, and keeps
            // large 32-bit values positive: 0xFF102030 becomes 4279246896.
            return std::to_string(static_cast<long long>(value));
        } else if constexpr (std::is_convertible_v<Value, const char*>) {
            return value != nullptr ? std::string(value) : "null";
        } else {
            // What is left must be a pointer to something with GetName, such as a texture. A null
            // object is written as the same word as a null string.
            return value != nullptr ? std::string(value->GetName()) : "null";
        }
    }

    template <typename... Values>
    void Record(const char* call, const Values&... values) {
        // The fold below runs left to right with one space before each argument. A call without
        // arguments therefore ends right after its name, while an empty string argument still adds
        // its space.
        std::string line = std::string("renderer ") + call;
        ((line += " " + Text(values)), ...);
        journal.push_back(line);
    }
};

}  // namespace zubo::python::testing
