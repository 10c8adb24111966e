#pragma once

#include <array>
#include <cstdint>

#include "engine/device/vertex_declaration.h"
#include "engine/utils/i_base.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {

class DeviceVertexBuffer;
class VertexLayout;

// The vertex buffers bound to the streams of one layout.
class BufferSlots : public foundation::IBase {
public:
    static constexpr int32_t kTypeId = 1014;

    struct Slot {
        uint32_t offset = 0;
        uint32_t stride = 0;
        RefPtr<DeviceVertexBuffer> buffer;
    };

    // Marks the streams in use and copies their strides; no buffers bound.
    explicit BufferSlots(const VertexLayout& layout);
    ~BufferSlots() override;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "BufferSlots"; }

    uint32_t GetVertexSize() const { return vertexSize; }
    uint32_t GetUsedStreamCount() const { return usedStreamCount; }
    bool IsUsed(unsigned stream) const { return used[stream]; }
    Slot& GetSlot(unsigned stream) { return slots[stream]; }
    const Slot& GetSlot(unsigned stream) const { return slots[stream]; }
    // Vertices in the bound buffer past the slot's offset; size 0 takes the buffer's size. 0 with no
    // buffer, and for a slot of stride 0.
    uint32_t GetVertexCount(unsigned stream, uint32_t size) const;

private:
    uint32_t vertexSize;
    uint32_t usedStreamCount = 0;
    std::array<bool, kVertexStreamCount> used{};
    std::array<Slot, kVertexStreamCount> slots;
};

}  // namespace zubo::device
