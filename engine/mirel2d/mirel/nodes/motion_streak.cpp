/*
 * Holds the vertex storage of a textured triangle strip and draws it through a custom render
 * command. initWithFade sizes three CPU arrays and one device buffer from the fade time. draw then
 * queues the command, whose callback onDraw uploads the live vertices and issues the strip. The
 * point count ties these steps together: tinting, upload and drawing all stop at it.
 */
#include "engine/mirel2d/mirel/nodes/motion_streak.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/render_state_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {

namespace {

constexpr size_t kPointBytes = 2 * sizeof(V2F_C4B_T2F);
// Points the device buffer's 32-bit size can hold.
constexpr double kMostPoints = static_cast<double>(std::numeric_limits<int32_t>::max() / kPointBytes);

}  // namespace

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    auto* streak = new MotionStreak();
    // A failed init may leave some arrays allocated. The destructor frees them, and free accepts
    // the ones still null.
    if (!streak->initWithFade(fade, minSeg, stroke, color, texture)) {
        delete streak;
        return nullptr;
    }
    streak->autorelease();
    return streak;
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // Without a cache the streak is still made, with a null texture, and onDraw then binds
    // nothing.
    return create(fade, minSeg, stroke, color, cache != nullptr ? cache->addImage(path) : nullptr);
}

MotionStreak::~MotionStreak() {
    std::free(pointVertexes);
    std::free(pointState);
    std::free(vertexData);
    if (texture != nullptr) {
        texture->release();
    }
}

bool MotionStreak::initWithFade(float fade, float minSegIn, float strokeIn, const Color3B& color,
                                Texture2D* textureIn) {
    hal::Renderer* device = hal::getRenderer();
    // A fade that is not positive (or not a number) would wrap the point count.
    if (device == nullptr || !(fade > 0.0f) || 2.0 + std::floor(double{fade} * 60.0) > kMostPoints) {
        return false;
    }
    // The base version is named because the override would move the streak's head and mark its
    // starting position as initialized.
    Node::setPosition(0.0f, 0.0f);
    setAnchorPoint(Vec2(0.0f, 0.0f));
    ignoreAnchorPointForPosition(true);
    startingPositionInitialized = false;
    streakPosition = Vec2(0.0f, 0.0f);
    fastMode = true;
    // A minimum of -1 asks for a fifth of the stroke: a stroke of 10 gives 2, kept squared as 4.
    const float segment = minSegIn == -1.0f ? strokeIn / 5.0f : minSegIn;
    minSeg = segment * segment;
    pointCount = 0;
    stroke = strokeIn;
    fadeDelta = 1.0f / fade;
    // The fade time is in seconds at 60 points each: 0.5 gives 2 + 30 = 32 points, so 64 vertices.
    // The arrays and the device buffer all rely on this size.
    maxPoints = 2 + static_cast<uint32_t>(fade * 60.0f);

    pointState = static_cast<float*>(std::calloc(maxPoints, sizeof(float)));
    pointVertexes = static_cast<Vec2*>(std::calloc(maxPoints, sizeof(Vec2)));
    vertexData = static_cast<V2F_C4B_T2F*>(std::calloc(maxPoints, kPointBytes));
    if (pointState == nullptr || pointVertexes == nullptr || vertexData == nullptr) {
        return false;
    }
    const auto bytes = static_cast<uint32_t>(maxPoints * kPointBytes);
    vertexBuffer = device->createVertexBuffer(vertexData, bytes);
    slots = device->createBufferSlots(hal::kVertexLayoutPosition2ColorTexture);
    if (!vertexBuffer || !slots) {
        return false;
    }
    // Position, colour and texture coordinates are interleaved in one vertex struct, so every slot
    // reads the same buffer.
    for (int32_t slot = 0; slot < slots->getSlotCount(); ++slot) {
        slots->setBuffer(slot, vertexBuffer);
    }
    blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor"));
    setTexture(textureIn);
    setColor(color);
    scheduleUpdate();
    return true;
}

void MotionStreak::setPosition(float x, float y) {
    startingPositionInitialized = true;
    streakPosition = Vec2(x, y);
}

void MotionStreak::getPosition(float* x, float* y) const {
    *x = streakPosition.x;
    *y = streakPosition.y;
}

void MotionStreak::setTexture(Texture2D* value) {
    if (value == texture) {
        return;
    }
    // Retained before the old texture is released, in case the old one held the last other
    // reference to it.
    if (value != nullptr) {
        value->retain();
    }
    if (texture != nullptr) {
        texture->release();
    }
    texture = value;
}

void MotionStreak::tintWithColor(const Color3B& color) {
    setColor(color);
    // Alpha is left as it is. Only live points are recoloured: 3 points touch 6 vertices.
    for (uint32_t i = 0; i < pointCount * 2; ++i) {
        vertexData[i].colors.r = color.r;
        vertexData[i].colors.g = color.g;
        vertexData[i].colors.b = color.b;
    }
}

void MotionStreak::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    // One point is just two vertices, too few for a triangle. The upper bound keeps onDraw's
    // upload inside the buffers.
    if (pointCount < 2 || pointCount > maxPoints) {
        return;
    }
    command.init(globalZOrder, transform, flags);
    // The transform is captured by value because the callback runs after this call, when the
    // reference may no longer hold.
    command.func = [this, transform, flags] { onDraw(transform, flags); };
    renderer->addCommand(&command);
}

void MotionStreak::onDraw(const Mat4& transform, uint32_t) {
    hal::Renderer* device = hal::getRenderer();
    GLProgram* program = getGLProgramState() != nullptr ? getGLProgramState()->getGLProgram() : nullptr;
    if (device == nullptr || program == nullptr) {
        return;
    }
    program->use();
    program->setUniformsForBuiltins(transform);
    renderstate::blendFunc(blendFunc.src, blendFunc.dst);
    vertexBuffer->updateData(vertexData, static_cast<uint32_t>(pointCount * kPointBytes), 0);
    if (texture != nullptr && texture->getHalTexture()) {
        texture->getHalTexture()->bind(0);
    }
    // A strip of n vertices makes n - 2 triangles: 3 points give 6 vertices and a count of 4.
    device->drawArrays(hal::PrimitiveType::kTriangleStrip, slots, 0, static_cast<int32_t>(pointCount * 2 - 2));
    if (IRenderer* statistics = director->getRenderer()) {
        statistics->addDrawnBatches(1);
        statistics->addDrawnVertices(static_cast<int32_t>(pointCount * 2));
    }
}

}  // namespace mirel2d
