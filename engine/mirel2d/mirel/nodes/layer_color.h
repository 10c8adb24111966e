/*
 * Declares two coloured layers, a single-colour one and a gradient built on it. The base holds the
 * quad, the command and the blend setting, and the gradient adds only its end colour, opacities,
 * direction and an interpolation flag. The start colour has no field there: it is the node's own
 * colour, so recolouring the node also moves the gradient's start.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/nodes/layer.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

// A layer filled with one colour: one untextured quad in node space, queued each frame.
class LayerColor : public Layer, public BlendProtocol {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    // Counts only the object itself, not heap memory behind its members. sizeof is fixed to the
    // class named here, which is why the gradient overrides it.
    size_t GetMemSize() const override { return sizeof(LayerColor); }
    std::string getDescription() const override;
    void setContentSize(const Size& size) override;
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    void updateColor() override;

    // The size helpers go through the virtual setContentSize, so a subclass override sees them
    // too. The other side is read back from contentSize: 100 by 50 with changeWidth(200) becomes
    // 200 by 50.
    void changeWidth(float width) { setContentSize(Size(width, contentSize.height)); }
    void changeHeight(float height) { setContentSize(Size(contentSize.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
    void setBlendFunc(const BlendFunc& blend) override { blendFunc = blend; }
    const BlendFunc& getBlendFunc() const override { return blendFunc; }
    // A reference into the layer, valid only as long as the layer lives.
    const V3F_C4B_T2F_Quad& getQuad() const { return quad; }

protected:
    LayerColor() = default;

    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Vec2 squareVertices[4];
    QuadCommand quadCommand;
    V3F_C4B_T2F_Quad quad{};
};

// A colour layer whose corners run from the node's colour (the start) to the end colour along a
// direction.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    bool init() override;
    // These overloads hide the base's initWithColor, so name lookup on a LayerGradient finds only
    // the forms with two colours.
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);
    size_t GetMemSize() const override { return sizeof(LayerGradient); }
    std::string getDescription() const override;
    void updateColor() override;

    const Color3B& getStartColor() const { return realColor; }
    // Goes through the node's setColor and is read back from realColor. Color3B carries no alpha,
    // so opacity is kept separately for each end.
    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getEndColor() const { return endColor; }
    void setEndColor(const Color3B& color);
    uint8_t getStartOpacity() const { return startOpacity; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return endOpacity; }
    void setEndOpacity(uint8_t opacity);
    const Vec2& getVector() const { return alongVector; }
    void setVector(const Vec2& vector);
    bool isCompressedInterpolation() const { return compressedInterpolation; }
    void setCompressedInterpolation(bool compressed);

private:
    LayerGradient() = default;

    Color3B endColor;
    uint8_t startOpacity = 255;
    uint8_t endOpacity = 255;
    Vec2 alongVector{0.0f, -1.0f};
    bool compressedInterpolation = true;
};

}  // namespace mirel2d
