#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d::hal {
class BufferSlots;
class VertexBuffer;
}  // namespace mirel2d::hal

namespace mirel2d {

// A textured ribbon over up to max points, two vertices each, drawn as one triangle strip. Its
// position setters move the streak's head, never the node. Nothing adds points yet: the update
// is empty, and the draw path and tinting work on whatever points a subclass has filled in.
class MotionStreak : public Node, public TextureProtocol {
public:
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path);
    ~MotionStreak() override;
    MotionStreak(const MotionStreak&) = delete;
    MotionStreak& operator=(const MotionStreak&) = delete;

    // False for a fade that is not positive or asks for more points than can be held.
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    void setPosition(float x, float y) override;
    void setPosition(const Vec2& point) override { setPosition(point.x, point.y); }
    void getPosition(float* x, float* y) const override;
    const Vec2& getPosition() const override { return streakPosition; }
    void setPositionX(float x) override { setPosition(x, streakPosition.y); }
    float getPositionX() const override { return streakPosition.x; }
    void setPositionY(float y) override { setPosition(streakPosition.x, y); }
    float getPositionY() const override { return streakPosition.y; }
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    void update(float) override {}
    uint8_t getOpacity() const override { return 0; }
    void setOpacity(uint8_t) override {}

    void setBlendFunc(const BlendFunc& value) override { blendFunc = value; }
    const BlendFunc& getBlendFunc() const override { return blendFunc; }
    Texture2D* getTexture() const override { return texture; }
    void setTexture(Texture2D* value) override;

    void reset() { pointCount = 0; }
    void tintWithColor(const Color3B& color);
    bool isFastMode() const { return fastMode; }
    void setFastMode(bool value) { fastMode = value; }
    bool isStartingPositionInitialized() const { return startingPositionInitialized; }
    void setStartingPositionInitialized(bool value) { startingPositionInitialized = value; }

    void onDraw(const Mat4& transform, uint32_t flags);

protected:
    MotionStreak() = default;

    bool fastMode = false;
    bool startingPositionInitialized = false;
    Texture2D* texture = nullptr;
    BlendFunc blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Vec2 streakPosition;
    float stroke = 0.0f;
    float fadeDelta = 0.0f;
    // Squared.
    float minSeg = 0.0f;
    uint32_t maxPoints = 0;
    uint32_t pointCount = 0;
    uint32_t previousPointCount = 0;
    Vec2* pointVertexes = nullptr;
    float* pointState = nullptr;
    // Two vertices a point.
    V2F_C4B_T2F* vertexData = nullptr;

private:
    std::shared_ptr<hal::VertexBuffer> vertexBuffer;
    std::shared_ptr<hal::BufferSlots> slots;
    CustomCommand command;
};

}  // namespace mirel2d
