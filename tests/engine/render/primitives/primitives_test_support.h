/*
 * Supplies the fixture shared by the mesh tests, with a renderer that records draw items and a
 * device that records buffers and can be told to fail. Make obtains meshes from the process-wide
 * registry and remembers them, so that the destructor can give them back. The static helpers turn
 * a recorded buffer's bytes into typed words for comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/primitives/primitives.h"
#include "engine/render/primitives/primitives_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_log.h"

namespace zubo::render::testing {

// Three position floats and a packed colour: 16 bytes a vertex.
inline constexpr uint32_t kPositionColor = kLayoutPosition | kLayoutDiffuse;

// A renderer that keeps the draw items handed to its current step, with the draw range each had.
class ItemRenderer final : public zubo::testing::NullRenderer {
public:
    void AddRenderContext(RenderContext* item) override {
        items.push_back(item);
        // The range is copied now because a later draw of the same mesh can change what its item
        // holds.
        ranges.push_back(item->GetGeometry().GetRanges().back());
    }
    std::vector<RenderContext*> items;
    std::vector<DrawRange> ranges;
};

// A recording device whose vertex-buffer creation can fail at one call, and index-buffer creation
// always.
class FailingDevice final : public zubo::testing::RecordingDevice {
public:
    device::DeviceVertexBuffer* CreateVertexBuffer(unsigned size, unsigned usage) override {
        // Calls count from 1, so the initial failVertexAt of 0 never matches. A value of 2 fails
        // the second creation and lets the third succeed.
        return ++vertexCalls == failVertexAt ? nullptr : RecordingDevice::CreateVertexBuffer(size, usage);
    }
    device::DeviceIndexBuffer* CreateIndexBuffer(unsigned size, unsigned usage) override {
        return failIndices ? nullptr : RecordingDevice::CreateIndexBuffer(size, usage);
    }
    int vertexCalls = 0;
    int failVertexAt = 0;
    bool failIndices = false;
};

// A recording device and log; meshes made through Make are destroyed before the vertex buffers go.
class PrimitivesFixture : public ::testing::Test {
protected:
    PrimitivesFixture() { common::SetEngineLog(&log); }
    // The registry and the buffer manager outlive the test, so both are emptied here, in the
    // destructor's body, while the device and renderer members still exist. The engine log is
    // unhooked last, before its object is destroyed.
    ~PrimitivesFixture() override {
        for (IPrimitives* mesh : made) {
            registry.Destroy(mesh);
        }
        VertexBufferMgr::Instance().ReleaseAll();
        common::SetEngineLog(nullptr);
    }

    // The registry owns the mesh and the destructor destroys it, so a test must not. The reference
    // stays good when more meshes are made, since the vector holds pointers.
    Primitives& Make(uint32_t type, uint32_t layout) {
        made.push_back(registry.Create(renderer, type, layout, 0));
        return *static_cast<Primitives*>(made.back());
    }

    static std::vector<uint16_t> DeviceIndices(device::DeviceIndexBuffer* buffer) {
        // The cast holds for buffers that the recording device created.
        return Words<uint16_t>(static_cast<zubo::testing::RecordingIndexBuffer*>(buffer)->Bytes());
    }
    static std::vector<float> DeviceVertices(device::DeviceVertexBuffer* buffer) {
        return Words<float>(static_cast<zubo::testing::RecordingVertexBuffer*>(buffer)->Bytes());
    }
    template <typename T>
    static std::vector<T> Words(const std::vector<uint8_t>& bytes) {
        // Bytes that do not fill a whole word are dropped: 7 bytes read as 16-bit words give 3.
        std::vector<T> words(bytes.size() / sizeof(T));
        std::memcpy(words.data(), bytes.data(), words.size() * sizeof(T));
        return words;
    }

    zubo::testing::RecordingLog log;
    FailingDevice device;
    ItemRenderer renderer;
    PrimitivesRegistry& registry = PrimitivesRegistry::Instance();
    std::vector<IPrimitives*> made;
};

}  // namespace zubo::render::testing
