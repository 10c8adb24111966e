/*
 * Checks the GL entry table, extension list, feature flags, texture formats and driver probes
 * against a live llvmpipe context. The fixture installs a recording log before it creates the
 * context, so the tests can read back what was logged while the interface came up. Expected values
 * come from outside the engine where possible: glxinfo's output, a Python script fed with it, or
 * GL's own queries. One test swaps entries in the global GL table to watch the probes and must put
 * them back, while the last test runs without a context.
 */
#include "engine/gl/gl_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr_glx.h"
#include "engine/gl/gl_driver_probes.h"
#include "engine/gl/gl_enum_names.h"
#include "engine/gl/gl_texture_formats.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/command_output.h"

namespace zubo::gl {
namespace {

using testing::DesktopParams;
using testing::RecordingGLog;
using testing::TestWindow;

// The main context on llvmpipe, with the GL interface initialised on it.
class GLInterfaceTest : public ::testing::Test {
protected:
    // The log goes in before the context because the extension and feature lines that the tests
    // read are written during context creation. A sink installed later would miss them.
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        log = RecordingGLog::Install();
        window = std::make_unique<TestWindow>(64, 48);
        manager.CreateMainContext(DesktopParams(window->handle()));
        ASSERT_EQ(GetGLInterfaceKind(), GLInterfaceKind::Desktop);
    }
    // Contexts are destroyed while the sink is still installed, and the log is detached last.
    void TearDown() override {
        manager.DestroyAllContexts();
        SetGLogInterface(nullptr);
    }

    // Names logged as "Extension %s", in order.
    std::vector<std::string> LoggedExtensions() {
        std::vector<std::string> names;
        for (const std::string& line : log->Lines()) {
            // rfind with position 0 acts as a prefix test. The prefix is 12 characters long,
            // counting the "M " that RecordingGLog puts before messages, so "M Extension
            // GL_ARB_sync" yields "GL_ARB_sync".
            if (line.rfind("M Extension ", 0) == 0) {
                names.push_back(line.substr(12));
            }
        }
        return names;
    }

    std::shared_ptr<RecordingGLog> log;
    std::unique_ptr<TestWindow> window;
    GLContextMgrGlx manager;
};

// What Debian's glxinfo lists as the extensions of the compatibility profile.
std::set<std::string> GlxinfoCompatibilityExtensions() {
    // Collection starts after a line that equals the heading exactly, so the core profile's list,
    // which has a longer heading, is not picked up. If the heading never appears, the result is an
    // empty set.
    std::istringstream lines(zubo::testing::ProgramOutput({"glxinfo"}));
    std::set<std::string> names;
    std::string line;
    bool inList = false;
    const std::regex name("GL_[A-Za-z0-9_]+");
    while (std::getline(lines, line)) {
        if (line == "OpenGL extensions:") {
            inList = true;
            continue;
        }
        // A blank line ends the list. Without this stop, GL_ names from later sections of the
        // output would be collected too.
        if (inList && line.empty()) {
            break;
        }
        if (inList) {
            // glxinfo prints several comma-separated names on a line, so the regex is applied
            // repeatedly until the line is used up.
            for (auto it = std::sregex_iterator(line.begin(), line.end(), name); it != std::sregex_iterator(); ++it) {
                names.insert(it->str());
            }
        }
    }
    return names;
}

TEST_F(GLInterfaceTest, TableFillsFromThePlatformLibraryAndGlew) {
    // Views the table as a plain array of function pointers in order to count the filled slots.
    // This relies on GL being laid out as kGLEntryPointCount consecutive pointers.
    const GLProc* slots = reinterpret_cast<const GLProc*>(&GL);
    const size_t filled = static_cast<size_t>(
        std::count_if(slots, slots + kGLEntryPointCount, [](GLProc entry) { return entry != nullptr; }));
    EXPECT_GT(filled, 1500u);
    EXPECT_NE(GL.glAccum, nullptr);  // an export of the platform library
    EXPECT_NE(GL.glBindBuffer, nullptr);
    EXPECT_NE(GL.glDrawArraysInstanced, nullptr);
    EXPECT_NE(GL.glBindBufferARB, nullptr);
    const std::string version = reinterpret_cast<const char*>(GL.glGetString(0x1F02));  // GL_VERSION
    EXPECT_NE(version.find("Compatibility Profile"), std::string::npos) << version;
}

TEST_F(GLInterfaceTest, ExtensionNamesEqualGlxinfos) {
    const std::vector<std::string> logged = LoggedExtensions();
    const std::set<std::string> unique(logged.begin(), logged.end());
    // The set drops repeats, so equal sizes prove that no extension was logged twice. The
    // comparison with glxinfo alone would not notice a repeat.
    EXPECT_EQ(unique.size(), logged.size());
    EXPECT_EQ(unique, GlxinfoCompatibilityExtensions());
}

// The desktop preset and the flags of the extensions glxinfo lists, as a script of their own
// derives them; the driver probes find no fault in llvmpipe.
TEST_F(GLInterfaceTest, FeatureFlagsForDesktopLlvmpipe) {
    // The names match [A-Za-z0-9_]+ and are joined by spaces, so they cannot end the single quotes
    // around them in the shell command below.
    std::string names;
    for (const std::string& name : GlxinfoCompatibilityExtensions()) {
        names += name + " ";
    }
    std::string expected =
        zubo::testing::CommandOutput("echo '" + names + "' | python3 " ZUBO_EXPECTED_GL_FEATURES " --names");
    // pop_back on an empty string is undefined, so the test stops here if the script printed
    // nothing. The character removed afterwards is the newline that ends the output.
    ASSERT_FALSE(expected.empty());
    expected.pop_back();
    std::string got;
    // Writes one digit per flag in array order, so flags of 1, 0, 1 become "101". The same string
    // is then looked for in the log line.
    for (const uint8_t flag : GetGLFeatures().flags) {
        got += flag != 0 ? '1' : '0';
    }
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(GetGLFeatures().Has(GLFeature::BugActiveUniformArraySize));
    EXPECT_FALSE(GetGLFeatures().Has(GLFeature::BugUnsynchronizedMapping));
    const std::vector<std::string> lines = log->Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "M GL features " + got), lines.end());
    // The probes leave nothing behind.
    EXPECT_EQ(GL.glGetError(), GL_NO_ERROR);
    EXPECT_EQ(GL.glIsProgram(1), 0);
}

TEST_F(GLInterfaceTest, TextureFormatTableForDesktop) {
    const struct {
        GLenum format;
        GLenum type;
        bool present;
        GLTextureFormat stored;
    } rows[] = {
        {GL_ALPHA, GL_UNSIGNED_BYTE, true, {GL_ALPHA, 0}},
        {GL_RGBA, GL_UNSIGNED_BYTE, true, {GL_RGBA8, GL_RGBA8}},
        {GL_BGRA, GL_UNSIGNED_BYTE, true, {GL_RGBA8, GL_RGBA8}},
        {GL_RGB, GL_HALF_FLOAT, true, {GL_RGB16F, GL_RGB16F}},
        {GL_RED, GL_UNSIGNED_BYTE, true, {GL_R8, GL_R8}},
        {GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true, {GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8}},
        {GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, false, {}},
        {GL_LUMINANCE, GL_FLOAT, false, {}},
    };
    for (const auto& row : rows) {
        GLTextureFormat got{};
        // A wrong presence ends the test at once. For absent rows the stored formats are not
        // compared, so their empty initialiser has no meaning.
        ASSERT_EQ(FindGLTextureFormat(row.format, row.type, &got), row.present) << row.format << " " << row.type;
        if (row.present) {
            EXPECT_EQ(got.internalFormat, row.stored.internalFormat) << row.format << " " << row.type;
            EXPECT_EQ(got.sizedInternalFormat, row.stored.sizedInternalFormat) << row.format << " " << row.type;
        }
    }
}

TEST_F(GLInterfaceTest, CompressedFormatsAreListedAndLogged) {
    GLint count = 0;
    // The count is asked for first because GL writes that many values to the array without being
    // told its size.
    GL.glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    std::vector<GLint> formats(static_cast<size_t>(count));
    GL.glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats.data());
    // Equal sizes are asserted before the loop, which indexes both lists with the same i. The
    // order of the formats has to match as well.
    ASSERT_EQ(GetSupportedCompressedFormats().size(), formats.size());
    for (size_t i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(GetSupportedCompressedFormats()[i], static_cast<GLenum>(formats[i]));
    }
    // Whether this format is listed depends on the driver, so its log line is expected only when
    // GL reports it.
    if (std::find(formats.begin(), formats.end(), 0x83F0) != formats.end()) {
        EXPECT_TRUE(log->Contains(std::string("M Supported Compress Format 0x83f0(") + GLEnumToString(0x83F0) + ")"));
    }
}

// What the probes' programs report, seen through the entry table.
GLint probedUniformSize = 0;
GLint probedAttributeCount = 0;
decltype(GLEntryPoints::glGetActiveUniform) realGetActiveUniform = nullptr;
decltype(GLEntryPoints::glGetProgramiv) realGetProgramiv = nullptr;

// The real call runs first because it is what fills in size. Each call overwrites the recorded
// value, so the last uniform queried is the one the test sees.
void RecordingGetActiveUniform(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size,
                               GLenum* type, GLchar* name) {
    realGetActiveUniform(program, index, bufSize, length, size, type, name);
    probedUniformSize = *size;
}

void RecordingGetProgramiv(GLuint program, GLenum name, GLint* value) {
    realGetProgramiv(program, name, value);
    // The same entry answers other program queries too, so only the attribute count is kept.
    if (name == GL_ACTIVE_ATTRIBUTES) {
        probedAttributeCount = *value;
    }
}

// Both probe programs compile and link on llvmpipe. It trims the uniform array to the highest element used
// plus one, as GL allows (Array[4]: 5), which is not the faulty 4.
TEST_F(GLInterfaceTest, ProbesLinkTheirProgramsAndReadSoundSizes) {
    // The real pointers must be saved before the table is changed, since the recording functions
    // call through them. The table is global, so it is restored before the expectations run.
    realGetActiveUniform = GL.glGetActiveUniform;
    realGetProgramiv = GL.glGetProgramiv;
    GL.glGetActiveUniform = RecordingGetActiveUniform;
    GL.glGetProgramiv = RecordingGetProgramiv;
    // Starts from default flags rather than the context's own, so the final comparison shows that
    // the probes set no flag.
    GLFeatures features;
    RunGLDriverProbes(GLInterfaceKind::Desktop, &features);
    GL.glGetActiveUniform = realGetActiveUniform;
    GL.glGetProgramiv = realGetProgramiv;
    EXPECT_EQ(probedUniformSize, 5);
    EXPECT_EQ(probedAttributeCount, 2);
    EXPECT_EQ(features.flags, GLFeatures{}.flags);
}

// Uses no fixture, so it needs neither a window nor a display. After each refused kind the entry
// table must still hold no glBindBuffer.
TEST(GLInterface, KindsOtherThanDesktopLeaveNoInterface) {
    for (GLInterfaceKind kind :
         {GLInterfaceKind::None, GLInterfaceKind::ES1, GLInterfaceKind::ES2, GLInterfaceKind::ES3}) {
        EXPECT_FALSE(InitGLInterface(kind, nullptr));
        EXPECT_EQ(GetGLInterfaceKind(), GLInterfaceKind::None);
        EXPECT_EQ(GL.glBindBuffer, nullptr);
    }
}

}  // namespace
}  // namespace zubo::gl
