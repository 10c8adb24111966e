/*
 * Draws a rectangle filled with one colour or with a gradient, using a single untextured quad.
 * Corner positions follow the content size and corner colours are kept in the quad, so draw merely
 * combines them and queues a command. updateColor is virtual: the gradient first fills the quad
 * with the flat colour, then replaces it with a blend per corner. The gradient has to store its
 * own fields before calling the base initialiser, because that one already calls updateColor.
 */
#include "engine/mirel2d/mirel/nodes/layer_color.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {

LayerColor* LayerColor::create() {
    return autoreleasedIfInitialised(new (std::nothrow) LayerColor(), [](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return autoreleasedIfInitialised(new (std::nothrow) LayerColor(),
                                     [&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return autoreleasedIfInitialised(new (std::nothrow) LayerColor(),
                                     [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    // Transparent black over the whole window, so nothing is drawn until the opacity is raised.
    const Size& window = director->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size& window = director->getWinSize();
    return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init is called by its qualified name; a virtual call would come back through
    // LayerColor::init and recurse.
    if (!Layer::init()) {
        return false;
    }
    // The vertex colours are not multiplied by alpha, so the blend function has to do it.
    blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Both the displayed and the real values are set before updateColor, which reads the displayed
    // ones.
    displayedColor = realColor = Color3B(color.r, color.g, color.b);
    displayedOpacity = realOpacity = color.a;
    // Layer::init has already pushed the window size into the corners through the virtual
    // setContentSize. They are cleared, and the call below writes the requested size; corner 0
    // stays at the origin.
    for (Vec2& vertex : squareVertices) {
        vertex = Vec2(0.0f, 0.0f);
    }
    updateColor();
    setContentSize(Size(width, height));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionColor_noMVP"));
    return true;
}

std::string LayerColor::getDescription() const { return formatText("<LayerColor | Tag = %d>", static_cast<int>(tag)); }

// Corners are ordered bottom left, bottom right, top left, top right. A size of 100 by 50 gives
// (0,0), (100,0), (0,50) and (100,50); coordinates not written here keep their zero.
void LayerColor::setContentSize(const Size& size) {
    squareVertices[1].x = size.width;
    squareVertices[2].y = size.height;
    squareVertices[3] = Vec2(size.width, size.height);
    Layer::setContentSize(size);
}

void LayerColor::updateColor() {
    const Color4B color(displayedColor.r, displayedColor.g, displayedColor.b, displayedOpacity);
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
}

void LayerColor::draw(IRenderer* renderer, const Mat4& transform, uint32_t) {
    // A fully transparent layer queues no command.
    if (displayedOpacity == 0) {
        return;
    }
    // This order has to match that of squareVertices, since both are indexed by i.
    V3F_C4B_T2F* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        // Positions are refreshed at each draw, so a changed size or positionZ needs no other
        // update.
        corners[i]->vertices = Vec3(squareVertices[i].x, squareVertices[i].y, positionZ);
    }
    quadCommand.init(globalZOrder, static_cast<Texture2D*>(nullptr), getGLProgramState(), blendFunc, &quad, 1,
                     transform, 0);
    renderer->addCommand(&quadCommand);
}

LayerGradient* LayerGradient::create() {
    return autoreleasedIfInitialised(new (std::nothrow) LayerGradient(), [](LayerGradient* l) { return l->init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return autoreleasedIfInitialised(new (std::nothrow) LayerGradient(),
                                     [&](LayerGradient* l) { return l->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return autoreleasedIfInitialised(new (std::nothrow) LayerGradient(),
                                     [&](LayerGradient* l) { return l->initWithColor(start, end, vector); });
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    // The default direction points down, which puts the start colour at the top and the end colour
    // at the bottom.
    return initWithColor(start, end, Vec2(0.0f, -1.0f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    endColor = Color3B(end.r, end.g, end.b);
    endOpacity = end.a;
    startOpacity = start.a;
    alongVector = vector;
    compressedInterpolation = true;
    // The start alpha is kept in startOpacity, so the layer's own opacity begins at 255 and later
    // scales both ends. Passing start.a here would apply it twice.
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

std::string LayerGradient::getDescription() const {
    return formatText("<LayerGradient | Tag = %d>", static_cast<int>(tag));
}

void LayerGradient::updateColor() {
    LayerColor::updateColor();
    const float h = alongVector.length();
    // A zero vector has no direction and would divide by zero below, so the corners keep the flat
    // colour set by the base call.
    if (h == 0.0f) {
        return;
    }
    const float c = std::sqrt(2.0f);
    Vec2 u(alongVector.x / h, alongVector.y / h);
    if (compressedInterpolation) {
        // Stretches the direction so that the full range of colours falls within the rectangle.
        // For (0,-1) the scale is about 1.414: the bottom corners get t = 0 and the top ones t =
        // 1. Without it they get about 0.146 and 0.854, so neither pure colour is reached.
        const float scale = c / (std::fabs(u.x) + std::fabs(u.y));
        u = Vec2(u.x * scale, u.y * scale);
    }
    // The layer's displayed opacity multiplies both alphas: a start of 128 at a displayed opacity
    // of 128 ends up near 0.25.
    const float opacity = displayedOpacity / 255.0f;
    const Color4F start(displayedColor.r / 255.0f, displayedColor.g / 255.0f, displayedColor.b / 255.0f,
                        startOpacity * opacity / 255.0f);
    const Color4F end(endColor.r / 255.0f, endColor.g / 255.0f, endColor.b / 255.0f, endOpacity * opacity / 255.0f);
    // Linear blend in which t = 1 is the start colour and t = 0 the end colour.
    const auto mix = [&](float t) {
        return Color4B(Color4F(end.r + (start.r - end.r) * t, end.g + (start.g - end.g) * t,
                               end.b + (start.b - end.b) * t, end.a + (start.a - end.a) * t));
    };
    // Each weight projects the corner onto the direction and shifts the result into 0 to 1. For a
    // direction of (1,1) bottom left gets 1, top right gets 0, and the other two get 0.5.
    quad.bl.colors = mix((c + u.x + u.y) / (2.0f * c));
    quad.br.colors = mix((c - u.x + u.y) / (2.0f * c));
    quad.tl.colors = mix((c + u.x - u.y) / (2.0f * c));
    quad.tr.colors = mix((c - u.x - u.y) / (2.0f * c));
}

// The quad caches the blended colours, so this setter and those below recompute them after storing
// the new value.
void LayerGradient::setEndColor(const Color3B& color) {
    endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity) {
    startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity) {
    endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector) {
    alongVector = vector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed) {
    compressedInterpolation = compressed;
    updateColor();
}

}  // namespace mirel2d
