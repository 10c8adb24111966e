/*
 * Collects coloured shapes as vertex records in three growing streams, for triangles, points and
 * lines, and draws each non-empty stream with one command. The shape methods first ask reserve for
 * room and then call append, which does not check for space itself. Outlines, circles and curves
 * all pass through appendPolyline, and plain filled shapes through drawPolygon. Shapes accumulate
 * until clear, and draw queues callbacks that lead to drawStream, where the records are uploaded
 * and drawn.
 */
#include "engine/mirel2d/mirel/nodes/draw_node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"

namespace mirel2d {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Held as a signed 32-bit value so that it can be used directly in the size limit in reserve and
// the byte count in drawStream.
constexpr int32_t kRecordBytes = static_cast<int32_t>(sizeof(V2F_C4B_T2F));

// Turns a vector a quarter turn counter-clockwise with y up: (1, 0) becomes (0, 1). Applied twice
// it reverses the vector, which drawSegment relies on.
Vec2 perp(const Vec2& v) { return Vec2(-v.y, v.x); }

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    // A failed init may already have allocated stream buffers; deleting the node frees them in the
    // destructor.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

DrawNode::~DrawNode() {
    for (Stream* stream : {&triangles, &points, &lines}) {
        // Pairs with the realloc in reserve; free accepts null, so a stream that never got memory
        // needs no test.
        std::free(stream->buffer);
    }
}

bool DrawNode::init() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return false;
    }
    blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionLengthTextureColor"));
    // The slots have to exist before reserve runs, because reserve attaches each new vertex buffer
    // to them.
    for (Stream* stream : {&triangles, &points, &lines}) {
        stream->slots = device->createBufferSlots(hal::kVertexLayoutPosition2ColorTexture);
    }
    if (!reserve(triangles, 512) || !reserve(points, 64) || !reserve(lines, 256)) {
        return false;
    }
    triangles.dirty = points.dirty = lines.dirty = true;
    return true;
}

// Makes room for the given number of further records, or returns false and leaves the stream as it
// was. Sums are made in 64 bits, so large requests are compared before anything is narrowed to 32
// bits.
bool DrawNode::reserve(Stream& stream, int64_t needed) {
    // Empty requests are refused too, which is how an open polyline of a single point, with no
    // segments, ends without drawing.
    if (needed <= 0) {
        return false;
    }
    if (stream.count + needed <= stream.capacity) {
        return true;
    }
    if (stream.count + needed > kMaxRecords) {
        logWithLevel(40, "DrawNode: %lld vertices pass the ceiling of %lld",
                     static_cast<long long>(stream.count + needed), static_cast<long long>(kMaxRecords));
        return false;
    }
    // At least doubles, so repeated small shapes seldom reallocate: a full stream of 512 that
    // needs 6 more grows to 1024, and one that needs 2000 grows to 2512.
    const int64_t capacity = stream.capacity + std::max<int64_t>(stream.capacity, needed);
    // Keeps the byte size of the whole buffer within a signed 32-bit integer, which the
    // multiplication in drawStream depends on.
    if (capacity > std::numeric_limits<int32_t>::max() / kRecordBytes) {
        return false;
    }
    const auto bytes = static_cast<uint32_t>(capacity * kRecordBytes);
    // realloc keeps the records written so far. If it fails, the old block is still valid and
    // still owned by the stream, so the pointer is replaced only after the check.
    auto* grown = static_cast<V2F_C4B_T2F*>(std::realloc(stream.buffer, bytes));
    hal::Renderer* device = hal::getRenderer();
    if (grown == nullptr) {
        return false;
    }
    stream.buffer = grown;
    stream.capacity = static_cast<int32_t>(capacity);
    if (device != nullptr) {
        // The new vertex buffer matches the grown capacity, and each slot is pointed at it so that
        // draws no longer use the smaller one.
        stream.vertexBuffer = device->createVertexBuffer(stream.buffer, bytes);
        for (int32_t slot = 0; slot < stream.slots->getSlotCount(); ++slot) {
            stream.slots->setBuffer(slot, stream.vertexBuffer);
        }
    }
    return true;
}

// Writes without a bounds check, so the caller must have reserved room for the record.
void DrawNode::append(Stream& stream, const Vec2& position, const Color4B& color, const Tex2F& texture) {
    stream.buffer[stream.count++] = {position, color, texture};
    stream.dirty = true;
}

void DrawNode::clear() {
    for (Stream* stream : {&triangles, &points, &lines}) {
        // Memory and capacity are kept, so shapes drawn after a clear reuse them.
        stream->count = 0;
        stream->dirty = true;
    }
}

void DrawNode::drawPoint(const Vec2& position, float pointSize, const Color4F& color) {
    if (reserve(points, 1)) {
        // The point size travels in the first texture coordinate, since the record has no field of
        // its own for it.
        append(points, position, Color4B(color), {pointSize, 0.0f});
    }
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    if (reserve(lines, 2)) {
        append(lines, origin, Color4B(color), {});
        append(lines, destination, Color4B(color), {});
    }
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

// The corners must be given in order around the shape; each is joined to the next and the last to
// the first.
void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    drawLine(p1, p2, color);
    drawLine(p2, p3, color);
    drawLine(p3, p4, color);
    drawLine(p4, p1, color);
}

// Turns a run of points into separate line segments, two records each. next is called exactly
// count times and in order, so it may carry state from one point to the next. Five points give 4
// segments and 8 records when open, or 5 segments and 10 records when closed.
template <class Next>
void DrawNode::appendPolyline(uint32_t count, bool closed, const Color4F& color, Next next) {
    const int64_t segments = closed ? int64_t{count} : int64_t{count} - 1;
    if (count == 0 || !reserve(lines, segments * 2)) {
        return;
    }
    const Color4B bytes(color);
    // Kept because the closing segment needs the first point again and next cannot be rewound.
    const Vec2 first = next();
    Vec2 previous = first;
    for (uint32_t i = 1; i < count; ++i) {
        const Vec2 point = next();
        append(lines, previous, bytes, {});
        append(lines, point, bytes, {});
        previous = point;
    }
    if (closed) {
        append(lines, previous, bytes, {});
        append(lines, first, bytes, {});
    }
}

void DrawNode::drawPoly(const Vec2* verts, uint32_t count, bool closed, const Color4F& color) {
    if (verts == nullptr) {
        return;
    }
    uint32_t i = 0;
    appendPolyline(count, closed, color, [&] { return verts[i++]; });
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, uint32_t segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    if (segments == 0) {
        return;
    }
    const float step = kTwoPi / static_cast<float>(segments);
    // The rim takes segments + 1 points, the last one a full turn on from the first. The optional
    // extra point is the centre, so the closing line then runs from the centre to the start of the
    // rim.
    const uint32_t count = drawLineToCenter ? segments + 2 : segments + 1;
    // True when the addition wrapped around, for segment counts close to the 32-bit limit.
    if (count < segments) {
        return;
    }
    uint32_t i = 0;
    appendPolyline(count, true, color, [&] {
        const uint32_t index = i++;
        if (index > segments) {
            return center;
        }
        const float rads = static_cast<float>(index) * step + angle;
        return Vec2(radius * std::cos(rads) * scaleX + center.x, radius * std::sin(rads) * scaleY + center.y);
    });
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, uint32_t segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

template <class Curve>
void DrawNode::appendBezier(uint32_t segments, const Vec2& destination, const Color4F& color, Curve curveAt) {
    // Zero would divide by zero in the step, and the largest value would make segments + 1 wrap to
    // 0.
    if (segments == 0 || segments == std::numeric_limits<uint32_t>::max()) {
        return;
    }
    // t is accumulated step by step, and the last point is the destination itself.
    const float step = 1.0f / static_cast<float>(segments);
    float t = 0.0f;
    uint32_t i = 0;
    appendPolyline(segments + 1, false, color, [&] {
        if (i++ == segments) {
            return destination;
        }
        const Vec2 point = curveAt(t);
        t += step;
        return point;
    });
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, uint32_t segments,
                              const Color4F& color) {
    appendBezier(segments, destination, color, [&](float t) {
        const float u = 1.0f - t;
        // The weights add up to 1 for each t; at t = 0 only the origin remains, so the curve
        // starts exactly there.
        return origin * (u * u) + control * (2.0f * u * t) + destination * (t * t);
    });
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                               uint32_t segments, const Color4F& color) {
    appendBezier(segments, destination, color, [&](float t) {
        const float u = 1.0f - t;
        return origin * (u * u * u) + control1 * (3.0f * u * u * t) + control2 * (3.0f * u * t * t) +
               destination * (t * t * t);
    });
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    if (reserve(triangles, 3)) {
        const Color4B bytes(color);
        for (const Vec2* point : {&p1, &p2, &p3}) {
            append(triangles, *point, bytes, {});
        }
    }
}

// A square of side 2 * radius made of two triangles. Its texture coordinates run from -1 to 1, so
// their length at a pixel is its distance from the centre in radii.
void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (!reserve(triangles, 6)) {
        return;
    }
    const Color4B bytes(color);
    const float x = position.x;
    const float y = position.y;
    const float r = radius;
    const V2F_C4B_T2F a{{x - r, y - r}, bytes, {-1.0f, -1.0f}};
    const V2F_C4B_T2F b{{x - r, y + r}, bytes, {-1.0f, 1.0f}};
    const V2F_C4B_T2F c{{x + r, y + r}, bytes, {1.0f, 1.0f}};
    const V2F_C4B_T2F d{{x + r, y - r}, bytes, {1.0f, -1.0f}};
    for (const V2F_C4B_T2F* corner : {&a, &b, &c, &a, &c, &d}) {
        append(triangles, corner->vertices, bytes, corner->texCoords);
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!reserve(triangles, 18)) {
        return;
    }
    const Color4B bytes(color);
    const Vec2 a = from;
    const Vec2 b = to;
    // n is the unit normal of the segment, and t, being n turned again, points from b back towards
    // a.
    const Vec2 n = perp(b - a).getNormalized();
    const Vec2 t = perp(n);
    const Vec2 nw = n * radius;
    const Vec2 tw = t * radius;
    // The ends reach one radius past the end points. From (0, 0) to (10, 0) with radius 1, n is
    // (0, 1) and t is (-1, 0), so v0 is (11, -1), v1 is (11, 1), v6 is (-1, -1) and v7 is (-1, 1).
    const Vec2 v0 = b - (nw + tw);
    const Vec2 v1 = b + (nw - tw);
    const Vec2 v2 = b - nw;
    const Vec2 v3 = b + nw;
    const Vec2 v4 = a - nw;
    const Vec2 v5 = a + nw;
    const Vec2 v6 = a - (nw - tw);
    const Vec2 v7 = a + (nw + tw);
    auto tex = [](const Vec2& v) { return Tex2F{v.x, v.y}; };
    // Six triangles: two for the end at b, two for the body and two for the end at a. The texture
    // coordinate has length 1 along the sides of the body and about 1.41 at the outermost corners,
    // so it measures the distance from the segment in radii.
    const struct {
        Vec2 point;
        Tex2F texture;
    } corners[18] = {
        {v0, tex(-(n + t))}, {v1, tex(n - t)}, {v2, tex(-n)}, {v3, tex(n)},     {v1, tex(n - t)}, {v2, tex(-n)},
        {v3, tex(n)},        {v4, tex(-n)},    {v2, tex(-n)}, {v3, tex(n)},     {v4, tex(-n)},    {v5, tex(n)},
        {v6, tex(t - n)},    {v4, tex(-n)},    {v5, tex(n)},  {v6, tex(t - n)}, {v7, tex(n + t)}, {v5, tex(n)},
    };
    for (const auto& corner : corners) {
        append(triangles, corner.point, bytes, corner.texture);
    }
}

// Fills the shape as a fan from the first vertex, which suits convex outlines, and then lays a
// border over the edges. The border reaches borderWidth to each side of an edge, so it is twice
// that wide in total.
void DrawNode::drawPolygon(const Vec2* verts, int32_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // With a border two points are enough, giving no fill and two border quads; without one a
    // triangle is the least that fills anything.
    if (verts == nullptr || count < (outline ? 2 : 3)) {
        return;
    }
    const int64_t fills = std::max<int64_t>(int64_t{count} - 2, 0);
    // Each edge's border is a quad of two triangles. Four vertices with a border need 2 + 8 = 10
    // triangles, or 30 records, reserved at once so that the shape is added whole or not at all.
    const int64_t triangleCount = outline ? fills + int64_t{count} * 2 : fills;
    if (!reserve(triangles, triangleCount * 3)) {
        return;
    }
    const Color4B fill(fillColor);
    for (int64_t i = 0; i < fills; ++i) {
        append(triangles, verts[0], fill, {});
        append(triangles, verts[i + 1], fill, {});
        append(triangles, verts[i + 2], fill, {});
    }
    if (!outline) {
        return;
    }
    // What the border needs at each vertex: the mitre offset shared by the two edges that meet
    // there, and the unit normal of the edge that leaves it.
    struct Extrude {
        Vec2 offset;
        Vec2 normal;
    };
    const auto size = static_cast<size_t>(count);
    std::vector<Extrude> extrude(size);
    for (size_t i = 0; i < size; ++i) {
        // Adding size before subtracting 1 keeps the unsigned index from going below zero at the
        // first vertex.
        const Vec2 previous = verts[(i + size - 1) % size];
        const Vec2 point = verts[i];
        const Vec2 following = verts[(i + 1) % size];
        const Vec2 n1 = perp(point - previous).getNormalized();
        const Vec2 n2 = perp(following - point).getNormalized();
        // Scales the summed normals so that both edges keep their width. At a right angle with
        // normals (1, 0) and (0, 1) the dot product is 0 and the offset is (1, 1); on a straight
        // run it is the normal itself.
        const float denominator = n1.dot(n2) + 1.0f;
        // A reversal has no mitre: the next edge's normal keeps the border its width there.
        const Vec2 offset = denominator > 1e-6f ? (n1 + n2) * (1.0f / denominator) : n2;
        extrude[i] = {offset, n2};
    }
    const Color4B border(borderColor);
    auto tex = [](const Vec2& v) { return Tex2F{v.x, v.y}; };
    for (size_t i = 0; i < size; ++i) {
        const size_t j = (i + 1) % size;
        // Both ends of an edge use that edge's normal as texture coordinate, negated on the inner
        // side, so the value runs evenly across the border.
        const Vec2 normal = extrude[i].normal;
        const Vec2 inner0 = verts[i] - extrude[i].offset * borderWidth;
        const Vec2 inner1 = verts[j] - extrude[j].offset * borderWidth;
        const Vec2 outer0 = verts[i] + extrude[i].offset * borderWidth;
        const Vec2 outer1 = verts[j] + extrude[j].offset * borderWidth;
        append(triangles, inner0, border, tex(-normal));
        append(triangles, inner1, border, tex(-normal));
        append(triangles, outer1, border, tex(normal));
        append(triangles, inner0, border, tex(-normal));
        append(triangles, outer0, border, tex(normal));
        append(triangles, outer1, border, tex(normal));
    }
}

void DrawNode::drawSolidPoly(const Vec2* verts, uint32_t count, const Color4F& color) {
    // drawPolygon takes a signed count, so a larger value would turn negative in the cast.
    if (count <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        drawPolygon(verts, static_cast<int32_t>(count), color, 0.0f, Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(corners, 4, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, uint32_t segments, float scaleX,
                               float scaleY, const Color4F& color) {
    // Fewer than three points fill nothing; the room is asked for before the points are made.
    if (segments < 3 || !reserve(triangles, (int64_t{segments} - 2) * 3)) {
        return;
    }
    const float step = kTwoPi / static_cast<float>(segments);
    std::vector<Vec2> corners(segments);
    // Stops one short of a full turn, because the fan needs no repeated first point.
    for (uint32_t i = 0; i < segments; ++i) {
        const float rads = static_cast<float>(i) * step + angle;
        corners[i] = Vec2(radius * std::cos(rads) * scaleX + center.x, radius * std::sin(rads) * scaleY + center.y);
    }
    drawSolidPoly(corners.data(), segments, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, uint32_t segments, const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

// The callbacks copy the transform and flags but hold the node by pointer, and the commands
// themselves live in its streams, so the node must stay alive until the queued commands have run.
void DrawNode::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    if (triangles.count != 0) {
        triangles.command.init(globalZOrder, transform, flags);
        triangles.command.func = [this, transform, flags] { onDraw(transform, flags); };
        renderer->addCommand(&triangles.command);
    }
    if (points.count != 0) {
        points.command.init(globalZOrder, transform, flags);
        points.command.func = [this, transform, flags] { onDrawGLPoint(transform, flags); };
        renderer->addCommand(&points.command);
    }
    if (lines.count != 0) {
        lines.command.init(globalZOrder, transform, flags);
        lines.command.func = [this, transform, flags] { onDrawGLLine(transform, flags); };
        renderer->addCommand(&lines.command);
    }
}

// A null programName selects the node's own program and applies its blend function; a named
// program comes from the cache and draws with the blend state already in force.
void DrawNode::drawStream(Stream& stream, const char* programName, hal::PrimitiveType primitive, int32_t perPrimitive,
                          bool uploadAll, const Mat4& transform) {
    GLProgram* program = programName == nullptr
                             ? (getGLProgramState() != nullptr ? getGLProgramState()->getGLProgram() : nullptr)
                             : GLProgramCache::getInstance()->getGLProgram(programName);
    hal::Renderer* device = hal::getRenderer();
    if (program == nullptr || device == nullptr) {
        return;
    }
    program->use();
    program->setUniformsForBuiltins(transform);
    if (programName == nullptr) {
        renderstate::blendFunc(blendFunc.src, blendFunc.dst);
    }
    if (stream.dirty) {
        // With uploadAll the whole capacity is sent, though only count records are drawn: a stream
        // of 512 holding 6 records uploads 512 and draws two triangles.
        const int32_t records = uploadAll ? stream.capacity : stream.count;
        stream.vertexBuffer->updateData(stream.buffer, static_cast<uint32_t>(records * kRecordBytes), 0);
    }
    // The call takes a number of primitives rather than vertices, hence the division: 6 line
    // records make 3 lines.
    device->drawArrays(primitive, stream.slots, 0, stream.count / perPrimitive);
    IRenderer* statistics = director->getRenderer();
    if (statistics != nullptr) {
        statistics->addDrawnBatches(1);
        statistics->addDrawnVertices(stream.count);
    }
}

void DrawNode::onDraw(const Mat4& transform, uint32_t) {
    drawStream(triangles, nullptr, hal::PrimitiveType::kTriangles, 3, true, transform);
}

void DrawNode::onDrawGLLine(const Mat4& transform, uint32_t) {
    drawStream(lines, "ShaderPositionLengthTextureColor", hal::PrimitiveType::kLines, 2, false, transform);
}

void DrawNode::onDrawGLPoint(const Mat4& transform, uint32_t) {
    drawStream(points, "ShaderPositionColorTexAsPointsize", hal::PrimitiveType::kPoints, 1, false, transform);
}

}  // namespace mirel2d
