#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/math3d/rect.h"
#include "engine/math3d/vector3.h"

namespace zubo::render {

class IMaterial;
class ITexture;
class IVertexBuffer;
class RenderContext;

using Vector3 = math3d::_Vector3<float>;
using RectF = math3d::_Rect<float>;
// The nine words of a sampler description: the sampler family's eight values and a ninth that is
// kept and returned but never given to the state cache.
using PrimitiveSamplerDesc = std::array<uint32_t, 9>;

// A small retained mesh built vertex by vertex: CPU copies of its vertex streams and 16-bit indices,
// device buffers uploaded on request, a world matrix, a material, textures and render-state
// descriptions of its own, drawn through its own draw item into the renderer's current step.
// Primitive types: 0 points, 1 lines, 2 line strip, 3 triangles, 4 strip, 5 fan, 7 quads (always
// indexed, drawn as two triangles each). Counts of -1 mean "not given".
class IPrimitives {
public:
    // Releases buffers and arrays, the draw item, its texture set and the material.
    virtual ~IPrimitives() = default;
    // Sizes the mesh and makes its arrays and device buffers; the third argument is not read.
    virtual void Create(int32_t primitiveCount, int32_t vertexCount, int32_t unused, bool indexed) = 0;
    // Shape builders: false, changing nothing, for unsuitable types or layouts.
    virtual bool BuildSphere(float radius, int32_t rings, int32_t segments, int32_t firstRing, bool closed,
                             float yOffset, bool fadeLastRing) = 0;
    virtual bool BuildCone(int32_t segments) = 0;
    virtual void ReleaseBuffers() = 0;
    virtual void SetWorldMatrix(const float* matrix) = 0;
    virtual const float* GetWorldMatrix() = 0;
    // Takes a reference, hands the material to the draw item and chooses the queue.
    virtual void SetMaterial(IMaterial* material) = 0;
    virtual IMaterial* GetMaterial() = 0;
    virtual void SetRenderContextMaterial(IMaterial* material) = 0;
    // One texture per key; null removes the key.
    virtual void SetTexture(uint32_t key, ITexture* texture) = 0;
    virtual IVertexBuffer* GetVertexFormat() = 0;
    virtual RenderContext* GetRenderContext() = 0;
    virtual void SetOverlay(bool overlay) = 0;
    virtual bool IsOverlay() = 0;
    virtual void SetDrawRange(int32_t count, int32_t start) = 0;
    // Negative first or count take the stored draw range.
    virtual void Draw(int32_t first, int32_t count) = 0;
    // What Draw hands the renderer's step, left for the caller to hand to a context of its own: the item
    // with its draw range and states; null when nothing would be drawn.
    virtual RenderContext* PrepareDraw(int32_t first, int32_t count) = 0;
    virtual void SetStreamCount(uint32_t count) = 0;
    virtual uint32_t GetStreamCount() = 0;
    virtual uint32_t GetPrimitiveType() = 0;
    virtual void SetPrimitiveType(uint32_t type) = 0;
    virtual uint32_t GetLayoutUnion() = 0;
    virtual void SetLayout(uint32_t flags) = 0;
    virtual uint32_t GetStreamLayout(uint32_t stream) = 0;
    virtual void SetStreamLayout(uint32_t stream, uint32_t flags) = 0;
    virtual uint32_t GetStreamStride(uint32_t stream) = 0;
    virtual uint32_t GetDrawCount() = 0;
    virtual uint32_t GetDrawVertexCount() = 0;
    virtual void SetPrimitiveCount(int32_t count) = 0;
    virtual void SetVertexCount(int32_t count) = 0;
    // Addresses in the CPU arrays; null outside them.
    virtual void* GetVertex(uint32_t index) = 0;
    virtual void* GetStreamVertex(uint32_t stream, uint32_t index) = 0;
    // Copies one stride of bytes.
    virtual void SetVertex(uint32_t index, const void* data) = 0;
    virtual void SetStreamVertex(uint32_t stream, uint32_t index, const void* data) = 0;
    // Colours are 0xAARRGGBB here and in the device's order in the arrays; 0 without a colour.
    virtual void GetColor(uint32_t* out, uint32_t index) = 0;
    virtual void SetColor(uint32_t index, uint32_t color) = 0;
    virtual void SetPrimitiveIndices(uint32_t primitive, uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
    virtual void GetVertexData(void** out) = 0;
    virtual void GetStreamData(uint32_t stream, void** out) = 0;
    // Sends the vertices the stored draw reaches (all of them when indexed): a wider draw range needs
    // another upload.
    virtual void UploadStream(uint32_t stream) = 0;
    virtual void GetIndexData(uint16_t** out) = 0;
    virtual void UploadIndices() = 0;
    // The position, then up to five words copied as they are.
    virtual void SetVertexFull(uint32_t index, const Vector3& position, const uint32_t* words) = 0;
    // A null colour keeps the vertex's colour.
    virtual void SetVertexPosUVColor(uint32_t index, const Vector3& position, float u, float v,
                                     const uint32_t* color) = 0;
    virtual void SetVertexPosUV(uint32_t index, float x, float y, float z, float u, float v, uint32_t color) = 0;
    virtual void SetVertexPosColor(uint32_t index, const Vector3& position, const uint32_t* color) = 0;
    virtual void SetVertexXYZColor(uint32_t index, float x, float y, float z, uint32_t color) = 0;
    virtual void SetTriangle(uint32_t primitive, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                             uint32_t color) = 0;
    virtual void SetLine(uint32_t primitive, const Vector3& p0, const Vector3& p1, uint32_t color) = 0;
    virtual void SetLineXYZ(uint32_t primitive, float x0, float y0, float z0, float x1, float y1, float z1,
                            uint32_t color) = 0;
    // Corners at the rectangle's coordinates minus half a pixel; texture rectangle (s0, t0, s1, t1).
    virtual void SetRect(uint32_t quad, const RectF& rect, uint32_t color, const RectF* texture) = 0;
    // Lines 0 to 3: the top, right, bottom and left edges.
    virtual void SetRectLines(const RectF& rect, uint32_t color) = 0;
    virtual void SetBlendDesc(const uint32_t* words) = 0;
    virtual void SetRasterDesc(const uint32_t* words) = 0;
    virtual void SetStencilDesc(const uint32_t* words) = 0;
    virtual void SetDepthDesc(const uint32_t* words) = 0;
    virtual void SetSamplerDesc(uint32_t sampler, const uint32_t* words) = 0;
    virtual const uint32_t* GetBlendDesc() = 0;
    virtual const uint32_t* GetRasterDesc() = 0;
    virtual const uint32_t* GetStencilDesc() = 0;
    virtual const uint32_t* GetDepthDesc() = 0;
    // Null for a sampler past the sixteenth.
    virtual const uint32_t* GetSamplerDesc(uint32_t sampler) = 0;
    virtual void SetContextWord(uint32_t word) = 0;
    virtual void SetFloat(float value) = 0;
    virtual size_t GetMemorySize() = 0;
};

}  // namespace zubo::render
