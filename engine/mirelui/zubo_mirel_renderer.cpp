/*
 * Turns the UI toolkit's calls into resources and state on the engine device: textures, buffers,
 * vertex layouts, targets, clears, viewports and read-back. Creation mostly follows one path: the
 * arguments are checked, the format is resolved, the device is asked for the object, and the
 * result is wrapped in a toolkit type, with null for a refusal. Targets and textures handed back
 * by the toolkit are cast to the engine's own types, and a foreign one counts as null. Off-screen
 * drawing keeps state between calls: the first switch remembers the device's target, which is put
 * back later.
 */
#include "engine/mirelui/zubo_mirel_renderer.h"

#include <cstring>

#include "engine/device/buffer_slots.h"
#include "engine/device/device_buffers.h"
#include "engine/device/device_caps.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirelui/device_link.h"
#include "engine/mirelui/engine_formats.h"
#include "engine/mirelui/pipeline_cache.h"
#include "engine/mirelui/zubo_mirel_buffers.h"
#include "engine/mirelui/zubo_mirel_offscreen_target.h"
#include "engine/mirelui/zubo_mirel_render_states.h"
#include "engine/mirelui/zubo_mirel_texture.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::mirelui {
namespace {

using namespace zubo::device;

// The engine table's number of A8B8G8R8, the toolkit's RGBA8888.
constexpr int32_t kRgba8888Code = 37;
constexpr unsigned kBufferUsage = 1;
constexpr uint32_t kUsageWithMipLevels = 1;

// The vertex of each of the toolkit's layouts, in stream 0.
std::unique_ptr<VertexLayout> LayoutOf(int32_t vertexLayout) {
    VertexDeclaration declaration;
    // The data of one vertex comes to 8 + 4 + 8 = 20 bytes for the first layout, 12 + 8 = 20 for
    // the second and 12 + 4 + 8 = 24 for the third. A change here has to match the vertices the
    // toolkit writes.
    switch (vertexLayout) {
        case mirel2d::hal::kVertexLayoutPosition2ColorTexture:
            declaration.AddElement(kUsagePosition, kComponentFloat, 2, 0, false, false);
            declaration.AddElement(kUsageColor0, kComponentUByte, 4, 0, true, false);
            declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 0, false, false);
            break;
        case mirel2d::hal::kVertexLayoutPosition3Texture:
            declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
            declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 0, false, false);
            break;
        case mirel2d::hal::kVertexLayoutPosition3ColorTexture:
            declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
            declaration.AddElement(kUsageColor0, kComponentUByte, 4, 0, true, false);
            declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 0, false, false);
            break;
        default:
            // An unknown layout ends as null slots in createBufferSlots.
            return nullptr;
    }
    return std::make_unique<VertexLayout>(declaration);
}

// Takes the device's raw result into a RefPtr first, so the null check and Init work on a held
// buffer, then moves that reference into the toolkit's wrapper. The data pointer goes to Init as
// given, null included.
template <class Made, class DeviceBufferType>
std::shared_ptr<Made> MakeBuffer(DeviceBufferType* created, const void* data) {
    RefPtr<DeviceBufferType> buffer(created);
    if (!buffer) {
        return nullptr;
    }
    buffer->Init(data);
    return std::make_shared<Made>(std::move(buffer));
}

}  // namespace

ZuboMirelRenderer::ZuboMirelRenderer(device::ZuboDevice& device, render::IEffectMgr* effects)
    : link(std::make_shared<DeviceLink>(device)),
      effects(effects),
      states(std::make_shared<ZuboMirelRenderStates>(device)),
      pipelines(std::make_shared<PipelineCache>()) {
    // Covers the usages LayoutOf declares, plus a second set of texture coordinates that none of
    // its layouts supplies.
    attributes.attributes = {{kUsagePosition, "position"},
                             {kUsageTexCoord0, "texcoord0"},
                             {kUsageTexCoord0 + 1, "texcoord1"},
                             {kUsageColor0, "diffuse"}};
}

// If an off-screen target is still set, the device gets its earlier target back; otherwise it
// would be left on a UI target after the renderer has gone.
ZuboMirelRenderer::~ZuboMirelRenderer() {
    if (offscreen) {
        link->device.SetRenderTarget(onScreen);
    }
}

device::ZuboDevice& ZuboMirelRenderer::GetDevice() const { return link->device; }

void ZuboMirelRenderer::getLimits(int32_t* maxTextureSize, int32_t* maxSamples) {
    const DeviceCaps& caps = link->device.GetCaps();
    *maxTextureSize = static_cast<int32_t>(caps.maxTextureSize);
    *maxSamples = static_cast<int32_t>(caps.maxSamples);
}

bool ZuboMirelRenderer::isEngineFormatSupported(uint64_t engineFormat) {
    const image::PixelFormat format = EngineFormat(engineFormat);
    // A zero value means the number or descriptor named no format, so the device isn't asked about
    // it.
    return format.value != 0 && link->device.IsTextureFormatSupported(format);
}

bool ZuboMirelRenderer::isPixelFormatSupported(mirel2d::TexturePixelFormat format) {
    const int32_t code = mirel2d::Texture2D::getEngineCodeForFormat(format);
    // The sign is tested before the cast: a code of -1 would turn into 2^64 - 1 and be read as a
    // 64-bit descriptor.
    return code > 0 && isEngineFormatSupported(static_cast<uint64_t>(code));
}

uint64_t ZuboMirelRenderer::getFallbackFormat() { return link->device.GetDefaultColorFormat(true).value; }

std::shared_ptr<mirel2d::hal::Texture2D> ZuboMirelRenderer::makeEmptyTexture(int32_t width, int32_t height,
                                                                             const image::PixelFormat& format,
                                                                             const image::PixelFormat& dataFormat,
                                                                             bool mipmapped) {
    // Sizes are checked while still signed, since the casts below would make a width of -1 into
    // 4294967295.
    if (width <= 0 || height <= 0 || format.value == 0) {
        return nullptr;
    }
    RefPtr<DeviceTexture> texture(
        link->device.CreateTexture(static_cast<unsigned>(TextureKind::Texture2D), static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 1, mipmapped, format, false));
    if (!texture) {
        return nullptr;
    }
    texture->Init(nullptr);
    // The texture's own format and dataFormat can differ: createRenderTexture may hold the pixels
    // in one byte order while the toolkit goes on naming the other.
    return std::make_shared<ZuboMirelTexture2D>(link, std::move(texture), dataFormat);
}

std::shared_ptr<mirel2d::hal::Texture2D> ZuboMirelRenderer::createTexture(int32_t width, int32_t height,
                                                                          uint64_t engineFormat) {
    const image::PixelFormat format = EngineFormat(engineFormat);
    // For a compressed format no device texture is made at this point; the wrapper gets just the
    // size and the format.
    if (image::IsCompressedPixelFormat(format)) {
        return width > 0 && height > 0 ? std::make_shared<ZuboMirelTexture2D>(link, width, height, format) : nullptr;
    }
    return makeEmptyTexture(width, height, format, format, false);
}

std::shared_ptr<mirel2d::hal::Texture2D> ZuboMirelRenderer::createTextureFromImage(const mirel2d::Image& image) {
    RefPtr<DeviceTexture> texture = ZuboMirelTexture2D::MakeDeviceTexture(link->device, image.getPyramid());
    if (!texture) {
        return nullptr;
    }
    // Read the format before the move: function arguments have no fixed order of evaluation, so
    // calling GetFormat() inside the make_shared call could meet an already emptied pointer.
    const image::PixelFormat format = texture->GetFormat();
    return std::make_shared<ZuboMirelTexture2D>(link, std::move(texture), format);
}

std::shared_ptr<mirel2d::hal::Texture2D> ZuboMirelRenderer::shareDeviceTexture(DeviceTexture* texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    const image::PixelFormat format = texture->GetFormat();
    return std::make_shared<ZuboMirelTexture2D>(link, RefPtr<DeviceTexture>(texture), format);
}

std::shared_ptr<mirel2d::hal::Texture2D> ZuboMirelRenderer::createTextureFromFile(const std::string&) {
    return nullptr;
}

std::shared_ptr<mirel2d::hal::Texture2D> ZuboMirelRenderer::createRenderTexture(int32_t width, int32_t height,
                                                                                int32_t formatCode, uint32_t usage) {
    const image::PixelFormat requested = EngineFormat(static_cast<uint64_t>(formatCode));
    image::PixelFormat held = requested;
    // An equal result means there is no second byte order to try. The swap needs both answers, the
    // requested order unsupported and the other one supported; if the device has neither, the
    // request goes on unchanged. When code 37 is swapped, held is the other order while dataFormat
    // stays A8B8G8R8.
    const image::PixelFormat other = OtherRgbaByteOrder(requested);
    if (!(other == requested) && !link->device.IsTextureFormatSupported(requested) &&
        link->device.IsTextureFormatSupported(other)) {
        held = other;
    }
    // Just the lowest bit counts: usage 3 gives mip levels, usage 2 does not.
    return makeEmptyTexture(width, height, held, requested, (usage & kUsageWithMipLevels) != 0);
}

std::shared_ptr<mirel2d::hal::Texture2D> ZuboMirelRenderer::createTextureWithUsage(int32_t width, int32_t height,
                                                                                   int32_t formatCode, uint32_t usage) {
    // RGBA8888 is replaced by the device's default colour format, and that becomes the data format
    // too, unlike in createRenderTexture, which keeps the requested one there.
    const image::PixelFormat format = formatCode == kRgba8888Code ? link->device.GetDefaultColorFormat(true)
                                                                  : EngineFormat(static_cast<uint64_t>(formatCode));
    return makeEmptyTexture(width, height, format, format, (usage & kUsageWithMipLevels) != 0);
}

std::shared_ptr<mirel2d::hal::VertexBuffer> ZuboMirelRenderer::createVertexBuffer(const void* data, uint32_t size) {
    if (size == 0) {
        return nullptr;
    }
    return MakeBuffer<ZuboMirelVertexBuffer>(link->device.CreateVertexBuffer(size, kBufferUsage), data);
}

std::shared_ptr<mirel2d::hal::IndexBuffer> ZuboMirelRenderer::createIndexBuffer(const void* data, uint32_t size) {
    if (size == 0) {
        return nullptr;
    }
    return MakeBuffer<ZuboMirelIndexBuffer>(link->device.CreateIndexBuffer(size, kBufferUsage), data);
}

std::shared_ptr<mirel2d::hal::BufferSlots> ZuboMirelRenderer::createBufferSlots(int32_t vertexLayout) {
    std::unique_ptr<VertexLayout> layout = LayoutOf(vertexLayout);
    // The layout is tested before it is dereferenced, so an unknown layout and a format the device
    // can't make share the null return below.
    DeviceVertexFormat* format = layout != nullptr ? link->device.GetVertexFormat(*layout) : nullptr;
    if (format == nullptr) {
        return nullptr;
    }
    return std::make_shared<ZuboMirelBufferSlots>(std::make_shared<device::BufferSlots>(*layout), format);
}

std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> ZuboMirelRenderer::createOffscreenRenderTarget(
    const std::shared_ptr<mirel2d::hal::Texture2D>& texture, uint32_t depthFormat) {
    auto target = std::make_shared<ZuboMirelOffscreenRenderTarget>(link->device, depthFormat);
    // A null texture, or one that isn't a ZuboMirelTexture2D, casts to null, and setTexture
    // answers false for it.
    if (!target->setTexture(std::dynamic_pointer_cast<ZuboMirelTexture2D>(texture))) {
        return nullptr;
    }
    return target;
}

void ZuboMirelRenderer::setRenderTarget(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target) {
    // A target of another type, or one whose device target is missing, is handled like null and
    // leads back to the on-screen target.
    const auto* ours = dynamic_cast<const ZuboMirelOffscreenRenderTarget*>(target.get());
    if (ours != nullptr && ours->GetTarget()) {
        // The device's target is saved on the first switch alone. For the calls A, B, null,
        // onScreen is read before A, B leaves it as it is, and null restores it; saving again at B
        // would make A the target to return to.
        if (!offscreen) {
            onScreen = link->device.GetRenderTarget();
            offscreen = true;
        }
        link->device.SetRenderTarget(ours->GetTarget().Get());
    } else if (offscreen) {
        link->device.SetRenderTarget(onScreen);
        offscreen = false;
    }
}

bool ZuboMirelRenderer::readBackColor(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target, int32_t width,
                                      int32_t height, uint8_t* rgba) {
    // The caller's buffer must hold width * height * 4 bytes. It is written after the last check,
    // so a false return leaves it untouched. The area starts at the target's corner and may be
    // smaller than the target, but not larger.
    const auto* ours = dynamic_cast<const ZuboMirelOffscreenRenderTarget*>(target.get());
    if (ours == nullptr || !ours->GetTarget() || width <= 0 || height <= 0 ||
        static_cast<uint32_t>(width) > ours->GetTarget()->GetWidth() ||
        static_cast<uint32_t>(height) > ours->GetTarget()->GetHeight()) {
        return false;
    }
    // The device reads in the target's own format; R, G, B, A bytes are A8B8G8R8.
    const image::PixelFormat format = ours->GetTexture()->GetDeviceTexture()->GetFormat();
    auto pixels =
        std::make_shared<image::Surface>(static_cast<unsigned>(width), static_cast<unsigned>(height), format, 0);
    if (!pixels->GetData()) {
        return false;
    }
    // Pixels the device doesn't write read as zero instead of leftover memory.
    std::memset(pixels->GetData()->GetData(), 0, pixels->GetData()->GetSize());
    link->device.ReadBackColor(ours->GetTarget().Get(), pixels, 0, 0, static_cast<unsigned>(width),
                               static_cast<unsigned>(height));
    // The conversion changes the surface itself, so its data and pitch are fetched again
    // afterwards.
    if (!(format == image::PixelFormat::A8B8G8R8) && !pixels->ConvertInPlace(image::PixelFormat::A8B8G8R8)) {
        return false;
    }
    // The device gives the top row first; the texture is sampled from the bottom one.
    const image::SurfaceData& data = *pixels->GetData();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Rows are copied in reverse: with a height of 3, output row 0 comes from source row 2 and
    // output row 2 from source row 0. The source steps by its pitch, which can be wider than a
    // row, while the output is packed: a width of 100 gives 400 bytes a row.
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(rgba + static_cast<size_t>(row) * rowBytes,
                    data.GetData() + static_cast<size_t>(height - 1 - row) * data.GetPitch(), rowBytes);
    }
    return true;
}

void ZuboMirelRenderer::clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) {
    link->device.Clear(flags, math3d::Color{color.r, color.g, color.b, color.a}, depth, static_cast<unsigned>(stencil));
}

void ZuboMirelRenderer::setViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    Viewport viewport;
    viewport.left = x;
    viewport.top = y;
    // The device takes edges, the toolkit a corner and a size: x 10 with width 200 becomes left 10
    // and right 210. getViewport subtracts them again, so the two must change together.
    viewport.right = x + width;
    viewport.bottom = y + height;
    viewport.minDepth = 0.0f;
    viewport.maxDepth = 1.0f;
    link->device.SetViewPort(viewport);
}

void ZuboMirelRenderer::getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    Viewport viewport;
    link->device.GetViewPort(viewport);
    *x = viewport.left;
    *y = viewport.top;
    *width = viewport.right - viewport.left;
    *height = viewport.bottom - viewport.top;
}

void ZuboMirelRenderer::setScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    // The same change from size to edges as in setViewport: x 5 with width 20 gives 5 and 25.
    link->device.SetScissorRect(math3d::_Rect<int>{x, y, x + width, y + height});
}

std::shared_ptr<mirel2d::hal::RenderStates> ZuboMirelRenderer::getRenderStates() { return states; }

mirel2d::hal::HighLevelLanguage ZuboMirelRenderer::getShaderLanguage() {
    // The device type's number is passed on as the language, so the two enums have to keep
    // matching values.
    return static_cast<mirel2d::hal::HighLevelLanguage>(link->device.GetDeviceType());
}

void ZuboMirelRenderer::ClearPipelines() {
    // The current pipeline is a shared reference of its own, so clearing the cache alone would
    // keep it alive and the next draw would still apply it.
    current.reset();
    pipelines->Clear();
}

size_t ZuboMirelRenderer::GetPipelineCount() const { return pipelines->Size(); }

}  // namespace zubo::mirelui
