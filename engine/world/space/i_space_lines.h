#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::world {

// A set of straight segments in 3D: guide shapes, or segments its owner writes vertex by vertex.
// Colours are 0xAARRGGBB by pointer; a null colour leaves the colour alone. Accesses past a count are
// ignored and leave their outputs unchanged. Main thread.
class ISpaceLines : public IVisibleObject {
public:
    enum Kind : uint8_t { kNone = 0, kList = 1, kStrip = 2, kIndexed = 3 };

    // The counts by kind; nothing is made for counts that give no vertices, for more than a million
    // vertices, or for an indexed object whose vertices its 16-bit indices cannot all name.
    virtual void Create(int32_t segments, int32_t vertices) = 0;
    virtual void InitRect(float width, float height) = 0;
    virtual void InitCircle(float radius, int32_t segments) = 0;
    // Once only: a second call logs and keeps the first sphere.
    virtual void InitSphere() = 0;
    virtual void InitArc(float radius, float degrees, int32_t segments) = 0;
    virtual void InitBox(const Vector3& halfExtents, const Vector3* centre) = 0;
    virtual void InitBoxCorners(const Vector3& halfExtents, const Vector3* centre) = 0;
    virtual void InitCross(float size) = 0;
    virtual void InitArrow(float length) = 0;
    virtual void InitAxes(float size, bool simple) = 0;
    virtual void InitGridXY(float cellWidth, float cellHeight, int32_t columns, int32_t rows) = 0;
    virtual void InitGridXZ(float cellWidth, float cellDepth, int32_t columns, int32_t rows) = 0;
    virtual void InitAxisArrows(float size) = 0;
    virtual void SetVertex(uint32_t index, float x, float y, float z, const uint32_t* color) = 0;
    virtual void SetVertex(uint32_t index, const Vector3& position, const uint32_t* color) = 0;
    virtual void GetVertex(uint32_t index, Vector3* position, uint32_t* color) const = 0;
    virtual void SetVertexColor(uint32_t index, uint32_t color) = 0;
    // Without per-vertex colour the object's colour.
    virtual uint32_t* GetVertexColor(uint32_t* color, uint32_t index) const = 0;
    virtual void SetIndex(uint32_t position, uint32_t vertex) = 0;
    // Each vertex of the segments once, as a point (row vectors); the range is clamped to the data.
    virtual void Transform(const Matrix& matrix, int32_t firstSegment, int32_t segmentCount) = 0;
    virtual void SetColor(uint32_t color) = 0;
    virtual void GetColor(uint32_t* color) const = 0;
    // Drawn after the depth buffer is cleared, without depth testing.
    virtual void SetAlwaysOnTop(bool on) = 0;
    virtual bool IsAlwaysOnTop() const = 0;
    // Clamped to what the data holds; 0 draws nothing.
    virtual void SetSegmentCount(uint32_t count) = 0;
    virtual uint32_t GetSegmentCount() const = 0;
    virtual void GetSegment(uint32_t segment, Vector3* first, Vector3* second) const = 0;
    virtual const void* GetVertexData() const = 0;
    virtual uint32_t GetVertexCount() const = 0;
    virtual const uint16_t* GetIndexData() const = 0;
    virtual uint32_t GetIndexCount() const = 0;
    // Zeroes the vertices and indices; the counts stay.
    virtual void Clear() = 0;

protected:
    ~ISpaceLines() override = default;
};

}  // namespace zubo::world
