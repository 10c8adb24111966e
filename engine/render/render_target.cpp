#include "engine/render/render_target.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/i_swap_chain.h"
#include "engine/device/pixel_format.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target_mgr.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::render {
namespace {

constexpr uint8_t kClearColorBit = 1;
constexpr uint8_t kClearDepthBit = 2;
constexpr uint8_t kClearStencilBit = 4;

bool HasStencil(const image::PixelFormat& format) {
    image::PixelFormatDescriptor descriptor;
    if (!image::DecodePixelFormat(format, &descriptor) || descriptor.compressed) {
        return false;
    }
    return std::any_of(std::begin(descriptor.channels), std::end(descriptor.channels),
                       [](const image::PixelChannel& channel) { return channel.kind == image::kChannelS; });
}

// Scripts give viewports in floats: below 0 (or not a number) counts as 0, and sizes beyond any
// device target are cut.
uint32_t PixelOf(float value) {
    constexpr float kLargest = 1048576.0f;
    if (!(value > 0.0f)) {
        return 0;
    }
    return static_cast<uint32_t>(std::min(value, kLargest));
}

}  // namespace

const char* RenderTargetKindName(uint32_t kind) {
    static const char* const kNames[] = {"TEXTURE", "SURFACE", "SWAPCHAIN", "BACKBUFFER"};
    return kind < 4 ? kNames[kind] : "Unknown";
}

RenderTarget::RenderTarget(RenderTargetMgr& registry, uint8_t id, RenderTargetKind kind, std::string name,
                           image::PixelFormat depthFormat)
    : registry(registry), id(id), kind(kind), name(std::move(name)), depthFormat(depthFormat) {
    RecomputeClearFlags();
}

// A target that goes must not stay behind in the post-process pipeline.
RenderTarget::~RenderTarget() {
    SetNeedPostProcess(false);
    ReleaseResources();
    ReleaseDepthTexture();
}

void RenderTarget::DropDeviceObjects() {
    deviceTarget.Reset();
    colorSurfaces.clear();
    depthSurface.Reset();
}

void RenderTarget::ReleaseDepthTexture() {
    if (depthTexture != nullptr) {
        std::exchange(depthTexture, nullptr)->Release();
    }
}

void RenderTarget::RecomputeClearFlags() {
    if (depthTexture != nullptr || depthFormat.value == 0) {
        clearFlags = kClearColorBit;
        return;
    }
    clearFlags = kClearColorBit | kClearDepthBit | (HasStencil(depthFormat) ? kClearStencilBit : 0);
}

bool RenderTarget::Create() {
    DropDeviceObjects();
    if (kind == RenderTargetKind::BackBuffer) {
        dirty = false;
        depthFormat = image::PixelFormat{};
        device::ZuboDevice* device = registry.GetOwner().GetDevice();
        if (device != nullptr) {
            if (const std::shared_ptr<device::ISwapChain> primary = device->GetPrimarySwapChain()) {
                if (const auto& format = primary->GetDepthFormat()) {
                    depthFormat = image::PixelFormatFromName(format->name);
                }
            }
        }
        ReleaseDepthTexture();
        RecomputeClearFlags();
    } else if (shadowMap) {
        dirty = true;
    }
    RefreshScissor();
    return true;
}

void RenderTarget::InitViewport() {
    viewport = Viewport{};
    if (!colorSurfaces.empty()) {
        viewport.width = colorSurfaces.front()->GetWidth();
        viewport.height = colorSurfaces.front()->GetHeight();
    }
}

void RenderTarget::RefreshScissor() {
    scissor = math3d::_Rect<int>{};
    if (deviceTarget) {
        scissor.right = static_cast<int>(deviceTarget->GetWidth());
        scissor.bottom = static_cast<int>(deviceTarget->GetHeight());
    }
}

void RenderTarget::BuildDeviceTarget() {
    if (!dirty) {
        return;
    }
    deviceTarget.Reset();
    device::ZuboDevice* device = registry.GetOwner().GetDevice();
    if ((colorSurfaces.empty() && !depthSurface) || device == nullptr) {
        dirty = false;
        return;
    }
    deviceTarget = device->CreateRenderTarget(colorSurfaces.data(), static_cast<unsigned>(colorSurfaces.size()),
                                              depthSurface, SurfaceRef());
    // The back end builds its frame buffer here; until then the device refuses to bind it.
    if (deviceTarget) {
        deviceTarget->Init();
    }
    RefreshScissor();
    dirty = false;
}

// A dirty target is rebound even when its id is the current one: the device still holds the
// surfaces it was built from.
bool RenderTarget::Apply() {
    D3DDevice& owner = registry.GetOwner();
    const bool changed = owner.SetCurrentTargetId(id);
    if (changed || dirty) {
        BuildDeviceTarget();
        if (device::ZuboDevice* device = owner.GetDevice()) {
            device->SetRenderTarget(deviceTarget.Get());
        }
    }
    registry.SetCurrentTarget(this);
    if (owner.GetDevice() != nullptr) {
        owner.SetViewport(viewport);
        owner.SetScissorRect(scissor);
    }
    appliedThisFrame = true;
    return true;
}

void RenderTarget::Clear(bool force, const math3d::Color32* color, uint8_t flags) {
    D3DDevice& owner = registry.GetOwner();
    const uint8_t useFlags = flags != 0 ? flags : clearFlags;
    if (force) {
        owner.Clear(clearColor.argb, useFlags, 1.0f);
        return;
    }
    const bool sameColor = color == nullptr || *color == clearColor;
    if (clearEnabled && !(clearState == kCleared && sameColor)) {
        owner.Clear((color != nullptr ? *color : clearColor).argb, useFlags, 1.0f);
    }
    clearState = kCleared;
}

bool RenderTarget::SetDepthSurface(const SurfaceRef& surface) {
    if (kind == RenderTargetKind::BackBuffer || !surface) {
        return false;
    }
    if (surface == depthSurface) {
        return true;
    }
    depthSurface = surface;
    depthFormat = surface->GetFormat();
    dirty = true;
    RecomputeClearFlags();
    UpdateSize();
    return true;
}

bool RenderTarget::ShareDepth(uint8_t otherId) {
    if (kind == RenderTargetKind::BackBuffer) {
        return false;
    }
    RenderTarget* other = registry.GetTarget(otherId);
    if (other == nullptr || other->depthFormat.value == 0) {
        return false;
    }
    if (other->depthSurface != depthSurface) {
        depthFormat = other->depthFormat;
        depthSurface = other->depthSurface;
        dirty = true;
        RecomputeClearFlags();
        UpdateSize();
    }
    return true;
}

bool RenderTarget::TakeDepthTextureSurface() {
    device::ZuboDevice* device = registry.GetOwner().GetDevice();
    device::DeviceTexture* texture = depthTexture != nullptr ? depthTexture->GetDeviceTexture() : nullptr;
    if (device == nullptr || texture == nullptr) {
        depthSurface.Reset();
        return false;
    }
    depthSurface = device->CreateRenderSurface(texture, 0, 0);
    return true;
}

void RenderTarget::SetDepthTexture(ITexture* texture) {
    if (kind == RenderTargetKind::BackBuffer || texture == depthTexture) {
        return;
    }
    ReleaseDepthTexture();
    depthTexture = texture;
    if (depthTexture != nullptr) {
        depthTexture->AddRef();
    }
    TakeDepthTextureSurface();
    dirty = true;
    device::DeviceTexture* deviceTexture = depthTexture != nullptr ? depthTexture->GetDeviceTexture() : nullptr;
    depthFormat = deviceTexture != nullptr ? deviceTexture->GetFormat() : image::PixelFormat{};
    RecomputeClearFlags();
    UpdateSize();
}

bool RenderTarget::ReleaseDepth() {
    if (kind == RenderTargetKind::BackBuffer || !depthSurface) {
        return false;
    }
    depthSurface.Reset();
    depthFormat = image::PixelFormat{};
    ReleaseDepthTexture();
    RecomputeClearFlags();
    dirty = true;
    return true;
}

void RenderTarget::ReleaseResources() {
    dirty = true;
    DropDeviceObjects();
    if (copyTexture != nullptr) {
        copyTexture->Release();
        copyTexture = nullptr;
    }
}

void RenderTarget::SetViewport(float x, float y, float width, float height, float minDepth, float maxDepth) {
    viewport = Viewport{PixelOf(x), PixelOf(y), PixelOf(width), PixelOf(height), minDepth, maxDepth};
}

void RenderTarget::SetNeedPostProcess(bool on) {
    if (on == needPostProcess) {
        return;
    }
    needPostProcess = on;
    ITargetPipelines* pipelines = registry.GetTargetPipelines();
    if (!on) {
        if (pipelines != nullptr) {
            pipelines->RemoveTargetPipeline(pipelineName);
        }
        pipelineName.clear();
        return;
    }
    static std::atomic<uint32_t> nextPipeline{0};
    pipelineName = "_auto_insert_pipeline_name_" + std::to_string(nextPipeline.fetch_add(1));
    if (pipelines != nullptr) {
        pipelines->AddTargetPipeline(pipelineName, this);
    }
}

ITexture* RenderTarget::GetCopyTexture() {
    device::ZuboDevice* device = registry.GetOwner().GetDevice();
    if (device == nullptr || !deviceTarget || device->GetRenderTarget() != deviceTarget.Get()) {
        return nullptr;
    }
    if (copyTexture == nullptr) {
        ITargetTextureFactory* factory = registry.GetTextureFactory();
        if (factory == nullptr || colorSurfaces.empty() || !colorSurfaces[0]) {
            return nullptr;
        }
        copyTexture = factory->CreateEmptyTexture(deviceTarget->GetWidth(), deviceTarget->GetHeight(),
                                                  colorSurfaces[0]->GetFormat(), 1, 1);
        if (copyTexture == nullptr) {
            return nullptr;
        }
    }
    CopyToTexture(copyTexture);
    return copyTexture;
}

void RenderTarget::EndRender() { Resolve(); }

void RenderTarget::UpdateSize() {
    const device::DeviceRenderSurface* surface =
        colorSurfaces.empty() ? depthSurface.Get() : colorSurfaces.front().Get();
    if (surface == nullptr) {
        width = height = 0;
        return;
    }
    width = std::max(width, surface->GetWidth());
    height = std::max(height, surface->GetHeight());
}

void RenderTarget::CopyToTexture(ITexture* texture) {
    device::ZuboDevice* device = registry.GetOwner().GetDevice();
    if (device == nullptr || texture == nullptr || !deviceTarget || device->GetRenderTarget() != deviceTarget.Get()) {
        return;
    }
    device->CopyTargetToTexture(0, math3d::_Rect<int>{}, texture->GetDeviceTexture(), 0, 0, false);
}

void RenderTarget::BeginFrame() {
    clearState = kNotCleared;
    appliedThisFrame = false;
}

uint64_t RenderTarget::GetMemorySize() const {
    uint64_t bytes = 0;
    for (const SurfaceRef& surface : colorSurfaces) {
        if (surface) {
            bytes += image::GetImageDataSize(surface->GetFormat(), surface->GetWidth(), surface->GetHeight(), 0);
        }
    }
    if (depthSurface) {
        bytes +=
            image::GetImageDataSize(depthSurface->GetFormat(), depthSurface->GetWidth(), depthSurface->GetHeight(), 0);
    }
    return bytes;
}

// The depth surface's format goes under its own name: a second "format" would replace the colour one.
void RenderTarget::Dump(utils::IXmlDoc& report) {
    utils::IXmlDoc* record = report.AddChild("RenderTarget");
    if (record == nullptr) {
        return;
    }
    const float kilobytes = static_cast<float>(GetMemorySize()) * (1.0f / 1024.0f);
    char size[64];
    std::snprintf(size, sizeof(size), "%f (KB)", kilobytes);
    const int32_t number = id;
    const int32_t state = clearState;
    const int32_t viewWidth = static_cast<int32_t>(viewport.width);
    const int32_t viewHeight = static_cast<int32_t>(viewport.height);
    const uint32_t depthHandle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(depthSurface.Get()));
    record->SetAttrString("", "name", name.c_str());
    record->SetAttrString("", "size", size);
    record->SetAttrInt("", "id", &number);
    record->SetAttrString("", "type",
                          shadowMap ? "shadowmap_target" : RenderTargetKindName(static_cast<uint32_t>(kind)));
    record->SetAttrString("", "format",
                          colorSurfaces.empty() || !colorSurfaces[0]
                              ? ""
                              : image::GetPixelFormatName(colorSurfaces[0]->GetFormat()).c_str());
    record->SetAttrInt("", "clear_state", &state);
    record->SetAttrInt("", "width", &viewWidth);
    record->SetAttrInt("", "height", &viewHeight);
    record->SetAttrUInt("", "depth_surface", &depthHandle);
    if (depthSurface) {
        record->SetAttrString("", "depth_format", image::GetPixelFormatName(depthSurface->GetFormat()).c_str());
    } else {
        record->SetAttrString("", "depth_format", "0");
    }
    DumpExtra(*record);
    record->Release();
}

}  // namespace zubo::render
