#pragma once

#include <cstdint>
#include <span>

namespace zubo::device {

class DeviceResource;

// Back-end resources whose proxies were released off the producer thread (textures on every thread),
// each with the proxy's reference: a multi-producer lock-free queue the main thread drains.
void PushTextureDeleteQueue(DeviceResource* resource);
uint32_t GetTextureDeleteQueueCount();

// Main thread: pops the entries queued when the call starts into frame scratch memory and queues their
// release, in that order, behind the commands queued so far (at once without a render thread). Returns
// the drained entries, valid until the release has run.
std::span<DeviceResource* const> FlushTextureDeleteQueue_MainThread();

// Gives a proxy's reference to its back-end resource back: on the producer thread through a render
// command, on other threads through the delete queue, at once without a render thread.
void ReleaseBackendResource(DeviceResource* resource, const char* commandName);

}  // namespace zubo::device
