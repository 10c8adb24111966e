/*
 * Holds the state and default behaviour that back ends share, and leaves the actual graphics work
 * to virtual hooks. Public calls such as ending a frame or setting a target keep the bookkeeping
 * here and call the hook at a fixed point in the sequence. Initialize builds the default state
 * blocks that ResetStates later applies through the device itself. The instance pointer and the
 * frame number are shared by the whole process, hence atomic.
 */
#include "engine/device/zubo_device.h"

#include <algorithm>
#include <atomic>

#include "engine/device/device_render_target.h"
#include "engine/device/device_uniform_buffer.h"
#include "engine/device/device_vertex_format.h"
#include "engine/device/fx_log_interface.h"
#include "engine/device/i_swap_chain.h"
#include "engine/device/render_states.h"
#include "engine/device/vertex_layout.h"
#include "engine/fx/states.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::device {

namespace {

std::atomic<ZuboDevice*> processDevice{nullptr};
std::atomic<uint32_t> processFrameNumber{0};

uint32_t PackChannel(float value, unsigned shift) {
    // NaN packs as 0, like a negative value.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 128 and 1.0 becomes
    // 255.
    return static_cast<uint32_t>(clamped * 255.0f + 0.5f) << shift;
}

}  // namespace

ZuboDevice::ZuboDevice() {
    // The device built last replaces any earlier one as the process instance.
    processDevice.store(this);
    fx::SetLogInterface(std::make_shared<FXLogInterface>());
}

ZuboDevice::~ZuboDevice() {
    // A proxy and its back end are both devices: only the one the pointer names clears it.
    ZuboDevice* self = this;
    // A failed exchange overwrites its first argument with the pointer it found, which is why a
    // local copy is passed.
    processDevice.compare_exchange_strong(self, nullptr);
}

ZuboDevice* ZuboDevice::GetInstance() { return processDevice.load(); }

uint32_t ZuboDevice::GetFrameNumber() { return processFrameNumber.load(); }

// A null block or a sampler beyond the device's count is ignored, so callers need not check
// either.
void ZuboDevice::ApplySamplerStateBlock(unsigned sampler, const fx::States* block) {
    if (block != nullptr && sampler < GetMaxSamplerCount()) {
        fx::States::ApplySamplerStates(sampler, *block, *this);
    }
}

fx::States* ZuboDevice::GetDefaultSamplerStates() { return defaultSamplerStates.get(); }

fx::States* ZuboDevice::GetDefaultRenderStates() { return defaultRenderStates.get(); }

// Leaves the initialized flag untouched; true means only that the default blocks have been built.
bool ZuboDevice::Initialize(const DeviceParams&) {
    defaultRenderStates =
        fx::States::CreateWithValues(fx::StatesKind::Render, fx::kFullRenderMaskLow, fx::kFullRenderMaskHigh, 0,
                                     kDefaultRenderStates.data(), kRenderStateCount);
    // The mask comes from a virtual call, so a back end can override which sampler states the
    // block is created with. Its 64 bits are passed on as a low and a high half.
    const uint64_t mask = GetSamplerStateMask();
    defaultSamplerStates =
        fx::States::Create(fx::StatesKind::Sampler, static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32), 0);
    for (unsigned state = 0; state < kSamplerStateCount; ++state) {
        defaultSamplerStates->Set(state, kDefaultSamplerStates[state]);
    }
    return true;
}

void ZuboDevice::Destroy() {
    // Runs while the target pointer and both swap chains are still set, so the back end can use
    // them during its teardown.
    DoDestroy();
    currentTarget = nullptr;
    currentSwapChain.reset();
    primarySwapChain.reset();
    initialized = false;
}

void ZuboDevice::BeginFrame() { DoBeginFrame(); }

// The order matters: the target goes back to the back buffer, the back end closes the frame, and
// then the swap chain presents. The counter moves last, so DoEndFrame and Present both run under
// the number of the frame being ended.
void ZuboDevice::EndFrame() {
    SetRenderTarget(nullptr);
    DoEndFrame(processFrameNumber.load());
    if (currentSwapChain) {
        currentSwapChain->Present();
    }
    inFrame = false;
    processFrameNumber.fetch_add(1);
}

void ZuboDevice::Clear(unsigned flags, const math3d::Color& color, float depth, unsigned stencil) {
    // Red 1, green 0.5, blue 0 and alpha 1 pack to 0xFFFF8000.
    const math3d::Color32 packed(PackChannel(color.a, 24) | PackChannel(color.r, 16) | PackChannel(color.g, 8) |
                                 PackChannel(color.b, 0));
    Clear(flags, packed, depth, stencil);
}

bool ZuboDevice::IsInitialized() { return initialized; }

// Without a primary swap chain the parameters go nowhere, but the device is reset all the same.
DeviceState ZuboDevice::SetSwapChainParams(const DeviceParams& params) {
    if (primarySwapChain) {
        primarySwapChain->SetParams(params);
    }
    return ResetDevice();
}

bool ZuboDevice::SetCurrentSwapChain(const std::shared_ptr<ISwapChain>& swapChain) {
    if (swapChain == currentSwapChain) {
        return true;
    }
    // On failure the previous swap chain stays recorded as current.
    if (!MakeCurrent(swapChain)) {
        return false;
    }
    currentSwapChain = swapChain;
    return true;
}

std::shared_ptr<ISwapChain> ZuboDevice::GetCurrentSwapChain() { return currentSwapChain; }

void ZuboDevice::SetRenderTarget(const DeviceRenderTarget* target) {
    DoSetRenderTarget(target);
    // Updated after the hook, which can therefore still read the previous target here. The pointer
    // is not owning: the target must outlive its time as the current one.
    currentTarget = target;
}

void ZuboDevice::CopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture,
                                     unsigned level, unsigned face, bool generateMipmaps) {
    if (texture != nullptr) {
        DoCopyTargetToTexture(target, rect, texture, level, face, generateMipmaps);
    }
}

std::shared_ptr<ISwapChain> ZuboDevice::GetPrimarySwapChain() { return primarySwapChain; }

const DeviceCaps& ZuboDevice::GetCaps() { return caps; }

DeviceOptions& ZuboDevice::GetOptions() { return options; }

// Before Initialize both blocks are null: the render block is skipped here, and the sampler calls
// ignore null.
void ZuboDevice::ResetStates() {
    if (defaultRenderStates) {
        ApplyRenderStateBlock(*defaultRenderStates);
    }
    const unsigned samplers = GetMaxSamplerCount();
    for (unsigned sampler = 0; sampler < samplers; ++sampler) {
        ApplySamplerStateBlock(sampler, defaultSamplerStates.get());
    }
}

bool ZuboDevice::IsInFrame() { return inFrame; }

bool ZuboDevice::CheckCaps(const CapsRequirement& requirement) { return caps.Meets(requirement); }

AdapterList& ZuboDevice::GetAdapters() { return adapters; }

bool ZuboDevice::GetStatusFlag() { return statusFlag; }

bool ZuboDevice::SetBackBufferSize(unsigned, unsigned) { return false; }

DeviceUniformBuffer* ZuboDevice::SetupGlobalParamUniformBuffer(int) { return nullptr; }

uint32_t ZuboDevice::GetBufferByteCount(int) { return 0; }

uint64_t ZuboDevice::GetSamplerStateMask() { return kAllSamplerStatesMask; }

void ZuboDevice::ApplyRenderStateBlock(const fx::States& block) { block.ApplyRenderStates(*this); }

// The lookup goes by hash alone, so a layout whose instancing changed gets an entry of its own.
// The map holds a reference to each cached format, and callers receive a plain pointer.
DeviceVertexFormat* ZuboDevice::GetVertexFormat(const VertexLayout& layout) {
    const uint32_t hash = layout.GetHash();
    const auto found = vertexFormats.find(hash);
    if (found != vertexFormats.end()) {
        return found->second.Get();
    }
    DeviceVertexFormat* format = CreateVertexFormat(layout);
    // A failed creation is not cached, so a later request tries again.
    if (format != nullptr) {
        vertexFormats.emplace(hash, RefPtr<DeviceVertexFormat>(format));
    }
    return format;
}

// With no current swap chain the callback is dropped, not kept for a later one.
void ZuboDevice::SetCaptureCallback(std::shared_ptr<ICaptureCallback> callback) {
    if (currentSwapChain) {
        currentSwapChain->SetCaptureCallback(std::move(callback));
    }
}

}  // namespace zubo::device
