#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/client/render_system_fonts.h"
#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_param_table_builder.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/material/render_effect.h"
#include "engine/render/scene_context.h"
#include "engine/render/shader_macro.h"
#include "engine/render/text/font.h"
#include "engine/render/text/font_mgr.h"
#include "engine/render/text/text_record.h"
#include "engine/render/texture/texture_mgr.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/render/text/primitives_renderer.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

constexpr int32_t kUtf8 = 2;

// Hands the drawer the sample's text technique and files its draw items in one scene context.
class TextRenderer final : public text_test::PrimitivesRenderer {
public:
    ITechnique* CreateTechnique(const char*, const char*, ShaderMacro*, bool, const char*) override {
        if (technique != nullptr) {
            technique->AddRef();
        }
        return technique;
    }
    void AddRenderContext(RenderContext* item) override { scene.AddRenderContext(item); }

    ITechnique* technique = nullptr;
    SceneContext scene;
};

struct Record {
    float x, y;
    uint32_t color;
    std::string text;
};

std::string Hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(digits, sizeof(digits), "%02x", byte);
        out += digits;
    }
    return out;
}

class TextPixelsTest : public device::testing::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        host = std::make_unique<material_test::StandInHost>(Device(), ZUBO_SAMPLE_SHADERS);
        host->effects.GetPipelineContext()->attributes = {{device::kUsagePosition, "position"},
                                                          {device::kUsageColor0, "diffuse"},
                                                          {device::kUsageTexCoord0, "texcoord0"}};
        drawHost = std::make_unique<material_test::StandInDrawHost>(Device());
        drawHost->glDepth = true;
        drawHost->view.screenWidth = kWidth;
        drawHost->view.screenHeight = kHeight;
        drawHost->sceneContext = &renderer.scene;
        InstallRenderMethods();
        textures = std::make_unique<TextureMgr>(TextureServices{&Device(), nullptr, nullptr, false});
        technique = LoadTextTechnique();
        ASSERT_NE(technique, nullptr);
        renderer.technique = technique.get();
        TextDrawerServices services;
        services.renderer = &renderer;
        services.textures = textures.get();
        services.fonts = &toolkit::RenderSystemFonts::Instance();
        FontMgr::Instance().Init(services);
    }
    void TearDown() override {
        if (host != nullptr) {
            FontMgr::Instance().Release();
            textures.reset();
            technique.reset();
            drawHost.reset();
            host.reset();
        }
        DrawTest::TearDown();
    }

    std::unique_ptr<EffectTechnique> LoadTextTechnique(const char* file = "simpletech.zfx") {
        ShaderMacro* macros = ShaderMacro::Create();
        for (const char* name : {"POSI_SCREEN", "MUL_DIFFUSE", "MUL_TEXTURE_A8"}) {
            macros->DeclareMacro(name, "TRUE");
        }
        Effect* loaded = host->effects.CreateObj(file, macros, "");
        if (loaded == nullptr) {
            macros->Release();
            return nullptr;
        }
        std::shared_ptr<fx::Effect> compiled = loaded->GetFxEffect();
        loaded->Release();
        ParamTable* table = EffectParamTableBuilder().Build(*compiled);
        auto* effect = new Effect(host->effects, compiled->GetSourcePath(), 0, 0);
        effect->SetLoaded(std::move(compiled), table);
        effect->SetRefCount(1);
        host->effects.next = effect;
        auto made = std::make_unique<EffectTechnique>(*host);
        const bool ok = made->Load(file, "TShader", macros, "") == 0;
        macros->Release();
        if (!ok) {
            return nullptr;
        }
        // The drawer's release is not the last.
        made->AddRef();
        return made;
    }

    // Draws the records in a frame and compares every pixel with the composition.
    void ExpectComposition(const std::vector<Record>& records, bool smoothing) {
        FontMgr& drawer = FontMgr::Instance();
        Font* font = drawer.CreateFont(smoothing ? "smooth" : "plain", "\xBA\xDA\xCC\xE5", "", 9.0f, smoothing, 256);
        std::vector<TextRecord*> made;
        for (const Record& record : records) {
            TextRecord* text = drawer.AddText(record.text.c_str(), record.color, record.x, record.y, true, kUtf8);
            text->SetFont(font);
            made.push_back(text);
        }
        Clear();
        renderer.scene.Clear();
        drawer.BeginFrame();
        drawer.DrawAll();
        drawer.EndFrame();
        renderer.scene.DrawQueue(0xF0);
        std::string command = std::string(ZUBO_PYTHON3) + " " + ZUBO_TEXT_GL_TESTS "/compose_text.py " +
                              std::to_string(kWidth) + " " + std::to_string(kHeight) + " 9 " + (smoothing ? "65" : "2");
        const std::string out = zubo::testing::TempPath("text_pixels.txt");
        command += " " + out;
        for (const Record& record : records) {
            char color[16];
            std::snprintf(color, sizeof(color), "%08x", record.color);
            command += " " + std::to_string(static_cast<int>(record.x)) + "," +
                       std::to_string(static_cast<int>(record.y)) + "," + color + "," + Hex(record.text);
        }
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream expected(out);
        int differing = 0;
        int inked = 0;
        const int tolerance = smoothing ? 1 : 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint32_t want = 0;
                expected >> want;
                const uint32_t got = PixelFromTop(x, y);
                inked += want != 0 ? 1 : 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int a = static_cast<int>(want >> shift & 0xFF);
                    const int b = static_cast<int>(got >> shift & 0xFF);
                    if (std::abs(a - b) > tolerance) {
                        if (++differing <= 5) {
                            ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << got << " not " << want;
                        }
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 100);
        for (TextRecord* text : made) {
            drawer.RemoveText(text);
        }
    }

    TextRenderer renderer;
    std::unique_ptr<material_test::StandInHost> host;
    std::unique_ptr<material_test::StandInDrawHost> drawHost;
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

}  // namespace
}  // namespace zubo::render
