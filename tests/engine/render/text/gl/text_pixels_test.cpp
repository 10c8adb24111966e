/*
 * Draws text through FontMgr on a real GL device and compares the frame, pixel by pixel, with the
 * picture from ComposeText. Records go into the FontMgr singleton, whose DrawAll hands draw items
 * to TextRenderer. That files them in a SceneContext, and DrawQueue then renders them with the
 * sample's text technique. The fixture must fill the services before FontMgr::Init and release
 * FontMgr before the textures and technique it works with. One test repeats the comparison after a
 * device reset at another window size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/client/render_system_fonts.h"
#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_param_table_builder.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/material/render_effect.h"
#include "engine/render/render_manager_set.h"
#include "engine/render/scene_context.h"
#include "engine/render/shader_macro.h"
#include "engine/render/text/font.h"
#include "engine/render/text/font_mgr.h"
#include "engine/render/text/text_record.h"
#include "engine/render/text/text_render_manager.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_render_manager.h"
#include "platform/win32/win32_windows.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/gl/material_draw_test.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/render/text/gl/composed_text.h"
#include "tests/engine/render/text/primitives_renderer.h"

namespace zubo::render {
namespace {

using text_test::ComposedRecord;
using text_test::ComposeText;
using text_test::CountDifferences;

constexpr int32_t kUtf8 = 2;

// Hands the drawer the sample's text technique and files its draw items in one scene context.
class TextRenderer final : public text_test::PrimitivesRenderer {
public:
    // The arguments are ignored and the fixture's one technique is handed out. A reference is
    // added for each request because the receiver releases what it gets, while the fixture still
    // owns the object.
    ITechnique* CreateTechnique(const char*, const char*, ShaderMacro*, bool, const char*) override {
        if (technique != nullptr) {
            technique->AddRef();
        }
        return technique;
    }
    void AddRenderContext(RenderContext* item) override { scene.AddRenderContext(item); }

    // Not owned: it points at the technique held by the fixture, and stays null until SetUpScene
    // has loaded it.
    ITechnique* technique = nullptr;
    SceneContext scene;
};

class TextPixelsTest : public material_test::MaterialDrawTest {
protected:
    std::string EffectFolder() const override { return ZUBO_SAMPLE_SHADERS; }
    Attributes EffectAttributes() const override { return PositionColourTexCoord("texcoord0"); }
    void SetUpScene() override {
        drawHost->glDepth = true;
        drawHost->view.screenWidth = kWidth;
        drawHost->view.screenHeight = kHeight;
        drawHost->sceneContext = &renderer.scene;
        InstallRenderMethods();
        // Made after the device exists and before the services are filled, since FontMgr receives
        // a pointer to it in Init.
        textures = std::make_unique<TextureMgr>(TextureServices{&Device(), nullptr, nullptr, false});
        technique = LoadTextTechnique();
        ASSERT_NE(technique, nullptr);
        renderer.technique = technique.get();
        services.renderer = &renderer;
        services.textures = textures.get();
        services.fonts = &toolkit::RenderSystemFonts::Instance();
        FontMgr::Instance().Init(services);
    }
    void TearDownScene() override {
        // FontMgr outlives the test as a singleton, so it has to let go of its fonts and records
        // while the texture manager and technique still exist.
        FontMgr::Instance().Release();
        textures.reset();
        technique.reset();
    }

    // Builds the technique in two stages. The effect file is first compiled through the host, then
    // the compiled effect is wrapped in a new Effect with its own parameter table, and that one is
    // placed in the host before EffectTechnique::Load runs. Returns null if either load fails.
    std::unique_ptr<EffectTechnique> LoadTextTechnique(const char* file = "simpletech.zfx") {
        ShaderMacro* macros = ShaderMacro::Create();
        // The same macro set serves the compile and the later Load, so both ask for the same
        // variant of the shader.
        for (const char* name : {"POSI_SCREEN", "MUL_DIFFUSE", "MUL_TEXTURE_A8"}) {
            macros->DeclareMacro(name, "TRUE");
        }
        Effect* loaded = host->effects.CreateObj(file, macros, "");
        if (loaded == nullptr) {
            macros->Release();
            return nullptr;
        }
        // The shared pointer is copied before the release, so the compiled effect outlives the
        // object it came from.
        std::shared_ptr<fx::Effect> compiled = loaded->GetFxEffect();
        loaded->Release();
        // The table and the source path are taken from the compiled effect before SetLoaded moves
        // the pointer away.
        ParamTable* table = EffectParamTableBuilder().Build(*compiled);
        auto* effect = new Effect(host->effects, compiled->GetSourcePath(), 0, 0);
        effect->SetLoaded(std::move(compiled), table);
        effect->SetRefCount(1);
        host->effects.next = effect;
        auto made = std::make_unique<EffectTechnique>(*host);
        // Load returns 0 on success. The macros are released before the result is examined, so
        // both outcomes give them up.
        const bool ok = made->Load(file, "TShader", macros, "") == 0;
        macros->Release();
        if (!ok) {
            return nullptr;
        }
        // The drawer's release is not the last.
        made->AddRef();
        return made;
    }

    // Records in a font of the default family, unsmoothed or smoothed.
    std::vector<TextRecord*> AddRecords(const std::vector<ComposedRecord>& records, bool smoothing) {
        FontMgr& drawer = FontMgr::Instance();
        Font* font = drawer.CreateFont(smoothing ? "smooth" : "plain", "\xBA\xDA\xCC\xE5", "", 9.0f, smoothing, 256);
        std::vector<TextRecord*> made;
        for (const ComposedRecord& record : records) {
            // FontMgr keeps the records, and the returned pointers serve to choose the font and to
            // remove the records later.
            TextRecord* text = drawer.AddText(record.text.c_str(), record.color, record.x, record.y, true, kUtf8);
            text->SetFont(font);
            made.push_back(text);
        }
        return made;
    }

    // Draws the records in a frame of the window's size and compares every pixel with the composition.
    void ExpectFrame(const std::vector<ComposedRecord>& records, bool smoothing, int width = kWidth,
                     int height = kHeight) {
        // The frame shows whatever FontMgr holds at this point, and the records argument only
        // describes the expected picture. The caller must have added exactly these records
        // beforehand.
        FontMgr& drawer = FontMgr::Instance();
        Clear();
        // Without this the items filed for an earlier frame would be drawn again.
        renderer.scene.Clear();
        drawer.BeginFrame();
        drawer.DrawAll();
        drawer.EndFrame();
        // DrawAll only files items in the scene, so the pixels appear with this call and must be
        // read after it.
        renderer.scene.DrawQueue(0xF0);
        const std::vector<uint32_t> expected = ComposeText(width, height, smoothing ? 65 : 2, records);
        // Unsmoothed text has to match exactly. Smoothed text may differ by 1 in a channel, so
        // 0x80 against 0x81 passes.
        const int differing = CountDifferences(expected, width, height, smoothing ? 1 : 0,
                                               [&](int x, int y) { return PixelFromTop(x, y, height); });
        EXPECT_EQ(differing, 0);
        // Guards against a comparison that succeeds because both pictures are black: more than 100
        // expected pixels must be lit.
        EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](uint32_t pixel) { return pixel != 0; }), 100);
    }

    // The records alone in a frame; removed afterwards.
    void ExpectComposition(const std::vector<ComposedRecord>& records, bool smoothing) {
        const std::vector<TextRecord*> made = AddRecords(records, smoothing);
        ExpectFrame(records, smoothing);
        // Removing the records lets a second composition in the same test start from an empty
        // drawer.
        for (TextRecord* text : made) {
            FontMgr::Instance().RemoveText(text);
        }
    }

    // A window-size change as the renderer makes it: its loss handlers, the device reset with the new
    // back-buffer size, its reset handlers.
    void ChangeWindowSize(int width, int height) {
        RenderManagerSet managers;
        TextRenderManager text(services);
        // The manager resolves the texture manager through the callback, so it acts on the
        // fixture's textures, the ones the fonts' atlases use.
        TextureRenderManager textureManager([this]() -> TextureMgr& { return *textures; });
        managers.Set(RenderManagerRole::TextDrawer, &text);
        managers.Set(RenderManagerRole::TextureManager, &textureManager);
        managers.Run(RenderManagerSet::DeviceLostOrder(), &IRenderManager::OnDeviceLost);
        // The window takes its new size between the loss handlers and the device reset, so the
        // surface already fits the back buffer requested next.
        winapi::SetWindowPos(reinterpret_cast<winapi::HWND>(window->handle()), nullptr, 0, 0, width, height, 0);
        device::DeviceParams params = Params();
        params.backBufferWidth = width;
        params.backBufferHeight = height;
        ASSERT_EQ(Device().SetSwapChainParams(params), device::DeviceState::Ok);
        managers.Run(RenderManagerSet::DeviceResetOrder(), &IRenderManager::OnDeviceReset);
        // The view must follow the new size as well, because SetUpScene gave it the original one
        // and the next frame is drawn and compared at the new size.
        drawHost->view.screenWidth = width;
        drawHost->view.screenHeight = height;
    }

    TextDrawerServices services;
    TextRenderer renderer;
    std::unique_ptr<TextureMgr> textures;
    std::unique_ptr<EffectTechnique> technique;
};

// One device for both fonts: the process's vertex formats keep the device formats they made.
TEST_F(TextPixelsTest, RecordsEqualTheFreeTypeCompositionExactlyUnsmoothedAndWithinAStepSmoothed) {
    ExpectComposition({{100, 80, 0xFFFF0000, "Zubo text 123"},
                       {20, 200, 0xFFFFFFFF, "\xE4\xB8\xAD\xE6\x96\x87 Ag\r\nline two"},
                       {400, 30, 0xFF00FF80, "{[(quick)]}"}},
                      false);
    // The technique the drawer reloads builds too.
    EXPECT_NE(LoadTextTechnique("simpletech_sp.zfx"), nullptr);
    ExpectComposition({{50, 60, 0xFFFFFFFF, "Smooth glyphs, \xE4\xB8\xAD"}, {300, 300, 0xFF8080FF, "Wavy"}}, true);
}

// The reset drops the atlas textures and makes them again empty: the glyphs cached before it draw
// from the atlas copies, and a glyph new after it joins them.
TEST_F(TextPixelsTest, RecordsDrawTheSamePixelsAfterTheDeviceResetOfAWindowSizeChange) {
    std::vector<ComposedRecord> records = {{100, 80, 0xFFFF0000, "Zubo text 123"},
                                           {20, 200, 0xFFFFFFFF, "\xE4\xB8\xAD\xE6\x96\x87 Ag"}};
    // The records are added directly and stay in place, since the test needs the same ones before
    // and after the reset.
    AddRecords(records, false);
    // This frame also fills the glyph cache, so the one after the reset relies on glyphs made
    // before it.
    ExpectFrame(records, false);
    constexpr int kResizedWidth = 800;
    constexpr int kResizedHeight = 600;
    ChangeWindowSize(kResizedWidth, kResizedHeight);
    ExpectFrame(records, false, kResizedWidth, kResizedHeight);
    // The characters 4, {, n, w and } do not occur in the earlier records, so they need new cells,
    // while the rest of the text reuses cached ones.
    records.push_back({300, 400, 0xFF00FF80, "Zubo text 1234 {new}"});
    // Only the new record is added, as the first two are still in the drawer. The expected picture
    // contains all three.
    AddRecords({records.back()}, false);
    ExpectFrame(records, false, kResizedWidth, kResizedHeight);
}

}  // namespace
}  // namespace zubo::render
