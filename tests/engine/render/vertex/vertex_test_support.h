/*
 * Builds vertex layouts from short element rows and puts a recording device and log under the
 * process-wide vertex managers. The fixture installs its log on construction; its destructor
 * empties the managers and then detaches the log, all before the device and log members are
 * destroyed. The byte and word helpers read back what was written to recorded buffers.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/device/vertex_layout.h"
#include "engine/render/vertex/instance_data_mgr.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_log.h"

namespace zubo::render::testing {

using device::kComponentFloat;
using device::kComponentUByte;
using device::kUsagePosition;
using device::kUsageTexCoord0;

// A layout of (usage, component type, count, stream) elements.
struct ElementSpec {
    uint32_t usage;
    uint32_t componentType;
    uint32_t count;
    uint32_t stream;
};

// Elements are added in the order given, and the finished layout is shared and immutable.
inline std::shared_ptr<const device::VertexLayout> MakeLayout(const std::vector<ElementSpec>& elements) {
    device::VertexDeclaration declaration;
    for (const ElementSpec& element : elements) {
        declaration.AddElement(element.usage, element.componentType, element.count, element.stream, false, true);
    }
    return std::make_shared<const device::VertexLayout>(declaration);
}

// A recording device and a recording log for the process-wide managers; everything they made is
// released at the end.
class VertexFixture : public ::testing::Test {
protected:
    VertexFixture() { common::SetEngineLog(&log); }
    // The managers outlive the fixture, so they must let go of their buffers while the device that
    // made them still exists.
    ~VertexFixture() override {
        VertexBufferMgr::Instance().ReleaseAll();
        InstanceDataMgr::Instance().Clear();
        common::SetEngineLog(nullptr);
    }

    // The cast is unchecked: the buffer must come from the recording device.
    std::vector<uint8_t> BufferBytes(device::DeviceVertexBuffer* buffer) {
        return static_cast<zubo::testing::RecordingVertexBuffer*>(buffer)->Bytes();
    }
    std::vector<uint16_t> IndexWords(device::DeviceIndexBuffer* buffer) {
        const auto& bytes = static_cast<zubo::testing::RecordingIndexBuffer*>(buffer)->Bytes();
        // Two bytes make one index, and an odd last byte is dropped: 7 bytes give 3 words.
        std::vector<uint16_t> words(bytes.size() / 2);
        std::memcpy(words.data(), bytes.data(), words.size() * 2);
        return words;
    }
    bool Logged(const std::string& text) const { return log.Count(text) != 0; }

    zubo::testing::RecordingLog log;
    zubo::testing::RecordingDevice device;
    VertexBufferMgr& manager = VertexBufferMgr::Instance();
};

}  // namespace zubo::render::testing
