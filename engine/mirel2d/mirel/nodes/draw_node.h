#pragma once

#include <cstdint>
#include <memory>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d::hal {
class BufferSlots;
class VertexBuffer;
}  // namespace mirel2d::hal

namespace mirel2d {

// Vector shapes kept as vertex records until clear: triangles, lines and points, each drawn by one
// custom command a frame through the device layer. Degenerate calls (too few points, no
// segments) and growth that cannot be had append nothing.
class DrawNode : public Node {
public:
    // Vertex records one kind of primitive may hold (20 bytes each); a draw past it adds nothing.
    static constexpr int64_t kMaxRecords = int64_t{1} << 21;

    static DrawNode* create();
    ~DrawNode() override;
    DrawNode(const DrawNode&) = delete;
    DrawNode& operator=(const DrawNode&) = delete;

    bool init() override;
    size_t GetMemSize() const override { return sizeof(DrawNode); }
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;

    void drawPoint(const Vec2& position, float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawPoly(const Vec2* verts, uint32_t count, bool closed, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, uint32_t segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, uint32_t segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, uint32_t segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         uint32_t segments, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawPolygon(const Vec2* verts, int32_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* verts, uint32_t count, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, uint32_t segments, float scaleX, float scaleY,
                         const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, uint32_t segments, const Color4F& color);

    // Empties the three buffers; their room stays.
    void clear();
    const BlendFunc& getBlendFunc() const { return blendFunc; }
    void setBlendFunc(const BlendFunc& value) { blendFunc = value; }

    void onDraw(const Mat4& transform, uint32_t flags);
    void onDrawGLLine(const Mat4& transform, uint32_t flags);
    void onDrawGLPoint(const Mat4& transform, uint32_t flags);

protected:
    DrawNode() = default;

private:
    // One kind of primitive: its records, their device copy and its command.
    struct Stream {
        std::shared_ptr<hal::VertexBuffer> vertexBuffer;
        std::shared_ptr<hal::BufferSlots> slots;
        int32_t capacity = 0;
        int32_t count = 0;
        V2F_C4B_T2F* buffer = nullptr;
        bool dirty = false;
        CustomCommand command;
    };

    // Room for needed more records; false (the buffer as it was) when it cannot be had.
    static bool reserve(Stream& stream, int64_t needed);
    static void append(Stream& stream, const Vec2& position, const Color4B& color, const Tex2F& texture);
    // A polyline through count points, each asked of next in order.
    template <class Next>
    void appendPolyline(uint32_t count, bool closed, const Color4F& color, Next next);
    // A Bezier curve of segments steps ending at destination; curveAt gives its point at t.
    template <class Curve>
    void appendBezier(uint32_t segments, const Vec2& destination, const Color4F& color, Curve curveAt);
    void drawStream(Stream& stream, const char* programName, hal::PrimitiveType primitive, int32_t perPrimitive,
                    bool uploadAll, const Mat4& transform);

    Stream triangles;
    Stream points;
    Stream lines;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace mirel2d
