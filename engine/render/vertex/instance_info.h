#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/render/vertex/i_instance_info.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::render {

struct InstanceDataChunk;

// Types whose instance data stays in CPU memory.
inline bool IsCpuInstancingType(uint32_t type) { return type == 7 || type == 8 || type == 10; }

class InstanceInfo final : public IInstanceInfo {
public:
    // A pooled info is recycled by InstanceInfoMgr and takes its data from the shared chunks; any other
    // info owns the chunks of its data.
    explicit InstanceInfo(bool pooled);
    ~InstanceInfo() override;

    void SetInstancingType(uint32_t type) override { instancingType = type; }
    uint32_t GetInstancingType() const override { return instancingType; }
    void AllocStream(uint32_t stream, uint32_t stride, uint32_t count, void** data) override;
    bool SetInstanceCount(uint32_t count) override;
    void Upload() override;
    void Release() override;
    void Reset() override;
    void* GetStreamData(uint32_t stream) const override;
    uint32_t GetAllocatedCount() const override { return allocatedCount; }
    uint32_t GetInstanceCount() const override { return instanceCount; }

    // The device buffer the stream's chunk holds now; null before its first upload.
    device::DeviceVertexBuffer* GetStreamBuffer(uint32_t stream) const;
    uint32_t GetStreamOffset(uint32_t stream) const;
    bool IsPooled() const { return pooled; }

private:
    struct StreamRecord {
        uint32_t stride = 0;
        RefPtr<device::DeviceVertexBuffer> buffer;
        uint32_t offset = 0;
        InstanceDataChunk* chunk = nullptr;
        uint8_t* data = nullptr;
    };

    uint32_t allocatedCount = 0;
    uint32_t instanceCount = 0;
    uint32_t instancingType = 0;
    bool pooled;
    std::map<uint32_t, StreamRecord> streams;
    std::vector<std::unique_ptr<InstanceDataChunk>> ownChunks;
};

// The pooled instance infos, handed out afresh every frame.
class InstanceInfoMgr {
public:
    static InstanceInfoMgr& Instance();

    // Pooled: the frame's next recycled info, reset. Otherwise a new info the caller frees by Release.
    InstanceInfo* Create(bool pooled);
    // Drops the infos beyond this frame's hand-outs when fewer than half were handed out.
    void EndFrame();
    // Destroys every pooled info.
    void Clear();
    size_t GetPooledCount() const { return infos.size(); }

private:
    std::vector<std::unique_ptr<InstanceInfo>> infos;
    size_t handedOut = 0;
};

}  // namespace zubo::render
