#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/device/vertex_declaration.h"
#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/param.h"
#include "engine/fx/pipeline_context.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

// Set for the second run, which the first one starts as a process of its own.
constexpr const char* kSecondRunFolder = "ZUBO_FX_SECOND_RUN_FOLDER";
// Engine paths use backslashes; the cache's folders are the same path with slashes.
constexpr const char* kSourcePath = "fx\\tint.zfx";
constexpr const char* kCacheFolder = "effect_cache/fx/tint.zfx";
constexpr uint32_t kGreenPixel = 0x00FF00;

// The quad is drawn in the tint only when the compile's macro values reach GL: LEVEL from the define
// map, WAVES from the effect source's own definition.
const std::map<std::string, std::string> kSources = {
    {"fx/tint.zfx",
     "#define WAVES (LEVEL * 2)\n"
     "float4 tint;\n"
     "technique Main {\n"
     "    pass P0 {\n"
     "        VertexShader = \"tint_vs.glsl\" glsl vs_main;\n"
     "        PixelShader = \"tint_ps.glsl\" glsl ps_main;\n"
     "    }\n"
     "}\n"},
    {"fx/tint_vs.glsl", "POSITION in vec2 corner;\nvoid vs_main() { gl_Position = vec4(corner, 0.0, 1.0); }\n"},
    {"fx/tint_ps.glsl",
     "uniform vec4 tint;\n"
     "void ps_main() {\n"
     "#if LEVEL == 2 && WAVES == 4\n"
     "    gl_FragColor = tint;\n"
     "#else\n"
     "    gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);\n"
     "#endif\n"
     "}\n"},
};
constexpr const char* kTemplatePath = "fx/define_template/tint.zfx.json";
constexpr const char* kTemplate = R"({"__check_code__": "0123456789ABCDEF0123456789ABCDEF",)"
                                  R"( "LEVEL": {"type": "const", "min": 0, "max": 3, "default": 1}})";

struct ShaderText {
    GLenum type = 0;
    std::string text;
};

GLEntryPoints unhooked{};
std::map<GLuint, GLenum> shaderTypes;
std::vector<ShaderText> shaderTexts;

GLuint CreateShaderHook(GLenum type) {
    const GLuint shader = unhooked.glCreateShader(type);
    shaderTypes[shader] = type;
    return shader;
}

void ShaderSourceHook(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    std::string text;
    for (GLsizei i = 0; i < count; ++i) {
        text.append(strings[i],
                    lengths != nullptr && lengths[i] >= 0 ? static_cast<size_t>(lengths[i]) : std::strlen(strings[i]));
    }
    shaderTexts.push_back({shaderTypes[shader], text});
    unhooked.glShaderSource(shader, count, strings, lengths);
}

// Keeps every shader text handed to GL from now on; the fixture puts the table back.
void CaptureShaderTexts() {
    unhooked = GL;
    shaderTypes.clear();
    shaderTexts.clear();
    GL.glCreateShader = &CreateShaderHook;
    GL.glShaderSource = &ShaderSourceHook;
}

// Debian's glslangValidator (glslang-tools) judges the text by its stage.
bool GlslangAccepts(const ShaderText& shader) {
    const std::string path =
        zubo::testing::TempPath(shader.type == GL_VERTEX_SHADER ? "effect_stage.vert" : "effect_stage.frag");
    std::ofstream(path) << shader.text;
    const std::string command = std::string(ZUBO_GLSLANG_VALIDATOR) + " " + path + " > /dev/null";
    const int status = std::system(command.c_str());
    std::filesystem::remove(path);
    return status == 0;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

size_t CallCount(const std::string& name) { return std::count(GLCalls().begin(), GLCalls().end(), name); }

// Reads through the default opener and lists every file asked for.
class ListingOpener final : public fx::IncludeOpener {
public:
    bool Locate(const std::string& basePath, const std::string& name, std::string* path) override {
        return fx::DefaultIncludeOpener::Instance()->Locate(basePath, name, path);
    }
    bool Open(const std::string& path, std::string* text) override {
        opened.push_back(path);
        return fx::DefaultIncludeOpener::Instance()->Open(path, text);
    }
    std::vector<std::string> opened;
};

// Works in a folder of its own, under which the effect cache lives, with Mesa's shader cache on:
// without it Mesa keeps no program binaries.
class GLEffectTest : public DrawTest {
protected:
    void SetUp() override {
        const char* secondRun = std::getenv(kSecondRunFolder);
        folder = secondRun != nullptr ? std::filesystem::path(secondRun)
                                      : std::filesystem::path(zubo::testing::TempPath("fx_gl_effects"));
        if (secondRun == nullptr) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        ::setenv("MESA_SHADER_CACHE_DIR", (folder / "mesa_cache").c_str(), 1);
        ::setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        DrawTest::SetUp();
    }

    void TearDown() override {
        DrawTest::TearDown();
        fx::EffectStore::Instance().SetBehavior(0);
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
            if (std::getenv(kSecondRunFolder) == nullptr) {
                std::filesystem::remove_all(folder);
            }
        }
    }

    static fx::DefineMap Defines() {
        fx::DefineMap defines;
        defines.Set("LEVEL", 2, true);
        return defines;
    }

    // Through the store with every cache behaviour on.
    std::shared_ptr<fx::Effect> Load(fx::IncludeOpener* opener) {
        fx::EffectStore& store = fx::EffectStore::Instance();
        store.SetBehavior(15);
        auto context = std::make_shared<fx::PipelineContext>();
        context->attributes = {{kUsagePosition, "corner"}};
        return store.LoadEffect(kSourcePath, opener, device.get(), context, Defines(), "");
    }

    // A quad drawn with the effect's pass in green: green inside, the cleared black beside it.
    void ExpectGreenQuad(fx::Effect& effect) {
        const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        fx::Param& tint = *effect.GetParam(1);
        ASSERT_EQ(tint.value.size(), sizeof green);
        std::memcpy(tint.value.data(), green, sizeof green);
        Clear();
        effect.ApplyPass(1, 1, *device, true, true, true);
        RefPtr<DeviceVertexBuffer> vertices = Vertices(Quad(10, 10, 60, 40));
        StreamBoundState streams;
        streams.vertexFormat = Format();
        streams.streams[0].buffer = vertices.Get();
        streams.primitiveType = PrimitiveType::TriangleStrip;
        streams.primitiveCount = 2;
        device->Draw(&streams);
        EXPECT_EQ(PixelFromTop(30, 20), kGreenPixel);
        EXPECT_EQ(PixelFromTop(30, 50), 0u);
    }

    std::filesystem::path folder;
    std::filesystem::path previous;
};

TEST_F(GLEffectTest, CompiledPassesDrawAndASecondRunDrawsFromTheCache) {
    std::filesystem::create_directories("fx/define_template");
    for (const auto& [path, text] : kSources) {
        std::ofstream(path) << text;
    }
    std::ofstream(kTemplatePath) << kTemplate;

    CaptureShaderTexts();
    const fx::testing::CapturingLogSink effectLog;
    const std::shared_ptr<fx::Effect> effect = Load(nullptr);
    ASSERT_NE(effect, nullptr) << Lines(effectLog.Errors());
    // Both stages as GL received them: the macro values defined, and glslang accepts the texts.
    ASSERT_EQ(shaderTexts.size(), 2u);
    EXPECT_EQ(shaderTexts[0].type, static_cast<GLenum>(GL_VERTEX_SHADER));
    for (const ShaderText& shader : shaderTexts) {
        EXPECT_NE(shader.text.find("#define LEVEL 2\t\n"), std::string::npos) << shader.text;
        EXPECT_NE(shader.text.find("#define WAVES 4\t\n"), std::string::npos) << shader.text;
        EXPECT_TRUE(GlslangAccepts(shader)) << shader.text;
    }
    ExpectGreenQuad(*effect);

    // Behaviour 15 saved the compiled effect and the pass's Mesa program binary.
    const uint64_t key = fx::EffectStore::Instance().FindDefineTemplate(kSourcePath)->HashDefines(Defines());
    char name[128];
    std::snprintf(name, sizeof name, "%s/%016llx", kCacheFolder, static_cast<unsigned long long>(key));
    EXPECT_TRUE(std::filesystem::exists(std::string(name) + ".zfxo"));
    EXPECT_TRUE(std::filesystem::exists(std::string(name) + "_1_1.pipe"));

    // The next run has no source to compile from: only the define template stays.
    for (const auto& [path, text] : kSources) {
        std::filesystem::remove(path);
    }
    const std::string log = zubo::testing::TempPath("fx_gl_second_run.log");
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    // This process holds its display until it ends: the second run gets a virtual one of its own.
    const std::string command = std::string(kSecondRunFolder) + "=" + folder.string() + " " + ZUBO_XVFB_RUN +
                                " -a -s '-screen 0 1280x1024x24 -nolisten tcp' " + program +
                                " --gtest_filter=GLEffectSecondRun.* > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = FileText(log);
    std::filesystem::remove(log);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

// Started by the test above in a process of its own; skipped otherwise.
class GLEffectSecondRun : public GLEffectTest {
protected:
    void SetUp() override {
        if (std::getenv(kSecondRunFolder) == nullptr) {
            GTEST_SKIP() << "the second run of GLEffectTest.CompiledPassesDrawAndASecondRunDrawsFromTheCache";
        }
        GLEffectTest::SetUp();
    }
};

TEST_F(GLEffectSecondRun, ReadsNoSourceAndCompilesNothing) {
    ZUBO_HOOK_GL(glCompileShader);
    ZUBO_HOOK_GL(glProgramBinary);
    ListingOpener opener;
    const fx::testing::CapturingLogSink effectLog;
    const std::shared_ptr<fx::Effect> effect = Load(&opener);
    ASSERT_NE(effect, nullptr) << Lines(effectLog.Errors());
    EXPECT_EQ(opener.opened, std::vector<std::string>{fx::DefineTemplate::GetTemplatePath(kSourcePath)});
    ExpectGreenQuad(*effect);
    EXPECT_EQ(CallCount("glCompileShader"), 0u);
    EXPECT_EQ(CallCount("glProgramBinary"), 1u);
}

}  // namespace
}  // namespace zubo::device::testing
