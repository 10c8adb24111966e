// The material manager's effect quality reaches the effects compiled after it changes: the GLSL text the
// OpenGL device hands to llvmpipe carries "SP_QUALITY_LEVEL" at the level set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/material/material_mgr.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "tests/engine/render/module/gl/module_on_window.h"

namespace zubo::render {
namespace {

using namespace gl;

constexpr char kEffect[] = R"(technique TShader {
    pass P0 {
        VertexShader = "quality.vs" vs_3_0 VSMain;
        PixelShader = "quality.ps" ps_3_0 PSMain;
    }
})";
constexpr char kVertexShader[] = R"(POSITION in vec4 position;
void VSMain() {
    gl_Position = position;
})";
constexpr char kPixelShader[] = R"(precision mediump float;
void PSMain() {
    gl_FragColor = vec4(float(SP_QUALITY_LEVEL) / 4.0, 0.0, 0.0, 1.0);
})";

// Every GLSL text the OpenGL device hands to llvmpipe while it lives, whole, in order.
class ShaderTexts {
public:
    ShaderTexts() : original(GL.glShaderSource) {
        current = this;
        GL.glShaderSource = &Record;
    }
    ~ShaderTexts() {
        GL.glShaderSource = original;
        current = nullptr;
    }
    // The texts that name the macro.
    std::vector<std::string> Naming(const std::string& macro) const {
        std::vector<std::string> naming;
        for (const std::string& text : texts) {
            if (text.find(macro) != std::string::npos) {
                naming.push_back(text);
            }
        }
        return naming;
    }

private:
    static void Record(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
        std::string text;
        for (GLsizei i = 0; i < count; ++i) {
            text += lengths != nullptr && lengths[i] >= 0 ? std::string(strings[i], static_cast<size_t>(lengths[i]))
                                                          : std::string(strings[i]);
        }
        current->texts.push_back(text);
        current->original(shader, count, strings, lengths);
    }

    static inline ShaderTexts* current = nullptr;
    decltype(GL.glShaderSource) original;
    std::vector<std::string> texts;
};

class EffectQualityGL : public testing::ModuleOnWindow {
protected:
    void SetUp() override {
        ModuleOnWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        res->Write("fx/quality.zfx", kEffect, 0);
        // The OpenGL device reads the "_gl" variants of the stage files.
        res->Write("fx/quality_gl.vs", kVertexShader, 0);
        res->Write("fx/quality_gl.ps", kPixelShader, 0);
    }
    void TearDown() override {
        MaterialMgr::Instance().SetQualityLevel(2);
        ModuleOnWindow::TearDown();
    }

    // A technique of the effect whose macros declare the quality, applied once so that its program is made.
    ITechnique* Load() {
        ShaderMacro macros;
        macros.DeclareMacro("SP_QUALITY_LEVEL", "0");
        ITechnique* technique = module->GetRenderer()->CreateTechnique("fx/quality.zfx", "TShader", &macros, false, "");
        EXPECT_NE(technique, nullptr);
        if (technique != nullptr) {
            EXPECT_FALSE(technique->IsPlaceholder());
            technique->ApplyPass(0, 0, 0, 0);
        }
        return technique;
    }
};

TEST_F(EffectQualityGL, TheNextCompiledEffectSeesTheQualityLevelSet) {
    ShaderTexts shaders;
    MaterialMgr::Instance().SetQualityLevel(3);
    ITechnique* high = Load();
    ASSERT_NE(high, nullptr);
    std::vector<std::string> texts = shaders.Naming("SP_QUALITY_LEVEL");
    ASSERT_EQ(texts.size(), 2u) << "the vertex and the pixel stage";
    for (const std::string& text : texts) {
        EXPECT_NE(text.find("#define SP_QUALITY_LEVEL 3"), std::string::npos) << text;
    }

    MaterialMgr::Instance().SetQualityLevel(1);
    EXPECT_EQ(module->GetRenderer()->GetMaterialMgr()->GetQualityLevel(), 1);
    ITechnique* low = Load();
    ASSERT_NE(low, nullptr);
    EXPECT_NE(low, high) << "another level is another effect";
    texts = shaders.Naming("SP_QUALITY_LEVEL");
    ASSERT_EQ(texts.size(), 4u);
    for (size_t i = 2; i < texts.size(); ++i) {
        EXPECT_NE(texts[i].find("#define SP_QUALITY_LEVEL 1"), std::string::npos) << texts[i];
    }
    high->Release();
    low->Release();
}

}  // namespace
}  // namespace zubo::render
