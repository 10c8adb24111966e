#pragma once

#include <cstdint>
#include <vector>

#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceVertexBuffer;
}

namespace zubo::render {

class VertexBuffer;
class VertexBufferMgr;
class VertexFormat;

// A page of 2000 glyph quads: 12000 screen-space vertices (x, y, z, rhw; colour; u, v) written on
// the CPU and sent to the device's buffer once the frame's glyphs are in, drawn as a triangle list.
class GlyphVertexPage {
public:
    static constexpr uint32_t kGlyphs = 2000;
    static constexpr uint32_t kVerticesPerGlyph = 6;
    static constexpr uint32_t kVertexBytes = 28;
    static constexpr uint32_t kVertices = kGlyphs * kVerticesPerGlyph;

    explicit GlyphVertexPage(VertexBufferMgr& buffers);
    ~GlyphVertexPage();
    GlyphVertexPage(const GlyphVertexPage&) = delete;
    GlyphVertexPage& operator=(const GlyphVertexPage&) = delete;

    uint8_t* GetVertexData() { return vertices.data(); }
    // The geometry draw items of the page draw from.
    VertexBuffer* GetGeometry() const { return geometry; }
    VertexFormat* GetFormat() const;
    // Sends the vertices of the first glyphs to the device buffer.
    void UploadStream(uint32_t glyphs);

private:
    VertexBufferMgr& buffers;
    std::vector<uint8_t> vertices;
    VertexBuffer* geometry = nullptr;
    RefPtr<device::DeviceVertexBuffer> deviceBuffer;
};

}  // namespace zubo::render
