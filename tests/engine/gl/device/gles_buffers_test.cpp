/*
 * Checks how vertex, index and uniform buffers store their data, and the byte counters that follow
 * their creation and release. Small buffers stay in client memory, while dynamic ones rotate
 * through several GL buffers, so a partial lock has to bring the older contents along. Tests write
 * through Lock and Unlock or through Update, and several then read GL's own copy with Contents.
 * The last tests cover the shared global uniform block and the transient pool, whose offsets,
 * wrapping and growth depend on the BeginFrame and EndFrame calls around them.
 */
#include "engine/gl/device/gles_buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/gl/device/gles_uniform_buffer.h"
#include "engine/gl/gl_constants.h"
#include "engine/utils/ref_ptr.h"
#include "tests/engine/gl/device/gl_device_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

// What GL holds in the named buffer.
std::vector<uint8_t> Contents(GLenum target, GLuint name, uint32_t size) {
    std::vector<uint8_t> bytes(size);
    // Leaves the buffer bound to target, and needs the context current on the calling thread.
    GL.glBindBuffer(target, name);
    GL.glGetBufferSubData(target, 0, size, bytes.data());
    return bytes;
}

std::vector<uint8_t> Pattern(uint32_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    // Counts up in bytes and wraps past 255: with seed 7, byte 249 is 0 and the pattern repeats
    // every 256 bytes.
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

TEST_F(GLDeviceTest, SmallBufferLivesInClientMemory) {
    const uint32_t before = device->GetBufferByteCount(1);
    {
        RefPtr<DeviceVertexBuffer> buffer(device->CreateVertexBuffer(512, 0));
        const std::vector<uint8_t> data = Pattern(512, 1);
        buffer->Init(data.data());
        const auto& storage = static_cast<GLESVertexBuffer*>(buffer.Get())->GetStorage();
        EXPECT_TRUE(storage.IsClientOnly());
        // 0 names no GL buffer, yet the bytes still count towards the device's total.
        EXPECT_EQ(storage.GetCurrentName(), 0u);
        EXPECT_EQ(device->GetBufferByteCount(1), before + 512);
        auto* locked = static_cast<uint8_t*>(buffer->Lock(16, 8, false));
        // Lock hands out a pointer into the client copy itself, so bytes outside the locked range
        // stay as they were.
        EXPECT_EQ(locked, storage.GetClientCopy() + 16);
        EXPECT_EQ(std::memcmp(storage.GetClientCopy(), data.data(), 512), 0);
        buffer->Unlock(0, 8);
    }
    EXPECT_EQ(device->GetBufferByteCount(1), before);
}

TEST_F(GLDeviceTest, DynamicBufferRotatesThroughThreeGLBuffers) {
    const uint32_t before = device->GetBufferByteCount(2);
    RefPtr<DeviceIndexBuffer> buffer(device->CreateIndexBuffer(4096, 1));
    buffer->Init(nullptr);
    const auto& storage = static_cast<GLESIndexBuffer*>(buffer.Get())->GetStorage();
    EXPECT_EQ(storage.GetCount(), 3);
    EXPECT_EQ(device->GetBufferByteCount(2), before + 3 * 4096);
    std::vector<GLuint> written;
    // With three buffers the fourth lock comes back to the first one's name.
    for (int lock = 0; lock < 4; ++lock) {
        ASSERT_NE(buffer->Lock(0, 4096, true), nullptr);
        buffer->Unlock(0, 4096);
        written.push_back(storage.GetCurrentName());
    }
    EXPECT_NE(written[0], written[1]);
    EXPECT_NE(written[1], written[2]);
    EXPECT_NE(written[0], written[2]);
    EXPECT_EQ(written[3], written[0]);
}

// A partial lock of a triple-buffered buffer writes a GL buffer that held older contents; the rest must
// carry the latest ones, with mapping and with the client copy alike.
class PartialLockTest : public GLDeviceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PartialLockTest, KeepsTheRestOfTheContents) {
    if (!GetParam()) {
        // Without this entry point the storage cannot map and has to go through its client copy.
        GL.glMapBufferRange = nullptr;
    }
    // Usage 1 rotates between buffers, so the second Update lands in one that did not receive the
    // first pattern directly.
    for (unsigned usage : {1u, 0u}) {
        RefPtr<DeviceVertexBuffer> buffer(device->CreateVertexBuffer(2048, usage));
        buffer->Init(nullptr);
        const std::vector<uint8_t> first = Pattern(2048, 7);
        buffer->Update(0, 2048, first.data());
        const std::vector<uint8_t> patch(100, 0xEE);
        buffer->Update(300, 100, patch.data());
        std::vector<uint8_t> expected = first;
        std::copy(patch.begin(), patch.end(), expected.begin() + 300);
        const auto& storage = static_cast<GLESVertexBuffer*>(buffer.Get())->GetStorage();
        EXPECT_EQ(Contents(GL_ARRAY_BUFFER, storage.GetCurrentName(), 2048), expected) << "usage " << usage;
        // Once more, so that the carried-over part itself came from a carried-over copy.
        buffer->Update(2000, 48, patch.data());
        std::copy(patch.begin(), patch.begin() + 48, expected.begin() + 2000);
        EXPECT_EQ(Contents(GL_ARRAY_BUFFER, storage.GetCurrentName(), 2048), expected) << "usage " << usage;
    }
}

INSTANTIATE_TEST_SUITE_P(MappedAndClientCopy, PartialLockTest, ::testing::Bool());

TEST_F(GLDeviceTest, LockOutsideTheBufferIsRefused) {
    RefPtr<DeviceVertexBuffer> buffer(device->CreateVertexBuffer(2048, 0));
    buffer->Init(nullptr);
    EXPECT_EQ(buffer->Lock(2000, 100, false), nullptr);
    // 0xFFFFFF00 + 0x200 wraps to 0x100 in 32 bits, so a check on the plain sum would let this
    // lock through.
    EXPECT_EQ(buffer->Lock(0xFFFFFF00u, 0x200, false), nullptr);
}

TEST_F(GLDeviceTest, CountersHoldWhenLoaderThreadsMakeBuffers) {
    const uint32_t before = device->GetBufferByteCount(1);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([] {
            for (int round = 0; round < 500; ++round) {
                // Client-only buffers need no context.
                RefPtr<DeviceVertexBuffer> buffer(new GLESVertexBuffer(100, 0));
                buffer->Init(nullptr);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Four threads each add and remove 100 bytes 500 times; an update lost between them would
    // leave the total off.
    EXPECT_EQ(device->GetBufferByteCount(1), before);
    EXPECT_GE(VertexBufferBytes().GetPeak(), before + 100);
}

TEST_F(GLDeviceTest, UniformBuffersAndTheGlobalBlock) {
    EXPECT_EQ(device->CreateUniformBuffer(0, 0, nullptr), nullptr);
    EXPECT_TRUE(LogContains("create a uniform buffer with size 0"));
    DeviceUniformBuffer* global = device->SetupGlobalParamUniformBuffer(256);
    ASSERT_NE(global, nullptr);
    // The block is made once: another size is refused, the same size returns the existing one.
    EXPECT_EQ(device->SetupGlobalParamUniformBuffer(512), nullptr);
    EXPECT_TRUE(LogContains("all shader should share the same layout of global param ubo"));
    EXPECT_EQ(device->SetupGlobalParamUniformBuffer(256), global);
    auto* uniform = static_cast<GLESUniformBuffer*>(global);
    for (uint8_t round = 0; round < 4; ++round) {
        // The name is taken before locking, as Lock or Unlock may move on to another buffer; the
        // one just written must be at binding 0.
        const GLuint expected = uniform->GetName(uniform->GetCurrent());
        auto* bytes = static_cast<uint8_t*>(device->LockUniformBuffer(global));
        ASSERT_NE(bytes, nullptr);
        std::memset(bytes, round, 256);
        device->UnlockUniformBuffer(global);
        GLint bound = 0;
        GL.glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), expected) << "round " << int(round);
        EXPECT_EQ(Contents(GL_UNIFORM_BUFFER, expected, 256), std::vector<uint8_t>(256, round));
    }
}

TEST_F(GLDeviceTest, TransientPoolAlignsWrapsAndGrows) {
    // The pool is shared, so it is released first to start at offset 0 with the initial capacity.
    TransientUniformPool::Release();
    TransientUniformPool& pool = TransientUniformPool::Get();
    EXPECT_EQ(pool.Allocate(10), 0u);
    EXPECT_EQ(pool.Allocate(10), 64u);
    // A block that would cross the end starts the next lap.
    const uint32_t nearEnd = pool.Allocate(TransientUniformPool::kInitialCapacity - 256);
    // Offsets advance in steps of 64, so 10 bytes occupy 64. This block ends 128 bytes short of
    // the capacity, which is why the later 512 do not fit behind it.
    EXPECT_EQ(nearEnd, 128u);
    pool.EndFrame();
    for (int frame = 0; frame < 3; ++frame) {
        pool.BeginFrame();
        pool.EndFrame();
    }
    pool.BeginFrame();
    EXPECT_EQ(pool.Allocate(512), 0u);
    const GLuint old = pool.GetName();
    // Growing replaces the GL buffer. The old one stays alive until the next BeginFrame, because
    // the block handed out earlier in this frame still lies in it.
    pool.Allocate(2 * TransientUniformPool::kInitialCapacity);
    EXPECT_EQ(pool.GetCapacity(), 4 * TransientUniformPool::kInitialCapacity);
    ASSERT_EQ(pool.GetRetired(), std::vector<GLuint>{old});
    EXPECT_TRUE(GL.glIsBuffer(old));
    pool.EndFrame();
    pool.BeginFrame();
    EXPECT_TRUE(pool.GetRetired().empty());
    EXPECT_FALSE(GL.glIsBuffer(old));
    auto* mapped = static_cast<uint8_t*>(pool.Map(pool.Allocate(64), 64));
    ASSERT_NE(mapped, nullptr);
    std::memset(mapped, 0x5A, 64);
    pool.Unmap();
    TransientUniformPool::Release();
}

}  // namespace
}  // namespace zubo::device::testing
