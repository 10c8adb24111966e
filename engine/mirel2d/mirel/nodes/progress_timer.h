#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

class Sprite;

// Shows the part of a sprite that a percentage sweeps (radial) or grows (bar): the sprite's
// triangles clipped by half-planes or a rectangle, welded and drawn with one command.
class ProgressTimer : public Node {
public:
    enum class Type : int32_t { RADIAL = 0, BAR = 1 };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    float getPercentage() const { return percentage; }
    // Below 0 (or not a number) is 0, above 100 is 100; an unchanged value does not rebuild.
    void setPercentage(float value);
    Sprite* getSprite() const { return sprite; }
    void setSprite(Sprite* value);
    Type getType() const { return type; }
    void setType(Type value);
    bool isReverseDirection() const { return reverseDirection; }
    void setReverseDirection(bool value);
    const Vec2& getMidpoint() const { return midpoint; }
    // Clamped to 0..1; drawn from the next rebuild on.
    void setMidpoint(const Vec2& point);
    const Vec2& getBarChangeRate() const { return barChangeRate; }
    void setBarChangeRate(const Vec2& rate) { barChangeRate = rate; }
    const std::vector<V3F_C4B_T2F>& getVertexData() const { return vertexData; }
    const std::vector<uint16_t>& getIndices() const { return indices; }

    void setAnchorPoint(const Vec2& point) override { Node::setAnchorPoint(point); }
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    uint8_t getOpacity() const override;
    void setOpacity(uint8_t opacity) override;
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    void updateColor() override;

protected:
    ProgressTimer() = default;

private:
    void updateProgress();
    void updateRadial(std::vector<V3F_C4B_T2F>& list);
    void updateBar(const std::vector<V3F_C4B_T2F>& list);

    Type type = Type::RADIAL;
    Vec2 midpoint;
    Vec2 barChangeRate;
    float percentage = 0.0f;
    Sprite* sprite = nullptr;
    std::vector<V3F_C4B_T2F> vertexData;
    std::vector<uint16_t> indices;
    TrianglesCommand trianglesCommand;
    bool reverseDirection = false;
};

}  // namespace mirel2d
