#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/utils/ref_ptr.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/space/i_space_lines.h"
#include "engine/world/space/space_object.h"

namespace zubo::device {
class DeviceIndexBuffer;
class DeviceVertexBuffer;
}  // namespace zubo::device

namespace zubo::render {
class VertexBuffer;
class RenderContext;
}  // namespace zubo::render

namespace zubo::world {

// A line set ("Line", kind 0x10): processor copies of its vertices (and 16-bit indices) that go whole to
// its device buffers on every draw, so owners may change them at any time. Ordinary lines draw with the
// scene's objects; lines always on top are left to the line manager. Main thread.
class SpaceLines final : public VisibleObject<ISpaceLines>, public ISceneDrawable {
public:
    static constexpr uint32_t kWhite = 0xFFFFFFFF;
    static constexpr uint8_t kQueue = 0x30;
    static constexpr uint8_t kOnTopQueue = 0x80;
    static constexpr int64_t kMaxVertices = 1000000;
    // Every vertex of an indexed object must be nameable by a 16-bit index.
    static constexpr int64_t kMaxIndexedVertices = 65536;

    SpaceLines(uint8_t kind, bool perVertexColor, const uint32_t* color);

    const char* GetTypeName() const override { return "Line"; }
    int32_t GetType() const override { return kLineObject; }
    // The node keeps its default bounds: lines are never culled by a box.
    void SetSpaceNode(ISpaceNode* node) override;

    void Create(int32_t segments, int32_t vertices) override;
    void InitRect(float width, float height) override;
    void InitCircle(float radius, int32_t segments) override;
    void InitSphere() override;
    void InitArc(float radius, float degrees, int32_t segments) override;
    void InitBox(const Vector3& halfExtents, const Vector3* centre) override;
    void InitBoxCorners(const Vector3& halfExtents, const Vector3* centre) override;
    void InitCross(float size) override;
    void InitArrow(float length) override;
    void InitAxes(float size, bool simple) override;
    void InitGridXY(float cellWidth, float cellHeight, int32_t columns, int32_t rows) override;
    void InitGridXZ(float cellWidth, float cellDepth, int32_t columns, int32_t rows) override;
    void InitAxisArrows(float size) override;
    void SetVertex(uint32_t index, float x, float y, float z, const uint32_t* color) override;
    void SetVertex(uint32_t index, const Vector3& position, const uint32_t* color) override;
    void GetVertex(uint32_t index, Vector3* position, uint32_t* color) const override;
    void SetVertexColor(uint32_t index, uint32_t color) override;
    uint32_t* GetVertexColor(uint32_t* color, uint32_t index) const override;
    void SetIndex(uint32_t position, uint32_t vertex) override;
    void Transform(const Matrix& matrix, int32_t firstSegment, int32_t segmentCount) override;
    void SetColor(uint32_t color) override;
    void GetColor(uint32_t* out) const override { *out = color; }
    void SetAlwaysOnTop(bool on) override;
    bool IsAlwaysOnTop() const override { return alwaysOnTop; }
    void SetSegmentCount(uint32_t count) override;
    uint32_t GetSegmentCount() const override { return segmentCount; }
    void GetSegment(uint32_t segment, Vector3* first, Vector3* second) const override;
    const void* GetVertexData() const override { return vertices.empty() ? nullptr : vertices.data(); }
    uint32_t GetVertexCount() const override { return vertexCount; }
    const uint16_t* GetIndexData() const override { return indices.empty() ? nullptr : indices.data(); }
    uint32_t GetIndexCount() const override { return indexCount; }
    void Clear() override;

    // ISceneDrawable: lines that are not on top.
    void Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>& lights) override;
    // Uploads the arrays and hands the draw item to the context; nothing without segments or buffers.
    void Draw(render::ISceneContext& context);
    bool HasVertices() const { return vertexCount != 0; }
    uint8_t GetKind() const { return kind; }
    bool HasPerVertexColor() const { return perVertexColor; }
    render::RenderContext* GetRenderContext() const { return context; }

protected:
    ~SpaceLines() override;

private:
    uint32_t MaxSegments() const;
    uint32_t Stride() const { return perVertexColor ? 16 : 12; }
    void MakeBuffers();
    void DropBuffers();
    // Creates the buffers of the shape's counts when the object has none yet.
    void Prepare(uint8_t shapeKind, int32_t segments, int32_t vertices);
    void WriteGrid(float cellA, float cellB, int32_t columns, int32_t rows, bool alongZ);
    // Seven vertices per axis in their axis colours, then the axes' index pairs, Z first, X, then Y.
    void WriteAxes(const std::array<Vector3, 7> (&axes)[3], const uint32_t (&colors)[3], const uint32_t (*pairs)[2],
                   uint32_t pairCount);

    render::RenderContext* context = nullptr;
    render::VertexBuffer* binding = nullptr;
    RefPtr<device::DeviceVertexBuffer> deviceVertices;
    RefPtr<device::DeviceIndexBuffer> deviceIndices;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    uint32_t activeVertexCount = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t segmentCount = 0;
    uint32_t color = kWhite;
    bool perVertexColor = false;
    uint8_t kind = kNone;
    bool alwaysOnTop = false;
};

}  // namespace zubo::world
