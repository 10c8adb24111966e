/*
 * Stands in for the renderer, fonts and textures that drawn scene objects use, without a graphics
 * device. DrawItemRenderer hands out real render contexts, overrides and primitives and counts the
 * contexts, while MaterialItemRenderer adds techniques and materials. RecordingFont answers
 * measurements with simple fixed sizes and keeps the arguments of each draw, and CountedTexture
 * keeps a reference balance. A test gives its objects such a renderer, lets them draw, then reads
 * the counters and lists.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_font.h"
#include "engine/render/primitives/primitives.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_texture.h"

namespace zubo::world::testing {

// A texture of a given size whose references are counted.
class CountedTexture final : public zubo::testing::NullTexture {
public:
    // Both the parameters and the members are called width and height; in the initializer list the
    // outer name is the member.
    CountedTexture(uint32_t width, uint32_t height) : width(width), height(height) {}
    void GetSize(uint32_t* w, uint32_t* h) override {
        *w = width;
        *h = height;
    }
    void AddRef() override { ++references; }
    // Lowers the count and deletes nothing, so the texture can live on the stack and be inspected
    // after its last release. A balanced user leaves references at its starting value of 1.
    void Release() override { --references; }

    uint32_t width;
    uint32_t height;
    int references = 1;
};

// A font whose lines are 10 pixels high and whose characters are 6 pixels wide at scale 1; it notes
// what it is asked to draw.
class RecordingFont final : public render::IFont {
public:
    // One QueueDraw call with all its arguments, in their order; the braces in QueueDraw fill the
    // members by position, so both lists must change together.
    struct Queued {
        std::string text;
        float x, y;
        uint32_t color;
        float scaleX, scaleY;
        render::ITexture* image;
        float imageX, imageY, imageScaleX, imageScaleY;
        int32_t encoding;
    };
    // One DrawText call. The unnamed float and integer parameters of DrawText are not kept, so a
    // test cannot check them.
    struct Drawn {
        std::string text;
        float x, y;
        uint32_t color;
        float depth, scaleX, scaleY, maxWidth;
    };

    // The name matters because DrawItemRenderer::FindFont finds the font by it.
    explicit RecordingFont(std::string name = "plate") : name(std::move(name)) {}
    void DrawText(const char* text, float x, float y, uint32_t color, float depth, float, float scaleX, float scaleY,
                  int32_t, float maxWidth) override {
        // The text is copied into a string, so the record stays valid when the caller's buffer is
        // gone.
        drawn.push_back({text, x, y, color, depth, scaleX, scaleY, maxWidth});
    }
    void QueueDraw(const char* text, float x, float y, uint32_t color, float scaleX, float scaleY,
                   render::ITexture* image, float imageX, float imageY, float imageScaleX, float imageScaleY,
                   int32_t encoding) override {
        // The image is kept as a bare pointer without AddRef, so recording does not disturb the
        // balance of a CountedTexture.
        queued.push_back(
            {text, x, y, color, scaleX, scaleY, image, imageX, imageY, imageScaleX, imageScaleY, encoding});
    }
    void Reset() override {}
    const char* GetName() override { return name.c_str(); }
    float GetHeight(float scale) override { return 10.0f * scale; }
    float MeasureText(const char* text, float scaleX, int32_t, float, int32_t* lines) override {
        *lines = 1;
        // Counts bytes, not characters: "plate" at scale 1 measures 30 pixels, and text in a
        // multi-byte encoding measures wider than its characters.
        return 6.0f * scaleX * static_cast<float>(std::string(text).size());
    }
    float GetLineSpacing(float scale) override { return 10.0f * scale; }
    float GetAscent(float scale) override { return 8.0f * scale; }
    // Gives back the start index whatever the text and width are, so wrapping code gets no
    // progress from this font.
    int32_t MeasureFit(const char*, int32_t first, float, float, int32_t) override { return first; }
    float GetSize() override { return 10.0f; }
    void SetSize(float) override {}
    bool GetSmoothing() override { return false; }
    void SetSmoothing(bool) override {}
    int32_t GetWeight() override { return 0; }
    void SetWeight(int32_t) override {}
    bool GetItalic() override { return false; }
    void SetItalic(bool) override {}
    int32_t GetBlurRadius() override { return 0; }
    void SetBlurRadius(int32_t) override {}
    void SetBlurTarget(int32_t) override {}
    bool GetOutline() override { return false; }
    void SetOutline(bool) override {}
    uint32_t GetOutlineColor() override { return 0; }
    void SetOutlineColor(uint32_t) override {}
    bool GetShadow() override { return false; }
    void SetShadow(bool) override {}
    uint32_t GetShadowColor() override { return 0; }
    void SetShadowColor(uint32_t) override {}
    bool GetScaleWithScreen() override { return false; }
    void SetScaleWithScreen(bool) override {}
    // Both sizes are 0, and GetScaleWithScreen is false, so the font offers no design resolution
    // to scale by.
    void GetDesignResolution(float* width, float* height) override { *width = *height = 0.0f; }
    void SetDesignResolution(float, float) override {}
    // No glyph data exists: code under test has to go through DrawText or QueueDraw, since those
    // are the calls recorded.
    const render::FontGlyphRecord* GetGlyph(uint16_t) override { return nullptr; }
    render::FontImage* MakeFontImage(render::ITexture*, const int32_t*, const float*) override { return nullptr; }
    void Release() override {}
    render::FontImage* GetLineImage() override { return nullptr; }

    std::string name;
    std::vector<Queued> queued;
    std::vector<Drawn> drawn;
};

// The renderer as the scene's drawn objects meet it: real pooled draw items, texture lists and
// primitives (without device buffers), the recording font by its name, a viewport of the main target's
// size.
class DrawItemRenderer : public RenderStandIn {
public:
    // The context comes from the engine's own New and has to go back through Delete, not through a
    // plain delete.
    render::RenderContext* CreateRenderContext() override {
        ++itemsMade;
        return render::RenderContext::New();
    }
    bool ReleaseRenderContext(render::RenderContext* item) override {
        // Counts the call before Delete answers, so a release that Delete turns down is counted
        // too.
        ++itemsReleased;
        return render::RenderContext::Delete(item);
    }
    render::RenderOverrides* CreateOverrides() override { return new render::RenderOverrides(); }
    void DestroyOverrides(render::RenderOverrides* overrides) override { delete overrides; }
    render::IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        // The primitives keep to this renderer, which is passed as their device side, so destroy
        // them while it is alive.
        return new render::Primitives(*this, type, layout, flag);
    }
    void DestroyPrimitives(render::IPrimitives* primitives) override { delete primitives; }
    render::IFont* FindFont(const char* fontName) override {
        // An unset font or another name gives null, which lets a test follow the path of an object
        // whose font is missing.
        return font != nullptr && font->name == fontName ? font : nullptr;
    }
    bool GetViewportSize(int32_t* w, int32_t* h) override {
        *w = width;
        *h = height;
        // The size is written even when viewportKnown is false, so a caller that ignores the
        // result still sees the numbers.
        return viewportKnown;
    }
    float GetRedirectScale() override { return resolutionScale; }

    // Not owned: the test creates the font and keeps it alive while objects may look it up.
    RecordingFont* font = nullptr;
    bool viewportKnown = true;
    float resolutionScale = 1.0f;
    int itemsMade = 0;
    int itemsReleased = 0;
};

// Draw items as DrawItemRenderer makes them, with a technique for every effect asked and a counted material
// for every technique and every instance (of its material's technique).
class MaterialItemRenderer final : public DrawItemRenderer {
public:
    // The effects' shared draw resources hold the technique: they go before it does.
    ~MaterialItemRenderer() override { SfxRenderRes::Instance().ReleaseAll(); }
    render::ITechnique* CreateTechnique(const char*, const char*, render::ShaderMacro*, bool, const char*) override {
        // Each request adds a reference to the one shared technique, as a caller is expected to
        // release what it was given.
        technique.AddRef();
        return &technique;
    }
    render::IMaterial* CreateMaterialFromTechnique(render::ITechnique* from) override {
        // The material is owned by made, so the raw pointer handed out is valid until the renderer
        // goes away and is not the caller's to delete.
        made.push_back(std::make_unique<render::stand_in::StandInMaterial>(from));
        return made.back().get();
    }
    render::IMaterial* CreateMaterialInstance(render::IMaterial* material) override {
        // An instance is a new material on the same technique, not a copy of the source's
        // settings. A null material gives one without a technique.
        return CreateMaterialFromTechnique(material != nullptr ? material->GetTechnique() : nullptr);
    }
    render::stand_in::StandInTechnique technique;
    // Declared after technique and so destroyed before it, which keeps the technique alive while
    // materials that refer to it go.
    std::vector<std::unique_ptr<render::stand_in::StandInMaterial>> made;
};

}  // namespace zubo::world::testing
