/*
 * Tests GLES2Program from shader text to linked program and on to its binary form. The text tests
 * need no GL context: they resolve includes through an opener that serves files from memory. The
 * others compile and link two shared shader texts, then compare the program's reflection with what
 * GL itself reports, or feed it broken shaders and blobs. The last fixture turns on the shader
 * cache and checks that a program survives the round trip through ToBinary and LoadBinary.
 */
#include "engine/gl/device/gles2_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/fx/i_pipeline.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/shader_source.h"
#include "engine/gl/gl_constants.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

// Shader files held in memory, paths joined with "/".
class MemoryIncludes : public fx::IncludeOpener {
public:
    explicit MemoryIncludes(std::map<std::string, std::string> files) : files(std::move(files)) {}
    // Replaces the file name of the including path: base "fx/main.glsl" with name "lib/x.h" gives
    // "fx/lib/x.h". It succeeds for files that don't exist as well, so a missing file is first
    // noticed by Open.
    bool Locate(const std::string& basePath, const std::string& name, std::string* path) override {
        const size_t slash = basePath.rfind('/');
        *path = slash == std::string::npos ? name : basePath.substr(0, slash + 1) + name;
        return true;
    }
    bool Open(const std::string& path, std::string* text) override {
        auto found = files.find(path);
        if (found == files.end()) {
            return false;
        }
        *text = found->second;
        return true;
    }

private:
    std::map<std::string, std::string> files;
};

std::shared_ptr<fx::ShaderSource> Source(const std::string& name, const std::string& text,
                                         const std::string& entry = "main") {
    auto source = std::make_shared<fx::ShaderSource>();
    source->name = name;
    source->text = text;
    source->entryPoint = entry;
    return source;
}

// The words before each "in" are macros from the semantics header. Every input feeds an output,
// because a linker may drop unused attributes and their locations would then read as -1.
constexpr const char* kVertexText =
    "POSITION in vec4 inPosition;\n"
    "TEXCOORD0 in vec2 inUv;\n"
    "COLOR1 in vec4 inColor;\n"
    "out vec4 colour;\n"
    "void vs_main() { colour = inColor + vec4(inUv, 0.0, 0.0); gl_Position = inPosition; }\n";

// Holds one of each kind the reflection tells apart: a loose array, a sampler, the global block
// and an ordinary block. All of them feed the colour, since unused uniforms may be optimised away.
// Only tints[3], the last element, is read, so that the array keeps its full length of 4.
constexpr const char* kPixelText =
    "#extension GL_ARB_uniform_buffer_object : require\n"
    "in vec4 colour;\n"
    "uniform vec4 tints[4];\n"
    "uniform sampler2D diffuse3;\n"
    "uniform ZuboUBOGlobalParamsBlock { vec4 globalTint; };\n"
    "uniform MaterialBlock { vec4 materialTint; };\n"
    "void main() { gl_FragColor = colour * tints[3] * globalTint * materialTint + texture2D(diffuse3, vec2(0.5)); }\n";

// The names must match the inputs of kVertexText, as linking binds locations by name.
fx::AttributeList Attributes() {
    fx::AttributeList list;
    list.attributes = {{kUsagePosition, "inPosition"}, {kUsageTexCoord0, "inUv"}, {kUsageColor1, "inColor"}};
    return list;
}

TEST(GLES2ProgramText, IncludedNamesTakeTheGLVariant) {
    EXPECT_EQ(GLES2Program::GLVariantName("common.h"), "common_gl.h");
    EXPECT_EQ(GLES2Program::GLVariantName("../x.h"), "../x_gl.h");
    // The suffix goes before the extension, and a dot in a folder name isn't mistaken for one. A
    // name that already ends in _gl, as in the next check, is left alone.
    EXPECT_EQ(GLES2Program::GLVariantName("shaders.v2/x.h"), "shaders.v2/x_gl.h");
    EXPECT_EQ(GLES2Program::GLVariantName("light_gl.h"), "light_gl.h");
}

TEST(GLES2ProgramText, IncludesResolveRelativeToTheirFile) {
    zubo::testing::RecordingLog log;
    // The log and the opener are set for the whole process, and the log is a local object. Both
    // are reset at the end of the test, so that no later one reaches the destroyed log or these
    // files.
    common::SetEngineLog(&log);
    GLES2Program::SetIncludeOpener(std::make_shared<MemoryIncludes>(
        std::map<std::string, std::string>{{"fx/lib/common_gl.h", "#include \"inner.h\"\nfloat common;"},
                                           {"fx/lib/inner_gl.h", "float inner;"},
                                           {"fx/loop_gl.h", "#include \"loop.h\""}}));
    // The nested inner.h is found in fx/lib, next to the header that includes it, not next to
    // main.glsl. The last line gains a newline it didn't have.
    EXPECT_EQ(GLES2Program::ResolveIncludes("a\n#include \"lib/common.h\"\nb", "fx/main.glsl", 0),
              "a\nfloat inner;\nfloat common;\nb\n");
    const std::string missing = "#include \"absent.h\"\nx";
    // With nothing resolved the text comes back unchanged, without even a final newline added.
    EXPECT_EQ(GLES2Program::ResolveIncludes(missing, "fx/main.glsl", 0), missing);
    GLES2Program::ResolveIncludes("#include \"loop.h\"", "fx/main.glsl", 0);
    // The one line comes from the loop running into the depth limit; the absent header above is
    // passed over in silence.
    EXPECT_EQ(log.Lines().size(), 1u);
    GLES2Program::SetIncludeOpener(nullptr);
    common::SetEngineLog(nullptr);
}

TEST_F(GLDeviceTest, AssembledTextCarriesVersionHeaderMacrosAndEntry) {
    auto source = Source("a.glsl", "void vs_main() {}", "vs_main");
    source->macros = {{"LIGHTS", "4"}};
    const std::vector<std::string> pieces = GLES2Program::AssembleSource(0, *source);
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0], "#version 130\n");
    EXPECT_EQ(pieces[1], GLES2Program::SemanticsHeader());
    EXPECT_EQ(pieces[2], "#define LIGHTS 4\t\n");
    EXPECT_EQ(pieces[3], "#define vs_main main\t\n");
    // With no macros and an entry point already called main, the macro and entry pieces are left
    // out.
    EXPECT_EQ(GLES2Program::AssembleSource(1, *Source("b.glsl", "void main() {}")).size(), 2u);
    EXPECT_NE(GLES2Program::SemanticsHeader().find("#define TEXCOORD7\t\tUseLayout(15)\n"), std::string::npos);
}

TEST_F(GLDeviceTest, ProgramBindsLocationsAndReflects) {
    GLES2Program program;
    ASSERT_TRUE(program.Compile(0, *Source("v.glsl", kVertexText, "vs_main")));
    ASSERT_TRUE(program.Compile(1, *Source("p.glsl", kPixelText)));
    ASSERT_TRUE(program.Link(Attributes()));
    const GLuint name = program.GetProgram();
    EXPECT_EQ(GL.glGetAttribLocation(name, "inPosition"), 0);
    // Locations follow the usage, not the order of declaration: the second input sits at 6 and the
    // third at 1.
    EXPECT_EQ(GL.glGetAttribLocation(name, "inUv"), 6);
    EXPECT_EQ(GL.glGetAttribLocation(name, "inColor"), 1);
    EXPECT_EQ(program.GetAttributeLocation(kUsageColor1), 1);
    // This usage isn't among the linked attributes, yet the answer is 0, the same as for the
    // position. A result of 0 therefore doesn't prove that the attribute exists.
    EXPECT_EQ(program.GetAttributeLocation(kUsagePosition2), 0);
    program.UpdateReadMask();
    // One bit per location read, here 0, 1 and 6, which makes 1 + 2 + 64 = 67.
    EXPECT_EQ(program.GetReadMask(), (1ull << 0) | (1ull << 1) | (1ull << 6));

    auto& uniforms = program.GetUniforms();
    auto find = [&](const std::string& wanted) {
        return std::find_if(uniforms.begin(), uniforms.end(), [&](const auto& u) { return u.name == wanted; });
    };
    ASSERT_NE(find("tints"), uniforms.end());
    EXPECT_EQ(find("tints")->size, 64u);
    EXPECT_EQ(find("tints")->count, 4u);
    ASSERT_NE(find("diffuse3"), uniforms.end());
    EXPECT_TRUE(find("diffuse3")->sampler);
    ASSERT_NE(find("materialTint"), uniforms.end());
    // Binding 0 belongs to the global block, so the first ordinary block gets 1. The GL queries
    // below confirm both numbers.
    EXPECT_EQ(find("materialTint")->binding, 1u);
    // Only tints counts, with 4 * 16 bytes; the sampler adds nothing, and block members belong to
    // their block's size.
    EXPECT_EQ(program.GetLooseSize(), 64u);
    ASSERT_GE(program.GetGlobalBlockIndex(), 0);
    EXPECT_EQ(program.GetGlobalBlockSize(), 16u);
    // The global block is kept apart through its own index and isn't in this list.
    ASSERT_EQ(program.GetBlocks().size(), 1u);
    // Starts at a value no binding can have, so a query that writes nothing can't pass the check.
    GLint binding = -1;
    GL.glGetActiveUniformBlockiv(name, program.GetBlocks()[0].index, GL_UNIFORM_BLOCK_BINDING, &binding);
    EXPECT_EQ(binding, 1);
    GL.glGetActiveUniformBlockiv(name, static_cast<GLuint>(program.GetGlobalBlockIndex()), GL_UNIFORM_BLOCK_BINDING,
                                 &binding);
    EXPECT_EQ(binding, 0);
}

TEST_F(GLDeviceTest, CompileFailureIsLoggedWithNumberedLines) {
    GLES2Program program;
    EXPECT_FALSE(program.Compile(1, *Source("bad.glsl", "void main() { undefined_call(); }")));
    const auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.text.find("[shader] Compile pixel Shader Error") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        // Numbering covers the whole assembled text, where the version line comes first, so the
        // shader's only line is number 2.
        return line.text.find("line: 2 void main() { undefined_call(); }") != std::string::npos;
    }));
    // Linking after a failed compile has to report failure as well.
    EXPECT_FALSE(program.Link(Attributes()));
}

TEST_F(GLDeviceTest, ShortAndOverlongBlobsAreRefused) {
    // One byte short of the two 32-bit values a blob starts with.
    const char small[7] = {};
    GLES2Program first;
    EXPECT_FALSE(first.LoadBinary(small, sizeof(small), Attributes()));
    EXPECT_TRUE(LogContains("GLES2Pipeline::Compile Error: input size less than 2 * sizeof(uint32_t), 7 vs 8"));
    // A stored length that would wrap round in 32 bits.
    char blob[40] = {};
    // Adding 16 to this length gives 0 in 32 bits, so a total kept in 32 bits could come out below
    // the blob's 40 bytes and let the length through.
    const uint32_t length = 0xFFFFFFF0u;
    std::memcpy(blob + 4, &length, 4);
    GLES2Program second;
    EXPECT_FALSE(second.LoadBinary(blob, sizeof(blob), Attributes()));
    EXPECT_EQ(second.GetProgram(), 0u);
    const auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.text.find("input size less than total size, 40 vs") != std::string::npos;
    }));
}

// As loading depends on the driver offering binaries, the cache is switched on before the base
// SetUp. The folder carries the process id, so parallel runs don't share it, and is removed after
// the base TearDown.
class ProgramBinaryTest : public GLDeviceTest {
protected:
    void SetUp() override {
        cache = std::filesystem::temp_directory_path() / ("zubo-shader-cache-" + std::to_string(::getpid()));
        EnableMesaShaderCache(cache.string());
        GLDeviceTest::SetUp();
    }
    void TearDown() override {
        GLDeviceTest::TearDown();
        std::filesystem::remove_all(cache);
    }
    std::filesystem::path cache;
};

TEST_F(ProgramBinaryTest, RoundTripKeepsIdentityAndLocations) {
    GLES2Program program;
    ASSERT_TRUE(program.Compile(0, *Source("v.glsl", kVertexText, "vs_main")));
    ASSERT_TRUE(program.Compile(1, *Source("p.glsl", kPixelText)));
    ASSERT_TRUE(program.Link(Attributes()));
    program.identity = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    unsigned size = 0;
    std::shared_ptr<char> blob = program.ToBinary(&size);
    // A null blob means there is nothing to load, so the test is skipped rather than failed.
    if (!blob) {
        GTEST_SKIP() << "the driver keeps no program binaries";
    }
    GLES2Program loaded;
    ASSERT_TRUE(loaded.LoadBinary(blob.get(), size, Attributes()));
    EXPECT_EQ(loaded.identity, program.identity);
    EXPECT_EQ(loaded.GetAttributeLocations(), program.GetAttributeLocations());
    EXPECT_EQ(loaded.GetUniforms().size(), program.GetUniforms().size());
    // The log line confirms that the program was built from the binary.
    EXPECT_TRUE(LogContains("compile shader from binary cache.............."));
}

}  // namespace
}  // namespace zubo::device::testing
