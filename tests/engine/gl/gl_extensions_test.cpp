#include "engine/gl/gl_extensions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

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
        EXPECT_EQ(SplitExtensionNames(row.text), row.names) << (row.text != nullptr ? row.text : "null");
    }
}

TEST(GLExtensionTable, HoldsSeventyNineDistinctNames) {
    std::set<std::string> names;
    for (const GLExtensionLoader& loader : kGLExtensionLoaders) {
        names.insert(loader.name);
    }
    EXPECT_EQ(kGLExtensionLoaderCount, 79u);
    EXPECT_EQ(names.size(), 79u);
}

// Every name resolves to an address of its own; names listed in `missing` do not resolve.
class FakeResolver {
public:
    static GLProc Resolve(const char* name) {
        if (missing.count(name) != 0) {
            return nullptr;
        }
        return reinterpret_cast<GLProc>(&addresses[name]);
    }
    static GLProc Of(const char* name) { return reinterpret_cast<GLProc>(&addresses[name]); }

    static inline std::map<std::string, char> addresses;
    static inline std::set<std::string> missing;
};

class GLExtensionLoading : public ::testing::Test {
protected:
    void SetUp() override {
        log = RecordingGLog::Install();
        FakeResolver::missing.clear();
    }
    void TearDown() override { SetGLogInterface(nullptr); }
    void Load(const char* extensions) { LoadGLExtensions(extensions, FakeResolver::Resolve, table.get(), &features); }

    std::shared_ptr<RecordingGLog> log;
    std::unique_ptr<GLEntryPoints> table = std::make_unique<GLEntryPoints>();
    GLFeatures features;
};

TEST_F(GLExtensionLoading, CoreEntryTakesTheFirstExtensionInTheString) {
    Load("GL_ANGLE_framebuffer_blit GL_NV_framebuffer_blit");
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlitFramebuffer), FakeResolver::Of("glBlitFramebufferANGLE"));
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlitFramebufferNV), FakeResolver::Of("glBlitFramebufferNV"));

    table = std::make_unique<GLEntryPoints>();
    Load("GL_NV_framebuffer_blit GL_ANGLE_framebuffer_blit");
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBlitFramebuffer), FakeResolver::Of("glBlitFramebufferNV"));
}

TEST_F(GLExtensionLoading, UnknownExtensionIsOnlyLogged) {
    const GLEntryPoints before = *table;
    Load("GL_ZUBO_unknown");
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

TEST_F(GLExtensionLoading, ReplacingLoaderTakesTheEntryOfTheFunctionItStandsFor) {
    Load("GL_OES_vertex_array_object");
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBindVertexArray), FakeResolver::Of("glBindVertexArrayOES"));
    EXPECT_EQ(table->glBindVertexArrayOES, nullptr);
}

TEST_F(GLExtensionLoading, NameThatDoesNotResolveKeepsTheFilledEntry) {
    table->glBindVertexArray = reinterpret_cast<decltype(table->glBindVertexArray)>(FakeResolver::Of("desktop"));
    FakeResolver::missing = {"glBindVertexArrayOES"};
    Load("GL_OES_vertex_array_object");
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glBindVertexArray), FakeResolver::Of("desktop"));
}

TEST_F(GLExtensionLoading, CoreEntryIsFilledOnlyWhileNull) {
    table->glDrawBuffers = reinterpret_cast<decltype(table->glDrawBuffers)>(FakeResolver::Of("core"));
    Load("GL_NV_draw_buffers GL_EXT_discard_framebuffer");
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glDrawBuffers), FakeResolver::Of("core"));
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glDrawBuffersNV), FakeResolver::Of("glDrawBuffersNV"));
    EXPECT_EQ(reinterpret_cast<GLProc>(table->glInvalidateFramebuffer), FakeResolver::Of("glDiscardFramebufferEXT"));
}

}  // namespace
}  // namespace zubo::gl
