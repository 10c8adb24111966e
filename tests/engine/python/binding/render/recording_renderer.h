#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/render/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/python/binding/recording_textures.h"
#include "tests/engine/python/binding/render/recording_render_objects.h"

namespace zubo::python::testing {

// The recording renderer of the texture types, extended with the operations of the render module:
// each call is journalled as "renderer <call> <arguments>", and each answer is a field the test sets.
class RecordingRenderer final : public TextureRecordingRenderer {
public:
    RecordingRenderer() { keptStatus.NewDocument("status"); }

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
    void ReleaseText(render::ITextObject* text) override { static_cast<RecordingText*>(text)->released = true; }
    render::IFont* CreateFont(const char* fontName, const char* faceName, float size, bool antiAliased,
                              int32_t encoding, int32_t weight) override {
        journal.push_back("renderer CreateFont " + std::string(fontName) + " " + faceName + " " + Number(size) + " " +
                          std::to_string(antiAliased) + " " + std::to_string(encoding) + " " + std::to_string(weight));
        return Font(fontName, size, weight);
    }
    render::IFont* CreateFontFromFile(const char* fontName, const char* fileName, float size, bool antiAliased,
                                      int32_t encoding, const char* faceName) override {
        journal.push_back("renderer CreateFontFromFile " + std::string(fontName) + " " + fileName + " " + Number(size) +
                          " " + std::to_string(antiAliased) + " " + std::to_string(encoding) + " [" + faceName + "]");
        return Font(fontName, size, 256);
    }
    render::IFont* FindFont(const char* name) override {
        auto found = fontsByName.find(name);
        return found != fontsByName.end() ? found->second : nullptr;
    }
    void ReleaseFont(render::IFont* font) override {
        auto* recording = static_cast<RecordingFont*>(font);
        journal.push_back("renderer ReleaseFont " + recording->name);
        recording->released = true;
        fontsByName.erase(recording->name);
    }
    render::ITextureShader* CreateTextureShader() override { return &shaders.emplace_back(journal); }
    void ReleaseTextureShader(render::ITextureShader* shader) override {
        static_cast<RecordingTextureShader*>(shader)->released = true;
    }
    render::IWeather* GetWeather() override { return &weather; }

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
    bool IsTextureFormatSupported(uint64_t format) override {
        Note("IsTextureFormatSupported " + std::to_string(format));
        return format == supportedFormat;
    }
    bool IsAstcSupported() override { return astcSupported; }
    bool IsAstcUsed() override { return astcUsed; }
    void SetUseAstc(bool use) override { Note("SetUseAstc " + std::to_string(use)); }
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
        report.Attach(keptStatus.Get(), false);
    }
    void GetDebugMemoryInfo(utils::XmlDocHandle& report) override {
        Note("GetDebugMemoryInfo");
        report.NewDocument("memory");
        report->SetAttrInt(nullptr, "textures", &textureBytes);
    }
    void GetResFileMemInfo(const char* resource, utils::IXmlDoc* document) override {
        Note("GetResFileMemInfo " + std::string(resource));
        document->SetAttrString(nullptr, "file", resource);
    }

    void Note(const std::string& call) { journal.push_back("renderer " + call); }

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

    void SetLogicCallback(render::ScriptCallable* callable) override {
        Note("SetLogicCallback", callable);
        NullRenderer::SetLogicCallback(callable);
    }
    void SetPostLogicCallback(render::ScriptCallable* callable) override {
        Note("SetPostLogicCallback", callable);
        NullRenderer::SetPostLogicCallback(callable);
    }
    void SetEndOfFrameCallback(render::ScriptCallable* callable) override {
        Note("SetEndOfFrameCallback", callable);
        NullRenderer::SetEndOfFrameCallback(callable);
    }
    void SetRenderCallback(render::ScriptCallable* callable) override {
        Note("SetRenderCallback", callable);
        NullRenderer::SetRenderCallback(callable);
    }
    void SetPostWorldRenderCallback(render::ScriptCallable* callable) override {
        Note("SetPostWorldRenderCallback", callable);
        NullRenderer::SetPostWorldRenderCallback(callable);
    }

private:
    // A name in use gives the font made before.
    render::IFont* Font(const std::string& name, float size, int32_t weight) {
        if (render::IFont* existing = FindFont(name.c_str())) {
            return existing;
        }
        RecordingFont& made = fonts.emplace_back(journal, name);
        made.size = size;
        made.weight = weight;
        fontsByName[name] = &made;
        return &made;
    }
    void Note(const char* call, const void* object) {
        journal.push_back(std::string("renderer ") + call + (object != nullptr ? " callable" : " null"));
    }
};

}  // namespace zubo::python::testing
