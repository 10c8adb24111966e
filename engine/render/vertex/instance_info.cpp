/*
 * Records where the data of one instanced draw lies and recycles pooled infos from frame to frame.
 * The instancing type must be set before AllocStream, which reads it; the caller then writes
 * through the returned address, and the data is uploaded before the stream's buffer is fetched.
 * Pooled infos leave uploading to InstanceDataMgr and their lifetime to InstanceInfoMgr, while
 * others handle both themselves.
 */
#include "engine/render/vertex/instance_info.h"

#include "engine/render/vertex/instance_data_mgr.h"

namespace zubo::render {

InstanceInfo::InstanceInfo(bool pooled) : pooled(pooled) {}

InstanceInfo::~InstanceInfo() = default;

void InstanceInfo::AllocStream(uint32_t stream, uint32_t stride, uint32_t count, void** data) {
    allocatedCount = count;
    instanceCount = count;
    // The product needs 64 bits: a stride of 65536 times 65536 instances would wrap to 0 in 32
    // bits and pass the limit.
    const uint64_t bytes = static_cast<uint64_t>(stride) * count;
    if (bytes >= InstanceDataMgr::kLargeChunkSize) {
        return;
    }
    const InstanceDataMgr::Allocation allocation =
        InstanceDataMgr::Instance().Allocate(static_cast<uint32_t>(bytes), pooled);
    if (allocation.chunk == nullptr) {
        return;
    }
    if (!pooled) {
        // An unpooled chunk arrives as a bare pointer that nothing else owns, so it is stored here
        // to be freed with the info.
        ownChunks.emplace_back(allocation.chunk);
    }
    if (IsCpuInstancingType(instancingType)) {
        allocation.chunk->noUpload = true;
    }
    streams[stream] = {stride, allocation.chunk->buffer, allocation.offset, allocation.chunk, allocation.data};
    *data = allocation.data;
}

bool InstanceInfo::SetInstanceCount(uint32_t count) {
    if (count > allocatedCount) {
        return false;
    }
    instanceCount = count;
    return true;
}

void InstanceInfo::Upload() {
    if (!pooled) {
        for (auto& chunk : ownChunks) {
            chunk->Upload();
        }
    }
}

// Only unpooled infos delete themselves; a pooled one belongs to the manager's list and would be
// freed twice.
void InstanceInfo::Release() {
    if (!pooled) {
        delete this;
    }
}

void InstanceInfo::Reset() {
    allocatedCount = 0;
    instanceCount = 0;
    instancingType = 0;
    streams.clear();
}

void* InstanceInfo::GetStreamData(uint32_t stream) const {
    const auto found = streams.find(stream);
    return found != streams.end() ? found->second.data : nullptr;
}

// The buffer is read through the chunk, not from the record, whose copy dates from the allocation
// and is null if the chunk had not been uploaded by then.
device::DeviceVertexBuffer* InstanceInfo::GetStreamBuffer(uint32_t stream) const {
    const auto found = streams.find(stream);
    return found != streams.end() ? found->second.chunk->buffer.Get() : nullptr;
}

uint32_t InstanceInfo::GetStreamOffset(uint32_t stream) const {
    const auto found = streams.find(stream);
    return found != streams.end() ? found->second.offset : 0;
}

InstanceInfoMgr& InstanceInfoMgr::Instance() {
    static InstanceInfoMgr manager;
    return manager;
}

InstanceInfo* InstanceInfoMgr::Create(bool pooled) {
    if (!pooled) {
        return new InstanceInfo(false);
    }
    // The list grows only when every info is in use. Growth moves the owning pointers, not the
    // infos, so those already handed out stay valid.
    if (handedOut == infos.size()) {
        infos.push_back(std::make_unique<InstanceInfo>(true));
    }
    InstanceInfo* info = infos[handedOut++].get();
    info->Reset();
    return info;
}

void InstanceInfoMgr::EndFrame() {
    // With 8 infos, handing out 3 trims the list to 3, while handing out 4 keeps all 8.
    if (handedOut < infos.size() / 2) {
        infos.resize(handedOut);
    }
    handedOut = 0;
}

void InstanceInfoMgr::Clear() {
    infos.clear();
    handedOut = 0;
}

}  // namespace zubo::render
