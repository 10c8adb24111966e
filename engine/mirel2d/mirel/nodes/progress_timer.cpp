/*
 * Builds a triangle mesh for the part of a sprite that a percentage uncovers and draws it with the
 * sprite's texture and blend function. Setters that change the percentage, sprite, type or
 * direction end in updateProgress, which gathers the sprite's triangles and hands them to the
 * radial or the bar clipper; draw then only submits the stored mesh. The working lists are shared
 * by all timers, so one rebuild has to finish before another starts. The midpoint and bar change
 * rate are merely stored and take effect at the next rebuild.
 */
#include "engine/mirel2d/mirel/nodes/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/nodes/polygon_info.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/triangle_clipping.h"

namespace mirel2d {

namespace {

constexpr float kFullTurn = 6.2831855f;

// The triangle lists every timer's rebuild works in (UI thread only): the sprite's triangles
// and the two sides of a cut.
struct Scratch {
    std::vector<V3F_C4B_T2F> triangles;
    std::vector<V3F_C4B_T2F> positive;
    std::vector<V3F_C4B_T2F> negative;
};

Scratch& scratch() {
    static Scratch lists;
    return lists;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return autoreleasedIfInitialised(new (std::nothrow) ProgressTimer(),
                                     [&](ProgressTimer* timer) { return timer->initWithSprite(sprite); });
}

ProgressTimer::~ProgressTimer() {
    if (sprite != nullptr) {
        sprite->release();
    }
}

bool ProgressTimer::initWithSprite(Sprite* value) {
    setPercentage(0.0f);
    vertexData.clear();
    indices.clear();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    type = Type::RADIAL;
    reverseDirection = false;
    setMidpoint(Vec2(0.5f, 0.5f));
    setBarChangeRate(Vec2(1.0f, 1.0f));
    setSprite(value);
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP"));
    return true;
}

void ProgressTimer::setPercentage(float value) {
    if (value == percentage) {
        return;
    }
    // NaN fails this comparison, which is how it ends as 0; std::min alone would let it through.
    percentage = value >= 0.0f ? std::min(value, 100.0f) : 0.0f;
    updateProgress();
}

void ProgressTimer::setSprite(Sprite* value) {
    if (value == sprite) {
        return;
    }
    replaceRetained(&sprite, value);
    setContentSize(sprite != nullptr ? sprite->getContentSize() : Size::ZERO);
    updateProgress();
}

void ProgressTimer::setType(Type value) {
    if (value != type) {
        type = value;
        updateProgress();
    }
}

void ProgressTimer::setReverseDirection(bool value) {
    if (value != reverseDirection) {
        reverseDirection = value;
        updateProgress();
    }
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    midpoint = Vec2(std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f));
}

uint8_t ProgressTimer::getOpacity() const { return sprite != nullptr ? sprite->getOpacity() : Node::getOpacity(); }

void ProgressTimer::setOpacity(uint8_t opacity) {
    if (sprite != nullptr) {
        // The sprite takes the value first, since updateColor copies the colour back from the
        // sprite's quad.
        sprite->setOpacity(opacity);
    }
    updateColor();
}

const Color3B& ProgressTimer::getColor() const { return sprite != nullptr ? sprite->getColor() : Node::getColor(); }

void ProgressTimer::setColor(const Color3B& color) {
    if (sprite != nullptr) {
        sprite->setColor(color);
    }
    updateColor();
}

void ProgressTimer::updateColor() {
    if (sprite == nullptr) {
        return;
    }
    // The top left corner's colour goes to the whole mesh, so a sprite with different corner
    // colours appears in one.
    const Color4B color = sprite->getQuad().tl.colors;
    for (V3F_C4B_T2F& vertex : vertexData) {
        vertex.colors = color;
    }
}

void ProgressTimer::updateProgress() {
    if (type != Type::RADIAL && type != Type::BAR) {
        return;
    }
    vertexData.clear();
    indices.clear();
    if (sprite == nullptr || !(percentage / 100.0f > 0.0f)) {
        return;
    }
    std::vector<V3F_C4B_T2F>& list = scratch().triangles;
    list.clear();
    const TrianglesCommand::Triangles& mesh = sprite->getPolygonMesh().getTriangles();
    if (mesh.vertCount != 0) {
        for (size_t i = 0; i < mesh.indexCount; ++i) {
            // Indices are resolved to full vertices, three for each triangle, and an index past
            // the vertex count is skipped rather than read.
            if (mesh.indices[i] < mesh.vertCount) {
                list.push_back(mesh.verts[mesh.indices[i]]);
            }
        }
        // Only whole triangles go on: 8 corners would be cut to 6.
        list.resize(list.size() / 3 * 3);
    } else {
        const V3F_C4B_T2F_Quad& quad = sprite->getQuad();
        list = {quad.tl, quad.bl, quad.tr, quad.tr, quad.bl, quad.br};
    }
    if (type == Type::RADIAL) {
        updateRadial(list);
    } else {
        updateBar(list);
    }
    updateColor();
}

void ProgressTimer::updateRadial(std::vector<V3F_C4B_T2F>& list) {
    const float alpha = percentage / 100.0f;
    // At 100 percent nothing is cut, which also avoids a full turn, where the angled line would
    // coincide with the starting one.
    if (alpha < 1.0f) {
        const V3F_C4B_T2F_Quad& quad = sprite->getQuad();
        const float theta = alpha * kFullTurn;
        const float width = quad.tr.vertices.x - quad.tl.vertices.x;
        const float height = quad.tr.vertices.y - quad.br.vertices.y;
        const Vec2 middle(width * midpoint.x, height * midpoint.y);
        const float sign = reverseDirection ? -1.0f : 1.0f;
        const float cosine = std::cos(theta);
        const float sine = std::sin(theta);
        // The sweep starts straight up from the middle and turns clockwise (anticlockwise
        // reversed): right of the vertical line, then behind the line at the angle.
        const HalfPlane vertical{sign, 0.0f, sign * middle.x};
        // At 25 percent, not reversed, cosine is about 0 and sine 1, so this line is horizontal
        // through the middle; the side behind it, right of the vertical, is the upper right
        // quarter.
        const HalfPlane turned{sign * cosine, -sine, sign * cosine * middle.x - sine * middle.y};
        Scratch& lists = scratch();
        lists.positive.clear();
        lists.negative.clear();
        // Up to half a turn the visible part lies wholly on the first side, so the other side is
        // dropped.
        if (alpha <= 0.5f) {
            clipTriangles(list, vertical, &lists.positive, nullptr);
            list.clear();
            clipTriangles(lists.positive, turned, nullptr, &list);
        } else {
            // Past half a turn the first side is kept whole and just the other is cut: 75 percent
            // gives one half plus a quarter.
            clipTriangles(list, vertical, &lists.positive, &lists.negative);
            list.clear();
            clipTriangles(lists.negative, turned, nullptr, &list);
            list.insert(list.end(), lists.positive.begin(), lists.positive.end());
        }
    }
    cleanTriangles(&list);
    weldTriangles(list, &vertexData, &indices);
}

void ProgressTimer::updateBar(const std::vector<V3F_C4B_T2F>& list) {
    const float alpha = percentage / 100.0f;
    // Half the visible size on each axis, as a share of the sprite: at 50 percent a rate of 1
    // gives 0.25, while a rate of 0 gives 0.5, the full extent.
    const Vec2 grow =
        Vec2((1.0f - barChangeRate.x) + barChangeRate.x * alpha, (1.0f - barChangeRate.y) + barChangeRate.y * alpha) *
        0.5f;
    Vec2 low = midpoint - grow;
    Vec2 high = midpoint + grow;
    // A range that sticks out is shifted back inside, keeping its length: midpoint 0 with 0.25
    // gives -0.25 to 0.25, which becomes 0 to 0.5.
    for (auto [lowAxis, highAxis] : {std::pair{&low.x, &high.x}, std::pair{&low.y, &high.y}}) {
        if (*lowAxis < 0.0f) {
            *highAxis -= *lowAxis;
            *lowAxis = 0.0f;
        }
        if (*highAxis > 1.0f) {
            *lowAxis -= *highAxis - 1.0f;
            *highAxis = 1.0f;
        }
    }
    const V3F_C4B_T2F_Quad& quad = sprite->getQuad();
    const float width = quad.br.vertices.x - quad.bl.vertices.x;
    const float height = quad.tr.vertices.y - quad.br.vertices.y;
    clipTrianglesToRect(list, Rect(width * low.x, height * low.y, (high.x - low.x) * width, (high.y - low.y) * height),
                        Rect(0, 0, width, height), &vertexData, &indices);
}

void ProgressTimer::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    if (indices.empty() || sprite == nullptr) {
        return;
    }
    TrianglesCommand::Triangles triangles;
    // The record points into the node's own lists, so they have to stay unchanged for as long as
    // the record is in use.
    triangles.verts = vertexData.data();
    triangles.vertCount = vertexData.size();
    triangles.indices = indices.data();
    triangles.indexCount = indices.size();
    trianglesCommand.init(globalZOrder, sprite->getTexture(), getGLProgramState(), sprite->getBlendFunc(), triangles,
                          transform, flags);
    renderer->addCommand(&trianglesCommand);
}

}  // namespace mirel2d
