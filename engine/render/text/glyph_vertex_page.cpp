#include "engine/render/text/glyph_vertex_page.h"

#include <algorithm>
#include <memory>

#include "engine/device/device_buffers.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"

namespace zubo::render {
namespace {

constexpr uint32_t kTriangleList = 3;

std::shared_ptr<const device::VertexLayout> ScreenLayout() {
    static const std::shared_ptr<const device::VertexLayout> layout = [] {
        device::VertexDeclaration declaration;
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 4, 0, false, false);
        declaration.AddElement(device::kUsageColor0, device::kComponentUByte, 4, 0, true, true);
        declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 2, 0, false, false);
        return std::make_shared<const device::VertexLayout>(declaration);
    }();
    return layout;
}

}  // namespace

GlyphVertexPage::GlyphVertexPage(VertexBufferMgr& buffers)
    : buffers(buffers), vertices(size_t{kVertices} * kVertexBytes) {
    VertexFormatDesc desc;
    desc.layout = ScreenLayout();
    geometry = buffers.CreateVertexBuffer(desc, "font_glyph_page");
    if (geometry == nullptr) {
        return;
    }
    geometry->SetPrimitiveType(kTriangleList);
    if (device::ZuboDevice* device = device::ZuboDevice::GetInstance()) {
        deviceBuffer = device->CreateVertexBuffer(static_cast<unsigned>(vertices.size()), 0);
        if (deviceBuffer) {
            deviceBuffer->Init(nullptr);
            geometry->SetStream(0, deviceBuffer.Get(), 0);
        }
    }
}

GlyphVertexPage::~GlyphVertexPage() {
    if (geometry != nullptr) {
        buffers.Destroy(geometry);
    }
}

VertexFormat* GlyphVertexPage::GetFormat() const { return geometry != nullptr ? geometry->GetFormat() : nullptr; }

void GlyphVertexPage::UploadStream(uint32_t glyphs) {
    const size_t bytes = std::min<size_t>(glyphs, kGlyphs) * kVerticesPerGlyph * kVertexBytes;
    if (deviceBuffer && bytes != 0) {
        deviceBuffer->Update(0, static_cast<unsigned>(bytes), vertices.data());
    }
}

}  // namespace zubo::render
