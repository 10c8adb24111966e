/*
 * Turns buffer calls into render commands for the back-end buffer. Caller data is first copied to
 * frame scratch memory, or written there directly between Lock and Unlock, and the command then
 * reads that copy. Lock state lives in the proxy, so one range can be locked at a time.
 */
#include "engine/device/proxy/device_buffer_proxy.h"

#include <cstring>

#include "engine/device/proxy/texture_delete_queue.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"

namespace zubo::device {
namespace {

struct BufferCommandNames {
    const char* unlock;
    const char* upload;
    const char* remove;
};

// The unspecialised names are the vertex ones; the index buffer overrides them below.
template <typename Base>
constexpr BufferCommandNames kNames = {"UnlockVertexBuffer", "UploadVertexBuffer", "DeleteDeviceVertexBufferProxy"};
template <>
constexpr BufferCommandNames kNames<DeviceIndexBuffer> = {"UnlockIndexBuffer", "UploadIndexBuffer",
                                                          "DeleteDeviceIndexBufferProxy"};

// The command may run after the caller has reused its memory, so the bytes are taken now.
uint8_t* ScratchCopy(const void* data, size_t size) {
    auto* copy = static_cast<uint8_t*>(FrameScratchRing::Get().Allocate(size));
    std::memcpy(copy, data, size);
    return copy;
}

template <typename Base>
Base* BackendOfBuffer(Base* buffer) {
    auto* proxy = dynamic_cast<DeviceBufferProxy<Base>*>(buffer);
    return proxy != nullptr ? proxy->GetBackend() : buffer;
}

}  // namespace

template <typename Base>
DeviceBufferProxy<Base>::DeviceBufferProxy(Base* backend)
    : Base(backend->GetSize(), backend->GetUsage()), backend(backend) {
    backend->AddRef();
}

template <typename Base>
DeviceBufferProxy<Base>::~DeviceBufferProxy() {
    ReleaseBackendResource(backend, kNames<Base>.remove);
}

template <typename Base>
void DeviceBufferProxy<Base>::Init(const void* data) {
    // Null data stays null, so the back end is still initialised, without contents.
    const uint8_t* copy = data != nullptr ? ScratchCopy(data, this->size) : nullptr;
    EnqueueRenderCommand("Init", [buffer = backend, copy] { buffer->Init(copy); });
}

template <typename Base>
void* DeviceBufferProxy<Base>::Lock(unsigned offset, unsigned size, bool) {
    lockPointer = size != 0 ? static_cast<uint8_t*>(FrameScratchRing::Get().Allocate(size)) : nullptr;
    lockOffset = offset;
    lockSize = size;
    return lockPointer;
}

template <typename Base>
void DeviceBufferProxy<Base>::Unlock(unsigned offset, unsigned size) {
    // Subtracting instead of adding avoids unsigned overflow. After Lock(100, 64), Unlock(16, 32)
    // passes since 32 <= 64 - 16, and sends 32 bytes to buffer offset 116.
    if (size != 0 && lockPointer != nullptr && offset <= lockSize && size <= lockSize - offset) {
        EnqueueRenderCommand(kNames<Base>.unlock, [buffer = backend, at = lockOffset + offset, size,
                                                   data = lockPointer + offset] { buffer->Update(at, size, data); });
    }
    // Forgetting the range makes a second Unlock without a new Lock send nothing.
    lockPointer = nullptr;
    lockOffset = 0;
    lockSize = 0;
}

template <typename Base>
void DeviceBufferProxy<Base>::Update(unsigned offset, unsigned size, const void* data) {
    if (size == 0 || data == nullptr) {
        return;
    }
    // The capture runs ScratchCopy on the calling thread, before the command is queued.
    EnqueueRenderCommand(kNames<Base>.upload, [buffer = backend, offset, size, copy = ScratchCopy(data, size)] {
        buffer->Update(offset, size, copy);
    });
}

// The member definitions are in this source file, so both used versions must be instantiated here.
template class DeviceBufferProxy<DeviceVertexBuffer>;
template class DeviceBufferProxy<DeviceIndexBuffer>;

DeviceVertexBuffer* BackendOf(DeviceVertexBuffer* buffer) { return BackendOfBuffer(buffer); }

DeviceIndexBuffer* BackendOf(DeviceIndexBuffer* buffer) { return BackendOfBuffer(buffer); }

}  // namespace zubo::device
