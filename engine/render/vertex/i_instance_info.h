#pragma once

#include <cstdint>

namespace zubo::render {

// One instanced draw: its instancing type, its instances, and where each per-instance stream's data
// lies.
class IInstanceInfo {
public:
    virtual ~IInstanceInfo() = default;
    virtual void SetInstancingType(uint32_t type) = 0;
    virtual uint32_t GetInstancingType() const = 0;
    // Room for count instances of stride bytes in the stream; the address goes to data, which is left
    // as it was when the room cannot be had.
    virtual void AllocStream(uint32_t stream, uint32_t stride, uint32_t count, void** data) = 0;
    // False, changing nothing, above the allocated count.
    virtual bool SetInstanceCount(uint32_t count) = 0;
    // Uploads the data of an info that owns its chunks.
    virtual void Upload() = 0;
    virtual void Release() = 0;
    virtual void Reset() = 0;
    virtual void* GetStreamData(uint32_t stream) const = 0;
    virtual uint32_t GetAllocatedCount() const = 0;
    virtual uint32_t GetInstanceCount() const = 0;
};

}  // namespace zubo::render
