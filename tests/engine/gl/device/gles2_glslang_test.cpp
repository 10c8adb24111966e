#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_program.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {
namespace {

// Debian's glslangValidator (glslang-tools) judges the texts the program hands to GL.
std::string Fixture(const std::string& name) { return std::string(ZUBO_GL_SHADER_FIXTURES) + "/" + name; }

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

bool ValidatorAccepts(const std::vector<std::string>& pieces, const std::string& suffix) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zubo_assembled_" + std::to_string(::getpid()) + suffix);
    {
        std::ofstream out(path);
        for (const std::string& piece : pieces) {
            out << piece;
        }
    }
    const std::string command = std::string(ZUBO_GLSLANG_VALIDATOR) + " " + path.string() + " > /dev/null";
    const int status = std::system(command.c_str());
    std::filesystem::remove(path);
    return status == 0;
}

TEST_F(GLDeviceTest, AssembledTextsPassGlslang) {
    if (std::string(ZUBO_GLSLANG_VALIDATOR).empty()) {
        GTEST_SKIP() << "glslangValidator (glslang-tools) is not installed";
    }
    const std::vector<std::string> vertex = GLES2Program::AssembleSource(0, *FixtureSource("lit_vs.glsl", "vs_main"));
    ASSERT_EQ(vertex.size(), 5u);
    EXPECT_EQ(vertex[3], "#define vs_main main\t\n");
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

}  // namespace
}  // namespace zubo::device::testing
