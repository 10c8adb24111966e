/*
 * Writes vertices and indices into the mesh's CPU arrays. A vertex call takes a bounds-checked
 * address from VertexAt and the field offsets from StreamFields, then the Write helpers fill only
 * the fields the layout has. Triangle and line setters first turn primitive and corner into a
 * vertex number through CornerVertex, so on an indexed mesh the indices must be set before them.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/device/zubo_device.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitives.h"

// The vertex and index writers of Primitives: every write stays inside the CPU arrays.
namespace zubo::render {
namespace {

constexpr uint32_t kNoField = PrimitiveFields::kNoField;
// The five words SetVertexFull copies after the position.
constexpr uint32_t kFullWords = 5;

uint32_t ToDeviceColor(uint32_t argb) {
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    return device != nullptr ? device->ToDeviceColor(argb) : argb;
}

void WriteFloats(uint8_t* at, std::initializer_list<float> values) {
    std::memcpy(at, values.begin(), values.size() * sizeof(float));
}

}  // namespace

PrimitiveFields Primitives::StreamFields(uint32_t stream) const {
    return stream < streamCount ? FieldsOfLayout(streamLayouts[stream]) : PrimitiveFields{};
}

uint8_t* Primitives::VertexAt(uint32_t stream, uint32_t index) {
    if (stream >= streamData.size() || stream >= streamCount) {
        return nullptr;
    }
    const size_t stride = streamStrides[stream];
    std::vector<uint8_t>& data = streamData[stream];
    // The whole vertex must fit: with a stride of 24 and 96 bytes, index 3 ends at 96 and passes,
    // index 4 does not. A stride of 0 is refused apart, as its product 0 would pass for every
    // index.
    if (stride == 0 || (size_t{index} + 1) * stride > data.size()) {
        return nullptr;
    }
    // The address lasts only until this stream's vector is resized or replaced.
    return data.data() + index * stride;
}

void* Primitives::GetStreamVertex(uint32_t stream, uint32_t index) { return VertexAt(stream, index); }

void Primitives::SetStreamVertex(uint32_t stream, uint32_t index, const void* data) {
    if (uint8_t* vertex = VertexAt(stream, index); vertex != nullptr && data != nullptr) {
        // Copies one full stride, so data must hold that many bytes; colours in it are not
        // converted.
        std::memcpy(vertex, data, streamStrides[stream]);
    }
}

void Primitives::WritePosition(uint8_t* vertex, const PrimitiveFields& fields, const Vector3& position) {
    // positionT wins over position and takes a fourth float, w = 1.
    if (fields.positionT != kNoField) {
        WriteFloats(vertex + fields.positionT, {position.x, position.y, position.z, 1.0f});
    } else if (fields.position != kNoField) {
        WriteFloats(vertex + fields.position, {position.x, position.y, position.z});
    }
}

void Primitives::WriteColor(uint8_t* vertex, const PrimitiveFields& fields, uint32_t argb) {
    if (fields.diffuse != kNoField) {
        const uint32_t color = ToDeviceColor(argb);
        std::memcpy(vertex + fields.diffuse, &color, sizeof(color));
    }
}

void Primitives::WriteTexCoord(uint8_t* vertex, const PrimitiveFields& fields, float u, float v) {
    if (fields.texCoord != kNoField) {
        WriteFloats(vertex + fields.texCoord, {u, v});
    }
}

void Primitives::WriteNormal(uint8_t* vertex, const PrimitiveFields& fields, const Vector3& normal) {
    if (fields.normal != kNoField) {
        WriteFloats(vertex + fields.normal, {normal.x, normal.y, normal.z});
    }
}

void Primitives::GetColor(uint32_t* out, uint32_t index) {
    const PrimitiveFields fields = StreamFields(0);
    const uint8_t* vertex = VertexAt(0, index);
    // Stays 0 for an index out of range or a layout without diffuse; out is written in every case
    // and must not be null.
    uint32_t stored = 0;
    if (vertex != nullptr && fields.diffuse != kNoField) {
        std::memcpy(&stored, vertex + fields.diffuse, sizeof(stored));
        // The device's conversion swaps channels or does nothing, so it is its own inverse.
        stored = ToDeviceColor(stored);
    }
    *out = stored;
}

void Primitives::SetColor(uint32_t index, uint32_t color) {
    if (uint8_t* vertex = VertexAt(0, index); vertex != nullptr) {
        WriteColor(vertex, StreamFields(0), color);
    }
}

void Primitives::SetVertexFull(uint32_t index, const Vector3& position, const uint32_t* words) {
    uint8_t* vertex = VertexAt(0, index);
    if (vertex == nullptr) {
        return;
    }
    const PrimitiveFields fields = StreamFields(0);
    WritePosition(vertex, fields, position);
    // The words start right behind the position, which takes 16 bytes as positionT and 12 as
    // position; with neither they start at offset 0.
    const uint32_t after = fields.positionT != kNoField  ? fields.positionT + 16
                           : fields.position != kNoField ? fields.position + 12
                                                         : 0;
    if (words != nullptr) {
        // Whole words left in the vertex after the position, capped at five. With position at
        // offset 0 and a stride of 24, room is (24 - 12) / 4 = 3, so 3 words are copied. They go
        // in raw, so a colour among them must be in the device's order already.
        const uint32_t room = (fields.stride - after) / sizeof(uint32_t);
        std::memcpy(vertex + after, words, std::min(room, kFullWords) * sizeof(uint32_t));
    }
}

void Primitives::SetVertexPosUVColor(uint32_t index, const Vector3& position, float u, float v, const uint32_t* color) {
    if (uint8_t* vertex = VertexAt(0, index); vertex != nullptr) {
        const PrimitiveFields fields = StreamFields(0);
        WritePosition(vertex, fields, position);
        WriteTexCoord(vertex, fields, u, v);
        // A null colour leaves the stored one unchanged.
        if (color != nullptr) {
            WriteColor(vertex, fields, *color);
        }
    }
}

void Primitives::SetVertexPosUV(uint32_t index, float x, float y, float z, float u, float v, uint32_t color) {
    SetVertexPosUVColor(index, Vector3(x, y, z), u, v, &color);
}

void Primitives::SetVertexPosColor(uint32_t index, const Vector3& position, const uint32_t* color) {
    if (uint8_t* vertex = VertexAt(0, index); vertex != nullptr) {
        const PrimitiveFields fields = StreamFields(0);
        WritePosition(vertex, fields, position);
        if (color != nullptr) {
            WriteColor(vertex, fields, *color);
        }
    }
}

void Primitives::SetVertexXYZColor(uint32_t index, float x, float y, float z, uint32_t color) {
    SetVertexPosColor(index, Vector3(x, y, z), &color);
}

bool Primitives::CornerVertex(uint32_t primitive, uint32_t corner, uint32_t* vertex) const {
    if (primitive >= static_cast<uint32_t>(capacity)) {
        return false;
    }
    // The indices of all earlier primitives come first. In a triangle list corner 1 of triangle 2
    // is at 6 + 1 = 7: without indices that is the vertex itself, otherwise the place to read in
    // indexData.
    const int64_t first = IndicesForPrimitives(primitiveType, static_cast<int32_t>(primitive));
    const auto at = static_cast<size_t>(first + corner);
    if (!indexed) {
        *vertex = static_cast<uint32_t>(at);
        // Not checked against the vertex count here; VertexAt later drops a number past the end.
        return true;
    }
    if (at >= indexData.size()) {
        return false;
    }
    *vertex = indexData[at];
    return true;
}

void Primitives::SetTriangle(uint32_t primitive, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                             uint32_t color) {
    const Vector3* corners[] = {&p0, &p1, &p2};
    for (uint32_t corner = 0; corner < 3; ++corner) {
        if (uint32_t vertex = 0; CornerVertex(primitive, corner, &vertex)) {
            // Triangles that share a vertex through the indices share its position and colour too,
            // so the last write stays.
            SetVertexPosColor(vertex, *corners[corner], &color);
        }
    }
}

void Primitives::SetLine(uint32_t primitive, const Vector3& p0, const Vector3& p1, uint32_t color) {
    const Vector3* corners[] = {&p0, &p1};
    for (uint32_t corner = 0; corner < 2; ++corner) {
        if (uint32_t vertex = 0; CornerVertex(primitive, corner, &vertex)) {
            SetVertexPosColor(vertex, *corners[corner], &color);
        }
    }
}

void Primitives::SetLineXYZ(uint32_t primitive, float x0, float y0, float z0, float x1, float y1, float z1,
                            uint32_t color) {
    SetLine(primitive, Vector3(x0, y0, z0), Vector3(x1, y1, z1), color);
}

void Primitives::SetRect(uint32_t quad, const RectF& rect, uint32_t color, const RectF* texture) {
    // Pixel centres lie half a pixel in from the corners.
    const float left = rect.left - 0.5f;
    const float top = rect.top - 0.5f;
    const float right = rect.right - 0.5f;
    const float bottom = rect.bottom - 0.5f;
    const Vector3 corners[] = {{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}};
    for (uint32_t corner = 0; corner < 4; ++corner) {
        // Each quad has four vertices of its own, reached without the indices: quad 2 writes
        // vertices 8 to 11.
        const uint32_t index = 4 * quad + corner;
        SetVertexPosColor(index, corners[corner], &color);
        if (texture != nullptr) {
            const bool rightSide = corner == 1 || corner == 2;
            const bool bottomSide = corner >= 2;
            if (uint8_t* vertex = VertexAt(0, index); vertex != nullptr) {
                WriteTexCoord(vertex, StreamFields(0), rightSide ? texture->right : texture->left,
                              bottomSide ? texture->bottom : texture->top);
            }
        }
    }
}

void Primitives::SetRectLines(const RectF& rect, uint32_t color) {
    const Vector3 leftTop(rect.left, rect.top, 0);
    const Vector3 rightTop(rect.right, rect.top, 0);
    const Vector3 rightBottom(rect.right, rect.bottom, 0);
    const Vector3 leftBottom(rect.left, rect.bottom, 0);
    SetLine(0, leftTop, rightTop, color);
    SetLine(1, rightTop, rightBottom, color);
    SetLine(2, rightBottom, leftBottom, color);
    SetLine(3, leftBottom, leftTop, color);
}

void Primitives::SetPrimitiveIndices(uint32_t primitive, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    // A quad becomes the triangles (a, b, d) and (d, b, c): corners 4, 5, 6, 7 of quad 1 give 4,
    // 5, 7, 7, 5, 6 at places 6 to 11. Lines use the first two values; a type not listed below
    // writes a alone.
    std::array<uint16_t, 6> values{a, b, d, d, b, c};
    size_t count = 1;
    switch (primitiveType) {
        case kPrimitiveQuadList:
            count = 6;
            break;
        case kPrimitiveLineList:
            count = 2;
            break;
        case kPrimitiveTriangleList:
            // A triangle needs c third, where the quad order has d.
            values = {a, b, c};
            count = 3;
            break;
        default:
            break;
    }
    if (primitive >= static_cast<uint32_t>(capacity)) {
        return;
    }
    const auto first = static_cast<size_t>(IndicesForPrimitives(primitiveType, static_cast<int32_t>(primitive)));
    // A primitive's indices are written whole or not at all; an empty indexData takes none.
    if (first + count <= indexData.size()) {
        std::copy_n(values.begin(), count, indexData.begin() + static_cast<std::ptrdiff_t>(first));
    }
}

}  // namespace zubo::render
