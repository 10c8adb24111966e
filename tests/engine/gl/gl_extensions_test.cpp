/*
 * Checks how a driver's extension string turns into function pointers and feature flags. The
 * string is split into names, each known name selects a row of the loader table, and that row's
 * functions are looked up through a resolver and stored in the entry table. A fake resolver gives
 * each function name its own address, so a test can tell exactly which name ended up in which
 * entry. Order matters, both in the extension string and in what the table held before loading.
 */
#include "engine/gl/gl_extensions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <string>
#include <utility>

#include "engine/gl/gl_extension_table.h"
#include "tests/engine/gl/gl_test_support.h"

namespace zubo::gl {
namespace {

using testing::RecordingGLog;

TEST(GLExtensionNames, SplitOnRunsOfSpacesAndTabs) {
    const struct {
        const char* text;
        std::vector<std::string_view> names;
    } rows[] = {
        {"GL_A GL_B", {"GL_A", "GL_B"}},
        {"GL_A  GL_B", {"GL_A", "GL_B"}},
        {"GL_A \tGL_B ", {"GL_A", "GL_B"}},
        {"  GL_A", {"GL_A"}},
        {"", {}},
        {nullptr, {}},
    };
    for (const auto& row : rows) {
        // The null row needs a substitute for the message, because streaming a null character
        // pointer is undefined.
        EXPECT_EQ(SplitExtensionNames(row.text), row.names) << (row.text != nullptr ? row.text : "null");
    }
}

TEST(GLExtensionTable, HoldsEightyFiveDistinctNames) {
    std::set<std::string> names;
    for (const GLExtensionLoader& loader : kGLExtensionLoaders) {
        names.insert(loader.name);
    }
    EXPECT_EQ(kGLExtensionLoaderCount, 85u);
    // A set drops repeats, so a name listed twice would leave fewer than 85 here while the row
    // count stayed the same.
    EXPECT_EQ(names.size(), 85u);
}

const GLExtensionLoader& LoaderOf(std::string_view name) {
    for (const GLExtensionLoader& loader : kGLExtensionLoaders) {
        if (loader.name == name) {
            return loader;
        }
    }
    // Marks the test as failed but does not stop it; the first row is returned only because a
    // reference has to refer to something.
    ADD_FAILURE() << name;
    return kGLExtensionLoaders[0];
}

TEST(GLExtensionTable, TwinExtensionsShareOneLoader) {
    const std::pair<const char*, const char*> twins[] = {
        {"GL_OES_texture_float", "GL_OES_texture_half_float"},
        {"GL_OES_depth_texture", "GL_ANGLE_depth_texture"},
        {"GL_NV_blend_equation_advanced", "GL_NV_blend_equation_advanced_coherent"},
        {"GL_KHR_blend_equation_advanced", "GL_KHR_blend_equation_advanced_coherent"},
    };
    for (const auto& [first, second] : twins) {
        // With the same feature, commands and count, it makes no difference which of the two names
        // a driver lists.
        EXPECT_EQ(LoaderOf(first).feature, LoaderOf(second).feature) << second;
        EXPECT_EQ(LoaderOf(first).commands, LoaderOf(second).commands) << second;
        EXPECT_EQ(LoaderOf(first).commandCount, LoaderOf(second).commandCount) << second;
    }
}

// Every name resolves to an address of its own; names listed in `missing` do not resolve.
class FakeResolver {
public:
    static GLProc Resolve(const char* name) {
        if (missing.count(name) != 0) {
            return nullptr;
        }
        // The index operator adds the name on first use, and elements of a std::map do not move,
        // so the same name gives the same distinct address from then on. These addresses are for
        // comparing only and must not be called.
        return reinterpret_cast<GLProc>(&addresses[name]);
    }
    // Ignores the missing set, so it can also produce marker addresses for words that are no GL
    // function, such as "core".
    static GLProc Of(const char* name) { return reinterpret_cast<GLProc>(&addresses[name]); }

    static inline std::map<std::string, char> addresses;
    static inline std::set<std::string> missing;
};

class GLExtensionLoading : public ::testing::Test {
protected:
    void SetUp() override {
        log = RecordingGLog::Install();
        // The set is static and outlives a test, so names left by an earlier one are cleared here.
        FakeResolver::missing.clear();
    }
    void TearDown() override { SetGLogInterface(nullptr); }
    // Adds to the fixture's table and features without clearing them; a test that loads twice has
    // to reset whatever must not carry over.
    void Load(const char* extensions) { LoadGLExtensions(extensions, FakeResolver::Resolve, table.get(), &features); }

    std::shared_ptr<RecordingGLog> log;
    // make_unique value-initialises the table, so the entries start out null, which several tests
    // take as their starting point.
    std::unique_ptr<GLEntryPoints> table = std::make_unique<GLEntryPoints>();
    GLFeatures features;
};

TEST_F(GLExtensionLoading, CoreEntryTakesTheFirstExtensionInTheString) {
    Load("GL_ANGLE_framebuffer_blit GL_NV_framebuffer_blit");
    // Both extensions offer a function for this core entry. The first in the string fills it, and
    // the second finds it taken and fills only its own NV entry.
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlitFramebuffer), FakeResolver::Of("glBlitFramebufferANGLE"));
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlitFramebufferNV), FakeResolver::Of("glBlitFramebufferNV"));

    // A fresh table is needed, as the entry filled by the first load would otherwise stay and hide
    // the effect of the reversed order.
    table = std::make_unique<GLEntryPoints>();
    Load("GL_NV_framebuffer_blit GL_ANGLE_framebuffer_blit");
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlitFramebuffer), FakeResolver::Of("glBlitFramebufferNV"));
}

TEST_F(GLExtensionLoading, UnknownExtensionIsOnlyLogged) {
    const GLEntryPoints before = *table;
    Load("GL_ZUBO_unknown");
    // Compares the whole table with the snapshot, so a change to any entry would be noticed.
    EXPECT_EQ(std::memcmp(&before, table.get(), sizeof(before)), 0);
    EXPECT_EQ(log->Lines(), std::vector<std::string>{"M Extension GL_ZUBO_unknown"});
    EXPECT_EQ(features.flags, GLFeatures{}.flags);
}

TEST_F(GLExtensionLoading, FlagOnlyExtensionsSetTheirFlag) {
    Load("GL_EXT_texture_filter_anisotropic GL_ANGLE_depth_texture GL_NV_pixel_buffer_object");
    EXPECT_TRUE(features.Has(GLFeature::Anisotropic));
    EXPECT_TRUE(features.Has(GLFeature::DepthTexture));
    EXPECT_TRUE(features.Has(GLFeature::PixelBufferObject));
    EXPECT_FALSE(features.Has(GLFeature::CubeMap));
}

TEST_F(GLExtensionLoading, HalfFloatTexturesAloneSetTheFloatTextureFlag) {
    Load("GL_OES_texture_half_float");
    GLFeatures expected;
    expected.Set(GLFeature::FloatTextures);
    // Comparing all flags at once also rules out that some further flag was set.
    EXPECT_EQ(features.flags, expected.flags);
}

// Names are matched exactly: another letter case or a missing "GL_" is another extension.
TEST_F(GLExtensionLoading, NamesDifferingInCaseOrPrefixAreIgnored) {
    for (const char* name : {"gl_ext_texture_filter_anisotropic", "GL_EXT_TEXTURE_FILTER_ANISOTROPIC",
                             "EXT_texture_filter_anisotropic", "GL_EXT_texture_filter_anisotropic_"}) {
        // Reset for each name, so that a flag set by one spelling is not blamed on the next.
        features = GLFeatures{};
        Load(name);
        EXPECT_EQ(features.flags, GLFeatures{}.flags) << name;
    }
}

TEST_F(GLExtensionLoading, BlendEquationAdvancedFillsItsOwnEntries) {
    Load("GL_NV_blend_equation_advanced_coherent GL_KHR_blend_equation_advanced");
    // The NV and KHR barriers go to separate entries, so having both extensions present must not
    // let one overwrite the other.
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlendParameteriNV), FakeResolver::Of("glBlendParameteriNV"));
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlendBarrierNV), FakeResolver::Of("glBlendBarrierNV"));
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlendBarrierKHR), FakeResolver::Of("glBlendBarrierKHR"));
}

// One row of each shape: replaced core entries, own entries, core entries filled while null.
TEST_F(GLExtensionLoading, EachFunctionLandsWhereItsRowSays) {
    // Two entries are filled beforehand to tell the shapes apart: this one is filled only while
    // null and keeps its marker, while glGenQueries below is replaced in spite of it.
    table->glGetQueryObjecti64v = reinterpret_cast<decltype(table->glGetQueryObjecti64v)>(FakeResolver::Of("core"));
    table->glGenQueries = reinterpret_cast<decltype(table->glGenQueries)>(FakeResolver::Of("core"));
    Load("GL_EXT_disjoint_timer_query GL_EXT_robustness GL_EXT_texture_storage");
    const struct {
        GLProc entry;
        const char* expected;
    } rows[] = {
        {reinterpret_cast<GLProc>(table->glGenQueries), "glGenQueriesEXT"},
        {reinterpret_cast<GLProc>(table->glQueryCounter), "glQueryCounterEXT"},
        {reinterpret_cast<GLProc>(table->glGetQueryObjecti64v), "core"},
        {reinterpret_cast<GLProc>(table->glGetQueryObjecti64vEXT), "glGetQueryObjecti64vEXT"},
        {reinterpret_cast<GLProc>(table->glGetQueryObjectui64v), "glGetQueryObjectui64vEXT"},
        {reinterpret_cast<GLProc>(table->glGetGraphicsResetStatusEXT), "glGetGraphicsResetStatusEXT"},
        {reinterpret_cast<GLProc>(table->glReadnPixels), "glReadnPixelsEXT"},
        {reinterpret_cast<GLProc>(table->glReadnPixelsEXT), "glReadnPixelsEXT"},
        {reinterpret_cast<GLProc>(table->glTexStorage2D), "glTexStorage2DEXT"},
        {reinterpret_cast<GLProc>(table->glTextureStorage2DEXT), "glTextureStorage2DEXT"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.entry, FakeResolver::Of(row.expected)) << row.expected;
    }
    // A replacing row writes to the core entry alone and leaves the suffixed one null. The next
    // two lines check the opposite shape, where only the suffixed entry is filled and the core one
    // stays null.
    EXPECT_EQ(table->glGenQueriesEXT, nullptr);
    EXPECT_EQ(table->glGetGraphicsResetStatus, nullptr);
    EXPECT_EQ(table->glTextureStorage2D, nullptr);
    EXPECT_TRUE(features.Has(GLFeature::TextureStorage));
}

TEST_F(GLExtensionLoading, ReplacingLoaderTakesTheEntryOfTheFunctionItStandsFor) {
    Load("GL_OES_vertex_array_object");
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBindVertexArray), FakeResolver::Of("glBindVertexArrayOES"));
    EXPECT_EQ(table->glBindVertexArrayOES, nullptr);
}

// A driver may list an extension without exporting its suffixed names: the entries filled before
// the walk stay, so the device never calls through a null it was not given.
TEST_F(GLExtensionLoading, NameThatDoesNotResolveKeepsTheFilledEntry) {
    const GLProc desktop = FakeResolver::Of("desktop");
    table->glBindVertexArray = reinterpret_cast<decltype(table->glBindVertexArray)>(desktop);
    table->glDebugMessageControl = reinterpret_cast<decltype(table->glDebugMessageControl)>(desktop);
    table->glTexStorage2D = reinterpret_cast<decltype(table->glTexStorage2D)>(desktop);
    table->glPolygonMode = reinterpret_cast<decltype(table->glPolygonMode)>(desktop);
    // Covers replacing rows and rows that fill while null: a failed lookup must not overwrite the
    // desktop address in either case.
    FakeResolver::missing = {"glBindVertexArrayOES", "glDebugMessageControlKHR", "glTexStorage2DEXT",
                             "glPolygonModeNV"};
    Load("GL_OES_vertex_array_object GL_KHR_debug GL_EXT_texture_storage GL_NV_polygon_mode");
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBindVertexArray), desktop);
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glDebugMessageControl), desktop);
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glTexStorage2D), desktop);
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glPolygonMode), desktop);
    // The row's names that do resolve still replace theirs.
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glDebugMessageInsert), FakeResolver::Of("glDebugMessageInsertKHR"));
}

TEST_F(GLExtensionLoading, CoreEntryIsFilledOnlyWhileNull) {
    table->glDrawBuffers = reinterpret_cast<decltype(table->glDrawBuffers)>(FakeResolver::Of("core"));
    Load("GL_NV_draw_buffers GL_EXT_discard_framebuffer");
    // The core entry was already filled and keeps its value, but the extension's own entry is
    // filled regardless.
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glDrawBuffers), FakeResolver::Of("core"));
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glDrawBuffersNV), FakeResolver::Of("glDrawBuffersNV"));
    // The entry was null, so it takes the extension's function, even though that function goes by
    // a different base name than the entry.
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glInvalidateFramebuffer), FakeResolver::Of("glDiscardFramebufferEXT"));
}

}  // namespace
}  // namespace zubo::gl
