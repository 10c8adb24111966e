#include "engine/render/render_target_mgr.h"

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target_surface.h"
#include "engine/render/render_target_texture.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr size_t kMaxTargets = 255;

}  // namespace

RenderTargetMgr::RenderTargetMgr(D3DDevice& owner) : owner(owner) {}

RenderTargetMgr::~RenderTargetMgr() { Clear(); }

uint8_t RenderTargetMgr::FindFreeId() const {
    if (targets.size() >= kMaxTargets) {
        return 0;
    }
    unsigned previous = 0;
    for (const auto& [id, target] : targets) {
        if (id > previous + 1) {
            break;
        }
        previous = id;
    }
    return previous + 1 < kBackBufferTargetId ? static_cast<uint8_t>(previous + 1) : 0;
}

RenderTarget* RenderTargetMgr::Register(std::unique_ptr<RenderTarget> target) {
    if (!target->Create()) {
        return nullptr;
    }
    target->InitViewport();
    target->RefreshScissor();
    target->UpdateSize();
    RenderTarget* raw = target.get();
    targets[raw->GetId()] = std::move(target);
    return raw;
}

bool RenderTargetMgr::CreateBackBuffer() {
    std::lock_guard guard(lock);
    auto target = std::make_unique<RenderTarget>(*this, kBackBufferTargetId, RenderTargetKind::BackBuffer, "backbuffer",
                                                 image::PixelFormat{});
    target->SetClearColor(math3d::Color32(0xFF000000));
    target->SetClearEnabled(true);
    if (!target->Create()) {
        return false;
    }
    if (owner.GetDevice() != nullptr) {
        target->SetViewport(owner.GetViewport());
    }
    targets[kBackBufferTargetId] = std::move(target);
    return true;
}

RenderTarget* RenderTargetMgr::CreateTarget(const std::string& name, ITexture* texture, ITexture* renderTexture,
                                            image::PixelFormat depthFormat, uint8_t cubeFace) {
    std::lock_guard guard(lock);
    const uint8_t id = FindFreeId();
    if (id == 0) {
        return nullptr;
    }
    if (texture == nullptr) {
        return Register(std::make_unique<RenderTarget>(*this, id, RenderTargetKind::BackBuffer, name, depthFormat));
    }
    return Register(
        std::make_unique<RenderTargetTexture>(*this, id, name, texture, renderTexture, depthFormat, cubeFace));
}

RenderTarget* RenderTargetMgr::CreateSurfaceTarget(const std::string& name, ITexture* resolveTexture, uint32_t width,
                                                   uint32_t height, image::PixelFormat colorFormat,
                                                   image::PixelFormat depthFormat, uint32_t multisample, uint8_t flag) {
    std::lock_guard guard(lock);
    const uint8_t id = FindFreeId();
    if (id == 0) {
        return nullptr;
    }
    return Register(std::make_unique<RenderTargetSurface>(*this, id, name, resolveTexture, width, height, colorFormat,
                                                          depthFormat, multisample, flag));
}

RenderTarget* RenderTargetMgr::CreateShadowMapTarget(const std::string& name, image::PixelFormat depthFormat) {
    std::lock_guard guard(lock);
    const uint8_t id = FindFreeId();
    if (id == 0) {
        return nullptr;
    }
    auto target = std::make_unique<RenderTarget>(*this, id, RenderTargetKind::Texture, name, depthFormat);
    target->SetShadowMap(true);
    return Register(std::move(target));
}

RenderTarget* RenderTargetMgr::GetTarget(uint8_t id) const {
    std::lock_guard guard(lock);
    const auto found = targets.find(id);
    return found == targets.end() ? nullptr : found->second.get();
}

RenderTarget* RenderTargetMgr::FindTarget(const std::string& name) const {
    std::lock_guard guard(lock);
    for (const auto& [id, target] : targets) {
        if (target->GetName() == name) {
            return target.get();
        }
    }
    return nullptr;
}

uint64_t RenderTargetMgr::GetMemorySize() const {
    std::lock_guard guard(lock);
    uint64_t bytes = 0;
    for (const auto& [id, target] : targets) {
        bytes += target->GetMemorySize();
    }
    return bytes;
}

void RenderTargetMgr::ReleaseTarget(uint8_t id) {
    std::lock_guard guard(lock);
    const auto found = targets.find(id);
    if (found == targets.end()) {
        return;
    }
    if (current == found->second.get()) {
        current = nullptr;
    }
    targets.erase(found);
}

RenderTarget::SurfaceRef RenderTargetMgr::CreateDepthSurface(const RenderTarget::SurfaceRef& color,
                                                             image::PixelFormat depthFormat) {
    std::lock_guard guard(lock);
    device::ZuboDevice* device = owner.GetDevice();
    RenderTarget::SurfaceRef surface;
    if (device != nullptr && color) {
        surface =
            device->CreateRenderSurface(color->GetWidth(), color->GetHeight(), depthFormat, color->GetMultisample());
        RenderTarget::InitSurface(surface);
    }
    if (!surface) {
        common::LogError("Failed to create DepthStencilSurface (%d*%d)",
                         color ? static_cast<int>(color->GetWidth()) : 0,
                         color ? static_cast<int>(color->GetHeight()) : 0);
    }
    return surface;
}

// The source becomes the bound target for the owner too, so a later Apply of another id rebinds.
void RenderTargetMgr::ResolveTarget(RenderTarget& source, RenderTarget& destination) {
    std::lock_guard guard(lock);
    device::ZuboDevice* device = owner.GetDevice();
    if (device == nullptr || !source.GetDeviceTarget() || !destination.GetDeviceTarget() ||
        destination.GetSurfaces().empty()) {
        return;
    }
    const device::DeviceRenderTarget* sourceTarget = source.GetDeviceTarget().Get();
    owner.SetCurrentTargetId(source.GetId());
    current = &source;
    device->SetRenderTarget(sourceTarget);
    const math3d::_Rect<int> whole{0, 0, static_cast<int>(sourceTarget->GetWidth()),
                                   static_cast<int>(sourceTarget->GetHeight())};
    device->CopyTargetToTexture(0, whole, destination.GetSurfaces().front()->GetTexture().Get(), 0, 0, false);
}

void RenderTargetMgr::BeginFrame() {
    std::lock_guard guard(lock);
    for (auto& [id, target] : targets) {
        target->BeginFrame();
    }
}

void RenderTargetMgr::FlushSwapChainClears() {
    std::lock_guard guard(lock);
    for (auto& [id, target] : targets) {
        if (target->GetKind() == RenderTargetKind::SwapChain && target->GetClearState() == kClearRequested) {
            target->Apply();
            target->Clear(true, nullptr, 0);
        }
    }
}

void RenderTargetMgr::ReleaseAll() {
    std::lock_guard guard(lock);
    for (auto& [id, target] : targets) {
        target->ReleaseResources();
    }
}

void RenderTargetMgr::RestoreAll() {
    std::lock_guard guard(lock);
    for (auto& [id, target] : targets) {
        target->Create();
        target->RefreshScissor();
    }
}

void RenderTargetMgr::Clear() {
    std::lock_guard guard(lock);
    current = nullptr;
    targets.clear();
}

bool RenderTargetMgr::GetTargetViewport(uint8_t id, Viewport& viewport) const {
    const RenderTarget* target = GetTarget(id);
    if (target == nullptr) {
        return false;
    }
    viewport = target->GetViewport();
    return true;
}

}  // namespace zubo::render
