/*
 * Assembles shader sources with GLES2Program::AssembleSource and has the external GLSL validator
 * judge the result. A source comes from a fixture file or from headers generated in a temporary
 * folder; its assembled pieces are joined into one file, and the validator's exit status is the
 * verdict. The first test also compiles and links the fixtures on the driver, so both judges see
 * the same sources. The parameterised test runs include chains just below, at and beyond the depth
 * limit and checks the logged message as well. Both tests skip when the validator's path is empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_program.h"
#include "tests/engine/gl/device/gl_device_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::device::testing {
namespace {

// Debian's glslangValidator (glslang-tools) judges the texts the program hands to GL.
std::string Fixture(const std::string& name) { return std::string(ZUBO_GL_SHADER_FIXTURES) + "/" + name; }

// The source is named by its full path because its includes are looked up from there. A file that
// can't be opened gives an empty text rather than an error here, so a wrong fixture name shows up
// in the caller's checks.
std::shared_ptr<fx::ShaderSource> FixtureSource(const std::string& name, const std::string& entry) {
    std::ifstream file(Fixture(name));
    std::stringstream text;
    text << file.rdbuf();
    auto source = std::make_shared<fx::ShaderSource>();
    source->name = Fixture(name);
    source->text = text.str();
    source->entryPoint = entry;
    source->macros = {{"LIGHT_COUNT", "2"}};
    return source;
}

// The suffix has to be .vert or .frag, since glslangValidator takes the shader stage from the file
// extension. The process id keeps test processes running side by side from overwriting each
// other's file.
bool ValidatorAccepts(const std::vector<std::string>& pieces, const std::string& suffix) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zubo_assembled_" + std::to_string(::getpid()) + suffix);
    {
        // The stream lives in its own block so that it is flushed and closed before the validator
        // opens the file.
        std::ofstream out(path);
        for (const std::string& piece : pieces) {
            out << piece;
        }
    }
    const std::string command = std::string(ZUBO_GLSLANG_VALIDATOR) + " " + path.string() + " > /dev/null";
    // Only a zero status counts as acceptance, so a validator that can't be started reads as a
    // refusal too.
    const int status = std::system(command.c_str());
    std::filesystem::remove(path);
    return status == 0;
}

TEST_F(GLDeviceTest, AssembledTextsPassGlslang) {
    if (std::string(ZUBO_GLSLANG_VALIDATOR).empty()) {
        GTEST_SKIP() << "glslangValidator (glslang-tools) is not installed";
    }
    const std::vector<std::string> vertex = GLES2Program::AssembleSource(0, *FixtureSource("lit_vs.glsl", "vs_main"));
    // The five pieces are the version line, the semantics header, the LIGHT_COUNT macro, the entry
    // point define and the shader text. Indices 3 and 4 below rely on this order.
    ASSERT_EQ(vertex.size(), 5u);
    EXPECT_EQ(vertex[3], "#define vs_main main\t\n");
    // An include that can't be opened stays in the text as it was, so finding none shows that
    // every include of the fixture was resolved.
    EXPECT_EQ(vertex[4].find("#include"), std::string::npos);
    EXPECT_TRUE(ValidatorAccepts(vertex, ".vert"));
    const std::vector<std::string> pixel = GLES2Program::AssembleSource(1, *FixtureSource("tint_ps.glsl", "ps_main"));
    EXPECT_TRUE(ValidatorAccepts(pixel, ".frag"));
    // The same texts link on the driver.
    GLES2Program program;
    ASSERT_TRUE(program.Compile(0, *FixtureSource("lit_vs.glsl", "vs_main")));
    ASSERT_TRUE(program.Compile(1, *FixtureSource("tint_ps.glsl", "ps_main")));
    fx::AttributeList attributes;
    attributes.attributes = {{kUsagePosition, "inPosition"}, {kUsageNormal, "inNormal"}, {kUsageTexCoord0, "inUv"}};
    EXPECT_TRUE(program.Link(attributes));
}

// Pixel shaders whose includes nest: a chain of headers, each including the next, or one header
// that includes itself. Includes resolve 32 levels deep; the header met at the 33rd keeps its own
// include lines, which glslang refuses as GL would.
struct IncludeDepthCase {
    // Becomes the last part of the test's name, so only letters, digits and underscores will do.
    const char* name;
    int headers;  // 0: one header that includes itself
    bool limitLogged;
    bool accepted;
};

class IncludeDepthTest : public GLDeviceTest, public ::testing::WithParamInterface<IncludeDepthCase> {
protected:
    // Removing a folder that doesn't exist is no error, so this also holds for a skipped test that
    // wrote nothing.
    void TearDown() override {
        std::filesystem::remove_all(folder);
        GLDeviceTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        // The stream is a temporary and closes at the end of the statement, so the header is
        // complete on disk before anything is assembled.
        std::ofstream(folder / name) << text;
    }

    std::filesystem::path folder = zubo::testing::TempPath("include_depth");
};

TEST_P(IncludeDepthTest, DeepIncludesStopAtTheLimit) {
    if (std::string(ZUBO_GLSLANG_VALIDATOR).empty()) {
        GTEST_SKIP() << "glslangValidator (glslang-tools) is not installed";
    }
    const IncludeDepthCase& c = GetParam();
    if (c.headers == 0) {
        // The include stands before the guard, so the guard can't end the cycle; it only keeps
        // level1 from being defined once per level in the flattened text.
        Write("self_gl.h", "#include \"self.h\"\n#ifndef SELF\n#define SELF\nfloat level1() { return 1.0; }\n#endif\n");
    }
    // Files are written as levelN_gl.h while the include lines say levelN.h, because included
    // names are turned into their GL variant. With 34 headers, level 33 still asks for level34.h,
    // and that line is the one left unresolved. With 0 headers the loop writes nothing.
    for (int level = 1; level <= c.headers; ++level) {
        const std::string next = level < c.headers ? "#include \"level" + std::to_string(level + 1) + ".h\"\n" : "";
        Write("level" + std::to_string(level) + "_gl.h",
              next + "float level" + std::to_string(level) + "() { return 1.0; }\n");
    }
    auto source = std::make_shared<fx::ShaderSource>();
    source->name = (folder / "main.glsl").string();
    source->text = std::string("#include \"") + (c.headers == 0 ? "self.h" : "level1.h") +
                   "\"\nvoid main() { gl_FragColor = vec4(level1()); }\n";
    source->entryPoint = "main";
    const std::vector<std::string> pieces = GLES2Program::AssembleSource(1, *source);
    // The message is expected once, not once per level on the way back out of the nesting.
    EXPECT_EQ(LogCount("header inclusion depth limit reached, might be caused by cyclic header inclusion"),
              c.limitLogged ? 1u : 0u);
    EXPECT_EQ(ValidatorAccepts(pieces, ".frag"), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, IncludeDepthTest,
                         ::testing::Values(IncludeDepthCase{"chain_of_32_resolves", 32, false, true},
                                           // The 33rd is logged; having no include of its own, it loses nothing.
                                           IncludeDepthCase{"chain_of_33_is_logged_but_whole", 33, true, true},
                                           IncludeDepthCase{"chain_of_34_keeps_the_33rd_include", 34, true, false},
                                           IncludeDepthCase{"cycle_stops_at_the_limit", 0, true, false}),
                         [](const ::testing::TestParamInfo<IncludeDepthCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zubo::device::testing
