#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "engine/device/i_swap_chain.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_log.h"

namespace zubo::device {

// Writes the GL layer's lines into the engine log.
class GLog : public gl::GLogInterface {
public:
    void Error(const char* text) override;
    void Warning(const char* text) override;
    void Message(int level, const char* text) override;
};

// Hands a frame the context manager captured to the device's capture callback.
class MyCapture : public gl::ICapture {
public:
    explicit MyCapture(std::shared_ptr<ICaptureCallback> callback) : callback(std::move(callback)) {}
    void OnCapture(const std::shared_ptr<image::Surface>& surface) override;

private:
    std::shared_ptr<ICaptureCallback> callback;
};

// The OpenGL device's window: where the main GL context is born, and what presents it. Presenting and
// re-creating the default frame buffer run on the thread that owns the context; from any other thread
// they travel as render commands.
class GLES2SwapChain : public ISwapChain {
public:
    static constexpr int32_t kTypeId = 5013;

    explicit GLES2SwapChain(bool primary);
    ~GLES2SwapChain() override;

    void* QueryType(int32_t typeId) override;
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "GLES2SwapChain"; }

    // Creates the main context for the window; params gets the depth, stencil, samples and window size
    // the platform gave. Refused when created already, not primary or without a window.
    bool Create(DeviceParams& params);
    void Present() override;
    bool Resize(unsigned width, unsigned height) override;
    bool EnableFullScreen(bool on) override { return on; }
    void SetParams(const DeviceParams& params) override;
    // Points the context at the parameters' window again.
    bool CreateFrameBuffer(const DeviceParams& params);

    bool IsCreated() const { return initialized; }
    uint32_t GetContextId() const { return contextId; }
    bool IsFrameBufferValid() const { return frameBufferValid; }
    void SetFrameBufferValid(bool valid) { frameBufferValid = valid; }
    std::thread::id GetOwnerThread() const { return ownerThread; }
    void SetOwnerThread(std::thread::id thread) { ownerThread = thread; }
    bool IsOwnedByCallingThread() const { return ownerThread == std::this_thread::get_id(); }
    void SetFrameNumber(uint32_t number) { frameNumber = number; }
    uint32_t GetFrameNumber() const { return frameNumber; }

private:
    uint32_t requestedWidth = 0;
    uint32_t requestedHeight = 0;
    uint32_t contextId = 0;
    // Whether this chain counts among the created chains on the main context, the last of which
    // ends the process's contexts.
    bool onMainContext = false;
    bool frameBufferValid = false;
    std::thread::id ownerThread;
    uint32_t frameNumber = 0;
};

}  // namespace zubo::device
