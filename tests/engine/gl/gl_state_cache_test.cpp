/*
 * Compares three views of GL state: the cache's record, GL's own answers, and the glBindBuffer
 * calls that get past the cache. The fixture puts a recording function into the entry table before
 * it turns the cache on, so binds dropped by the cache never reach bindBufferCalls. Binding asks
 * GL directly, while Current reads the record of the context current on the calling thread. Tests
 * with a second context use a separate thread for it and join before the main context deletes the
 * shared object.
 */
#include "engine/gl/gl_state_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_state_record.h"
#include "tests/engine/gl/gl_test_support.h"

namespace zubo::gl {
namespace {

using testing::DesktopParams;
using testing::RecordingGLog;
using testing::TestWindow;

// The recording entry table: calls that reach GL's glBindBuffer, by target.
std::vector<std::pair<GLenum, GLuint>> bindBufferCalls;
decltype(GLEntryPoints::glBindBuffer) realBindBuffer = nullptr;

// Sits between the cache and GL: it notes the call and passes it on, so real bindings still
// change. The vector has no lock, so threads that bind must be joined before the test thread uses
// it again.
void RecordingBindBuffer(GLenum target, GLuint buffer) {
    bindBufferCalls.emplace_back(target, buffer);
    realBindBuffer(target, buffer);
}

GLuint Binding(GLenum name) {
    GLint value = 0;
    GL.glGetIntegerv(name, &value);
    return static_cast<GLuint>(value);
}

class GLStateCacheTest : public ::testing::Test {
protected:
    // The recorder has to be in the table before the cache is enabled. Placed on top of the cache,
    // it would also count the redundant binds that the cache drops.
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        log = RecordingGLog::Install();
        window = std::make_unique<TestWindow>(32, 32);
        GLContextMgr::Instance().CreateMainContext(DesktopParams(window->handle()));
        mainId = GLContextMgr::Instance().GetMainContextId();
        // A main id of 0 means there is no main context. The assertion ends the set-up here, and
        // TearDown tests the same value to skip undoing steps that never ran.
        ASSERT_NE(mainId, 0u);
        realBindBuffer = GL.glBindBuffer;
        GL.glBindBuffer = RecordingBindBuffer;
        bindBufferCalls.clear();
        EnableGLStateCache(true);
        GL.glGenBuffers(2, buffers);
        GL.glGenTextures(2, textures);
    }
    // Undoes the set-up in reverse. Turning the cache off puts back the entries it saved, the
    // recorder among them, so the real glBindBuffer can only be restored after that. The context
    // manager is shared between tests, so its contexts must go too.
    void TearDown() override {
        if (mainId != 0) {
            EnableGLStateCache(false);
            GL.glBindBuffer = realBindBuffer;
            GLContextMgr::Instance().DestroyAllContexts();
        }
        SetGLogInterface(nullptr);
    }

    // Returns a reference into the live record, so later GL calls show through it. The calling
    // thread must have a current context.
    GLBindings& Current() { return GetCurrentGLContextState()->bindings; }

    size_t CallsFor(GLenum target) {
        return static_cast<size_t>(std::count_if(bindBufferCalls.begin(), bindBufferCalls.end(),
                                                 [target](const auto& call) { return call.first == target; }));
    }

    std::shared_ptr<RecordingGLog> log;
    std::unique_ptr<TestWindow> window;
    uint32_t mainId = 0;
    GLuint buffers[2] = {};
    GLuint textures[2] = {};
};

TEST_F(GLStateCacheTest, RedundantBindsOfCachedTargetsMakeNoCall) {
    const struct {
        GLenum target;
        GLenum binding;
        size_t calls;  // for binds of a, a, b, b, a
    } rows[] = {
        {GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING, 3},
        {GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER_BINDING, 3},
        {GL_UNIFORM_BUFFER, GL_UNIFORM_BUFFER_BINDING, 3},
        {GL_PIXEL_UNPACK_BUFFER, 0x88EF /* GL_PIXEL_UNPACK_BUFFER_BINDING */, 5},
    };
    for (const auto& row : rows) {
        // With nothing bound at first, a, a, b, b, a changes the binding three times, so a cached
        // target passes on a, b and a. The pixel unpack target is not cached and passes on all
        // five.
        for (GLuint buffer : {buffers[0], buffers[0], buffers[1], buffers[1], buffers[0]}) {
            GL.glBindBuffer(row.target, buffer);
        }
        EXPECT_EQ(CallsFor(row.target), row.calls) << row.target;
        EXPECT_EQ(Binding(row.binding), buffers[0]) << row.target;
    }
}

TEST_F(GLStateCacheTest, IndexedBindsMoveTheGenericBinding) {
    GL.glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffers[0]);
    EXPECT_EQ(Current().uniformBuffer, buffers[0]);
    EXPECT_EQ(Binding(GL_UNIFORM_BUFFER_BINDING), buffers[0]);
    // The indexed call also moves the generic binding. If the record still held buffers[0] after
    // it, the glBindBuffer below would look redundant and be dropped, leaving buffers[1] bound.
    GL.glBindBufferRange(GL_UNIFORM_BUFFER, 1, buffers[1], 0, 16);
    EXPECT_EQ(Current().uniformBuffer, buffers[1]);
    EXPECT_EQ(Binding(GL_UNIFORM_BUFFER_BINDING), buffers[1]);
    GL.glBindBuffer(GL_UNIFORM_BUFFER, buffers[0]);
    EXPECT_EQ(Binding(GL_UNIFORM_BUFFER_BINDING), buffers[0]);
}

// The element array binding belongs to the vertex array object. Binding buffers[0] takes one call
// for each of the two arrays, but on the return to arrays[0] GL already has it, so the third bind
// is dropped and the count stays at 2.
TEST_F(GLStateCacheTest, ElementArrayBindingFollowsTheVertexArray) {
    GLuint arrays[2] = {};
    GL.glGenVertexArrays(2, arrays);
    GL.glBindVertexArray(arrays[0]);
    GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    GL.glBindVertexArray(arrays[1]);
    EXPECT_EQ(Current().elementArrayBuffer, Binding(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    EXPECT_EQ(Binding(GL_ELEMENT_ARRAY_BUFFER_BINDING), buffers[0]);
    GL.glBindVertexArray(arrays[0]);
    GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    EXPECT_EQ(CallsFor(GL_ELEMENT_ARRAY_BUFFER), 2u);
    // Deleting the bound vertex array makes GL fall back to array 0, whose own element array
    // binding then applies, so the record has to change both fields.
    GL.glDeleteVertexArrays(1, &arrays[0]);
    EXPECT_EQ(Current().vertexArray, 0u);
    EXPECT_EQ(Current().elementArrayBuffer, Binding(GL_ELEMENT_ARRAY_BUFFER_BINDING));
    GL.glDeleteVertexArrays(1, &arrays[1]);
}

// A name GL never made is refused: the record keeps the vertex array GL still has bound.
TEST_F(GLStateCacheTest, ARefusedVertexArrayBindIsNotRecorded) {
    GLuint array = 0;
    GL.glGenVertexArrays(1, &array);
    GL.glBindVertexArray(array);
    // Generating one name does not create the name 1000 above it, so GL raises an error and leaves
    // its binding alone.
    GL.glBindVertexArray(array + 1000);
    EXPECT_NE(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Binding(GL_VERTEX_ARRAY_BINDING), array);
    EXPECT_EQ(Current().vertexArray, array);
    GL.glBindVertexArray(0);
    EXPECT_EQ(Current().vertexArray, 0u);
    GL.glDeleteVertexArrays(1, &array);
}

// GL reuses deleted names: a binding the cache kept would swallow the bind of the new buffer.
TEST_F(GLStateCacheTest, DeletingABufferClearsItInEveryContext) {
    const uint32_t shared = GLContextMgr::Instance().CreateContext(mainId);
    // A context is current per thread, so the second one is used on its own thread while the main
    // context stays current here. It is released before the thread ends, and the join makes sure
    // its binds are recorded before the deletion.
    std::thread([&] {
        ASSERT_TRUE(GLContextMgr::Instance().MakeCurrent(shared));
        GL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        GL.glBindBuffer(GL_UNIFORM_BUFFER, buffers[0]);
        EXPECT_TRUE(GLContextMgr::Instance().MakeCurrent(0));
    }).join();
    GL.glBindBuffer(GL_UNIFORM_BUFFER, buffers[0]);
    GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    GL.glDeleteBuffers(1, &buffers[0]);
    size_t records = 0;
    GLContextMgr::Instance().ForEachStateRecord([&](GLStateRecord& state) {
        ++records;
        EXPECT_NE(state.bindings.arrayBuffer, buffers[0]);
        EXPECT_NE(state.bindings.uniformBuffer, buffers[0]);
        EXPECT_NE(state.bindings.elementArrayBuffer, buffers[0]);
    });
    // Counts the main and the shared context, which proves that the loop above really visited both
    // records.
    EXPECT_EQ(records, 2u);
    GLuint reused = 0;
    GL.glGenBuffers(1, &reused);
    // Earlier calls are cleared so that only the next bind counts. If GL hands back the deleted
    // name and the record still held it, that bind would be dropped and the count would be 0.
    bindBufferCalls.clear();
    GL.glBindBuffer(GL_UNIFORM_BUFFER, reused);
    EXPECT_EQ(CallsFor(GL_UNIFORM_BUFFER), 1u);
    EXPECT_EQ(Binding(GL_UNIFORM_BUFFER_BINDING), reused);
}

TEST_F(GLStateCacheTest, DeletingATextureClearsItOnEveryUnitOfEveryContext) {
    const uint32_t shared = GLContextMgr::Instance().CreateContext(mainId);
    // The main context holds the texture on unit 3 and the shared one on its initial unit 0, so
    // clearing only the active unit or a single context would fail.
    GL.glActiveTexture(GL_TEXTURE0 + 3);
    GL.glBindTexture(GL_TEXTURE_2D, textures[0]);
    std::thread([&] {
        ASSERT_TRUE(GLContextMgr::Instance().MakeCurrent(shared));
        GL.glBindTexture(GL_TEXTURE_2D, textures[0]);
        EXPECT_EQ(GetCurrentGLContextState()->bindings.texture2D[0], textures[0]);
        EXPECT_TRUE(GLContextMgr::Instance().MakeCurrent(0));
    }).join();
    ASSERT_EQ(Current().texture2D[3], textures[0]);
    GL.glDeleteTextures(1, &textures[0]);
    GLContextMgr::Instance().ForEachStateRecord([&](GLStateRecord& state) {
        for (uint32_t name : state.bindings.texture2D) {
            EXPECT_NE(name, textures[0]);
        }
    });
}

TEST_F(GLStateCacheTest, ActiveTexturePastTheUnitsIsRefused) {
    const uint32_t units = Current().textureUnitCount;
    // Unit 2 is chosen first so that a refused call can be told from a reset to unit 0. Valid
    // units run from 0 to units - 1, so GL_TEXTURE0 + units is the first one refused.
    GL.glActiveTexture(GL_TEXTURE0 + 2);
    GL.glActiveTexture(GL_TEXTURE0 + units);
    EXPECT_TRUE(log->Contains("E ActiveTexture(" + std::to_string(GL_TEXTURE0 + units) +
                              ") exceeds MaxTextureImageUnits " + std::to_string(units)));
    EXPECT_EQ(Current().activeTexture, GL_TEXTURE0 + 2);
    EXPECT_EQ(Binding(GL_ACTIVE_TEXTURE), GL_TEXTURE0 + 2);
}

TEST_F(GLStateCacheTest, OneDimensionalBindReachesGLAndIsNotRecorded) {
    // This must be a copy. A reference would follow the live record and compare it with itself.
    const GLBindings before = Current();
    GL.glBindTexture(GL_TEXTURE_1D, textures[1]);
    EXPECT_EQ(Binding(0x8068 /* GL_TEXTURE_BINDING_1D */), textures[1]);
    EXPECT_EQ(Current().texture2D, before.texture2D);
    EXPECT_EQ(Current().texture3D, before.texture3D);
    EXPECT_EQ(Current().texture2DArray, before.texture2DArray);
    EXPECT_EQ(Current().textureCubeMap, before.textureCubeMap);
}

// Indices past the record's arrays record nothing (and stay in bounds).
TEST_F(GLStateCacheTest, AttributeIndicesPastTheCountRecordNothing) {
    // Valid indices run from 0 to count - 1, so count is the first one past the end.
    const uint32_t count = Current().vertexAttribCount;
    ASSERT_GT(count, 0u);
    GL.glEnableVertexAttribArray(count);
    GL.glVertexAttribPointer(count + 7, 4, GL_FLOAT, 0, 0, nullptr);
    GL.glDisableVertexAttribArray(count + 100);
    GL.glVertexAttribDivisor(count, 1);
    EXPECT_TRUE(log->Contains("E VertexAttribDivisor(" + std::to_string(count) + ") exceeds MaxVertexAttribs " +
                              std::to_string(count)));
    // An attribute pointer takes the array buffer bound at the time of the call, so this bind must
    // come first. Enabling attribute 1 sets bit 1 of the mask, which gives 1 << 1 = 2.
    GL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    GL.glEnableVertexAttribArray(1);
    GL.glVertexAttribPointer(1, 3, GL_FLOAT, 0, 12, nullptr);
    GL.glVertexAttribDivisor(1, 2);
    EXPECT_EQ(Current().attribEnabled[1], 1);
    EXPECT_EQ(Current().enabledAttribMask, 2u);
    EXPECT_EQ(Current().attribPointers[1].buffer, buffers[1]);
    EXPECT_EQ(Current().attribPointers[1].stride, 12);
    EXPECT_EQ(Current().attribDivisor[1], 2u);
    // Drains errors left by the out-of-range calls, since glGetError hands them back one at a
    // time.
    while (GL.glGetError() != GL_NO_ERROR) {
    }
}

TEST_F(GLStateCacheTest, TurningOffPutsBackTheSavedEntriesNullOnesIncluded) {
    EnableGLStateCache(false);
    // The entry is nulled while the cache is off, so it is among those saved at the next enable.
    // The cache must leave it null rather than put a wrapper over it.
    GL.glDeleteProgram = nullptr;
    auto before = std::make_unique<GLEntryPoints>(GL);
    EnableGLStateCache(true);
    EXPECT_NE(GL.glBindBuffer, before->glBindBuffer);
    EXPECT_EQ(GL.glDeleteProgram, nullptr);
    EnableGLStateCache(false);
    // Compares the whole table byte by byte, so a single entry not put back fails the test. The
    // cache is then turned on again, as TearDown expects.
    EXPECT_EQ(std::memcmp(before.get(), &GL, sizeof(GLEntryPoints)), 0);
    EnableGLStateCache(true);
}

TEST_F(GLStateCacheTest, SyncReadsBindingsAndLeavesUnitZeroActive) {
    // With the cache off, these binds bypass the record. Enabling it again has to read them back
    // from GL, the cube map on unit 3 included, and leave unit 0 active both in GL and in the
    // record.
    EnableGLStateCache(false);
    GL.glActiveTexture(GL_TEXTURE0 + 3);
    GL.glBindTexture(GL_TEXTURE_CUBE_MAP, textures[1]);
    GL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    EnableGLStateCache(true);
    EXPECT_EQ(Binding(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(Current().activeTexture, GL_TEXTURE0);
    EXPECT_EQ(Current().textureCubeMap[3], textures[1]);
    EXPECT_EQ(Current().arrayBuffer, buffers[1]);
}

}  // namespace
}  // namespace zubo::gl
