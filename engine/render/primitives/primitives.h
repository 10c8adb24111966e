/*
 * Declares a mesh that callers size once, fill through vertex, shape or raw data calls, and draw
 * many times. Layouts and the primitive type shape the storage, the capacity bounds the stored
 * range, and the state descriptions travel with the draw. Writes change the CPU copy, so an upload
 * is needed before the device sees them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/render_state_cache.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceIndexBuffer;
class DeviceVertexBuffer;
}  // namespace zubo::device

namespace zubo::render {

class IRenderer;
class RenderOverrides;
class VertexBuffer;

// Owns its CPU arrays, context and texture overrides and holds counted references to the material
// and vertex format. Copying is disabled because two meshes would release the same pointers.
class Primitives final : public IPrimitives {
public:
    static constexpr uint32_t kSamplerCount = 16;
    // Queue ids given to the context: overlay first in precedence, then blending, then the
    // default.
    static constexpr uint8_t kOverlayQueue = 0x80;
    static constexpr uint8_t kBlendQueue = 0x60;
    static constexpr uint8_t kDefaultQueue = 0x30;

    // The state blocks a draw hands to its item: raster, depth, stencil, blend, the sampler
    // entries, and a float word that is kept for outside readers.
    struct StateSet {
        // Indexed by state slot and filled with the cache's defaults at construction. PrepareDraw
        // takes blend, stencil and depth from here but raster from rasterDesc.
        std::array<StatesPtr, 4> blocks;
        // Pairs of sampler index and block; PrepareDraw looks up samplers 0 to 2.
        std::vector<std::pair<uint32_t, StatesPtr>> samplers;
        float floatWord = 0.0f;
    };

    Primitives(IRenderer& renderer, uint32_t primitiveType, uint32_t layout, uint8_t flag);
    ~Primitives() override;
    Primitives(const Primitives&) = delete;
    Primitives& operator=(const Primitives&) = delete;

    // The third argument has no effect. On return the CPU arrays are zero-filled when the capacity
    // is at least one.
    void Create(int32_t primitiveCount, int32_t vertexCount, int32_t unused, bool indexed) override;
    bool BuildSphere(float radius, int32_t rings, int32_t segments, int32_t firstRing, bool closed, float yOffset,
                     bool fadeLastRing) override;
    bool BuildCone(int32_t segments) override;
    // Frees the CPU copies along with the device buffers, so the mesh needs Create and new
    // contents before it can draw again.
    void ReleaseBuffers() override;
    void SetWorldMatrix(const float* matrix) override;
    const float* GetWorldMatrix() override { return worldMatrix.data(); }
    void SetMaterial(IMaterial* value) override;
    IMaterial* GetMaterial() override { return material; }
    void SetRenderContextMaterial(IMaterial* value) override;
    void SetTexture(uint32_t key, ITexture* texture) override;
    IVertexBuffer* GetVertexFormat() override;
    // The same context that PrepareDraw fills; the mesh deletes it in its destructor.
    RenderContext* GetRenderContext() override { return context; }
    void SetOverlay(bool value) override;
    bool IsOverlay() override { return overlay; }
    void SetDrawRange(int32_t count, int32_t start) override;
    void Draw(int32_t first, int32_t count) override;
    // For callers that want to submit the item themselves; Draw adds it to the renderer.
    RenderContext* PrepareDraw(int32_t first, int32_t count) override;
    void SetStreamCount(uint32_t count) override;
    uint32_t GetStreamCount() override { return streamCount; }
    uint32_t GetPrimitiveType() override { return primitiveType; }
    void SetPrimitiveType(uint32_t type) override;
    uint32_t GetLayoutUnion() override { return layoutUnion; }
    void SetLayout(uint32_t flags) override { SetStreamLayout(0, flags); }
    uint32_t GetStreamLayout(uint32_t stream) override;
    void SetStreamLayout(uint32_t stream, uint32_t flags) override;
    uint32_t GetStreamStride(uint32_t stream) override;
    // In device primitives, so a quad counts as two.
    uint32_t GetDrawCount() override { return drawCount; }
    uint32_t GetDrawVertexCount() override { return drawVertexCount; }
    // Also moves the start back to the first primitive; a negative or too large count means the
    // full capacity.
    void SetPrimitiveCount(int32_t count) override { SetDrawRange(count, 0); }
    void SetVertexCount(int32_t count) override;
    void* GetVertex(uint32_t index) override { return GetStreamVertex(0, index); }
    void* GetStreamVertex(uint32_t stream, uint32_t index) override;
    void SetVertex(uint32_t index, const void* data) override { SetStreamVertex(0, index, data); }
    void SetStreamVertex(uint32_t stream, uint32_t index, const void* data) override;
    void GetColor(uint32_t* out, uint32_t index) override;
    void SetColor(uint32_t index, uint32_t color) override;
    void SetPrimitiveIndices(uint32_t primitive, uint16_t a, uint16_t b, uint16_t c, uint16_t d) override;
    void GetVertexData(void** out) override { GetStreamData(0, out); }
    void GetStreamData(uint32_t stream, void** out) override;
    void UploadStream(uint32_t stream) override;
    void GetIndexData(uint16_t** out) override;
    void UploadIndices() override;
    void SetVertexFull(uint32_t index, const Vector3& position, const uint32_t* words) override;
    void SetVertexPosUVColor(uint32_t index, const Vector3& position, float u, float v, const uint32_t* color) override;
    void SetVertexPosUV(uint32_t index, float x, float y, float z, float u, float v, uint32_t color) override;
    void SetVertexPosColor(uint32_t index, const Vector3& position, const uint32_t* color) override;
    void SetVertexXYZColor(uint32_t index, float x, float y, float z, uint32_t color) override;
    void SetTriangle(uint32_t primitive, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                     uint32_t color) override;
    void SetLine(uint32_t primitive, const Vector3& p0, const Vector3& p1, uint32_t color) override;
    void SetLineXYZ(uint32_t primitive, float x0, float y0, float z0, float x1, float y1, float z1,
                    uint32_t color) override;
    void SetRect(uint32_t quad, const RectF& rect, uint32_t color, const RectF* texture) override;
    void SetRectLines(const RectF& rect, uint32_t color) override;
    void SetBlendDesc(const uint32_t* words) override;
    void SetRasterDesc(const uint32_t* words) override;
    void SetStencilDesc(const uint32_t* words) override;
    void SetDepthDesc(const uint32_t* words) override;
    void SetSamplerDesc(uint32_t sampler, const uint32_t* words) override;
    const uint32_t* GetBlendDesc() override { return blendDesc.data(); }
    const uint32_t* GetRasterDesc() override { return rasterDesc.data(); }
    const uint32_t* GetStencilDesc() override { return stencilDesc.data(); }
    const uint32_t* GetDepthDesc() override { return depthDesc.data(); }
    const uint32_t* GetSamplerDesc(uint32_t sampler) override;
    void SetContextWord(uint32_t word) override { contextWord = word; }
    void SetFloat(float value) override { states.floatWord = value; }
    size_t GetMemorySize() override;

    // Profile heights and radii of count points turned about the y axis in segments steps: writes
    // the indices and appends the vertices' values to the lathe values (position, the normalised
    // position with a normal, 0.0 with a colour), for the caller to place.
    bool BuildLathe(const float* heights, const float* radii, int32_t count, int32_t segments);
    const std::vector<float>& GetLatheValues() const { return latheValues; }
    // Re-makes missing device buffers from the CPU copies and binds them; false at the first failure.
    bool RestoreBuffers();

    const StateSet& GetStateSet() const { return states; }
    uint8_t GetConstructionFlag() const { return constructionFlag; }
    // Create raises a negative capacity to zero before storing it, so the cast keeps the value.
    uint32_t GetCapacity() const { return static_cast<uint32_t>(capacity); }
    uint32_t GetVertexCount() const { return static_cast<uint32_t>(vertexCount); }
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(indexCount); }
    uint32_t GetDrawFirst() const { return drawFirst; }
    // In the caller's primitives, so a quad counts as one here, unlike in GetDrawCount.
    uint32_t GetDrawPrimitiveCount() const { return drawPrimitiveCount; }
    bool IsIndexed() const { return indexed; }

private:
    bool IsQuadList() const;
    void UpdateLayoutUnion();
    void UpdateQueue();
    // Device buffers for every stream and the indices, made where missing from the CPU copies.
    bool MakeDeviceBuffers();
    void BindBuffers();
    bool HasEveryBuffer() const;
    // The vertices the stored draw reaches: all of them when indexed.
    uint32_t UploadVertexCount() const;
    void DropBuffers();
    PrimitiveFields StreamFields(uint32_t stream) const;
    uint8_t* VertexAt(uint32_t stream, uint32_t index);
    // The vertex a corner of a primitive uses; false outside the arrays.
    bool CornerVertex(uint32_t primitive, uint32_t corner, uint32_t* vertex) const;
    // (x, y, z), or (x, y, z, 1) for transformed positions.
    void WritePosition(uint8_t* vertex, const PrimitiveFields& fields, const Vector3& position);
    void WriteColor(uint8_t* vertex, const PrimitiveFields& fields, uint32_t argb);
    void WriteTexCoord(uint8_t* vertex, const PrimitiveFields& fields, float u, float v);
    void WriteNormal(uint8_t* vertex, const PrimitiveFields& fields, const Vector3& normal);

    // Held by reference, so the renderer must outlive the mesh.
    IRenderer& renderer;
    std::vector<float> latheValues;
    std::array<float, 16> worldMatrix;
    uint32_t primitiveType = 0;
    // What the vertex format is told; it differs from primitiveType for quads, which become a
    // triangle list.
    uint32_t devicePrimitiveType = 0;
    // Must equal the size of streamLayouts and streamStrides, since the getters check against it
    // before indexing them.
    uint32_t streamCount = 1;
    std::vector<uint32_t> streamLayouts;
    // The flags of every stream combined; Create builds the declaration from it, and PrepareDraw
    // tests it for transformed positions.
    uint32_t layoutUnion = 0;
    uint32_t contextWord = 0;
    // Where the stored draw begins, as an index position if indexed and a vertex position if not.
    uint32_t drawFirst = 0;
    uint32_t drawPrimitiveCount = 0;
    bool buffersReady = false;
    // Decides whether index data and an index buffer are made, how PrepareDraw fills the range,
    // and whether the index buffer is required for drawing.
    bool indexed = false;
    // Runs parallel to streamData; an empty entry marks a buffer that MakeDeviceBuffers still has
    // to make.
    std::vector<RefPtr<device::DeviceVertexBuffer>> deviceBuffers;
    RefPtr<device::DeviceIndexBuffer> deviceIndices;
    // One byte array per stream, stride times vertex count long when Create allocates it, and the
    // source for each upload.
    std::vector<std::vector<uint8_t>> streamData;
    std::vector<uint16_t> indexData;
    bool overlay = false;
    uint8_t constructionFlag = 0;
    // Counted reference: taken in SetMaterial, given back there or in the destructor.
    IMaterial* material = nullptr;
    RenderContext* context = nullptr;
    // Null until the first texture is set; the context gets the same pointer.
    RenderOverrides* textures = nullptr;
    // Null until a Create with a capacity of at least one, which is how RestoreBuffers knows that
    // there is nothing to restore.
    VertexBuffer* vertexFormat = nullptr;
    // Upper limit of the stored draw range, in the caller's primitives: quads, not triangles.
    int32_t capacity = 0;
    uint32_t drawCount = 0;
    // Vertices counted as filled. SetVertexCount can change it without resizing the arrays, so it
    // is no bound for array access.
    int32_t vertexCount = 0;
    // The number of vertices from vertex 0 that an indexed draw is declared to reach.
    uint32_t drawVertexCount = 0;
    int32_t indexCount = 0;
    // Bytes per vertex of each stream, derived from its layout in SetStreamLayout.
    std::vector<uint32_t> streamStrides;
    StateSet states;
    // PrepareDraw reads words 1 and 2 from here at each draw, the latter as a test for zero.
    RasterDesc rasterDesc{0, 2, 0, 0};
    BlendDesc blendDesc{0, 0, 6, 7, 0, 0, 6, 7, 0, 15};
    DepthDesc depthDesc{1, 0, 1};
    StencilDesc stencilDesc{255, 255, 0, 0, 0, 0, 6, 255, 255, 0, 0, 0, 0, 6};
    // One description for each of the 16 samplers, all given the same starting values by the
    // constructor.
    std::array<PrimitiveSamplerDesc, kSamplerCount> samplerDescs;
};

}  // namespace zubo::render
