/*
 * Smooths the frame timings and shows them with the renderer's counters in three labels that are
 * created, replaced and released together. setContentScaleFactor stores the factor and has
 * createStatsLabel rebuild the labels for it, while showStats refreshes their text and draws them.
 * The smoothed values and the last vertex count live at file scope, so they outlast a rebuild of
 * the labels.
 */
#include <cinttypes>
#include <cmath>
#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/fps_glyphs_png.h"
#include "engine/mirel2d/mirel/nodes/label_atlas.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

// The on-screen statistics: frame rate and seconds per frame, draw calls and vertices, in three
// labels over the embedded glyph picture.
namespace mirel2d {

namespace {

constexpr const char* kFpsImageKey = "/cc_fps_images";
constexpr int32_t kGlyphWidth = 12;
constexpr int32_t kGlyphHeight = 32;
constexpr float kStatsInterval = 0.1f;
constexpr float kStatsSpacing = 22.0f;
constexpr float kStatsLeft = 80.0f;

// Starting above zero keeps the first 1 / smoothedFrameTime finite even if deltaTime is 0.
float smoothedFrameTime = 0.016f;
float smoothedSecondsPerFrame = 0.0f;
uint32_t lastShownVertices = 0;

void releaseLabel(LabelAtlas*& label) {
    if (label != nullptr) {
        label->release();
        label = nullptr;
    }
}

}  // namespace

void Director::releaseStatsLabels() {
    releaseLabel(fpsLabel);
    releaseLabel(drawsLabel);
    releaseLabel(verticesLabel);
}

void Director::createStatsLabel() {
    std::string fpsText = "00.0";
    std::string drawsText = "000";
    std::string verticesText = "00000";
    // The three labels are set together, so testing one is enough. Their text is carried over
    // because showStats rewrites the two counter labels only when a count changes; fresh labels
    // would otherwise show placeholders until then.
    if (fpsLabel != nullptr) {
        fpsText = fpsLabel->getString();
        drawsText = drawsLabel->getString();
        verticesText = verticesLabel->getString();
        releaseStatsLabels();
        textureCache->removeTextureForKey(kFpsImageKey);
    }
    // The default format is global state, so it is changed only for this texture and put back on
    // both ways out.
    Texture2D::PixelFormat saved = Texture2D::getDefaultAlphaPixelFormat();
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    auto* image = new Image();
    // On failure the old labels are already released and null, which makes showStats return early
    // instead of drawing.
    if (!image->initWithImageData(kFpsGlyphsPng, sizeof(kFpsGlyphsPng), false)) {
        logWithLevel(40, "%s", "Fails: init fps_images");
        image->release();
        Texture2D::setDefaultAlphaPixelFormat(saved);
        return;
    }
    Texture2D* texture = textureCache->addImage(image, kFpsImageKey);
    image->release();
    auto makeLabel = [&](const std::string& text) {
        auto* label = LabelAtlas::create();
        // The director keeps its own reference, given back by releaseStatsLabels.
        label->retain();
        label->setIgnoreContentScaleFactor(true);
        label->initWithString(text, texture, kGlyphWidth, kGlyphHeight, '.');
        label->setScale(1.0f / contentScaleFactor);
        return label;
    };
    fpsLabel = makeLabel(fpsText);
    drawsLabel = makeLabel(drawsText);
    verticesLabel = makeLabel(verticesText);
    Texture2D::setDefaultAlphaPixelFormat(saved);
    // Rows sit on whole units: a factor of 1.5 gives 22 / 1.5 = 14.67, cut to 14. Frame rate is
    // the lowest row, then draws, then vertices.
    float spacing = std::trunc(kStatsSpacing / contentScaleFactor);
    Vec2 origin = getVisibleOrigin();
    verticesLabel->setPosition(Vec2(kStatsLeft, 2.0f * spacing) + origin);
    drawsLabel->setPosition(Vec2(kStatsLeft, spacing) + origin);
    fpsLabel->setPosition(Vec2(kStatsLeft, 0.0f) + origin);
}

void Director::setContentScaleFactor(float factor) {
    // A factor that is not a number differs from itself: it is stored and the labels rebuilt.
    if (factor == contentScaleFactor) {
        return;
    }
    // Stored first, because createStatsLabel reads it for the label scale and the row spacing.
    contentScaleFactor = factor;
    createStatsLabel();
}

void Director::showStats() {
    // Time adds up even while the labels are hidden, so the frame rate text is refreshed soon
    // after they are switched on.
    accumulatedTime += deltaTime;
    if (!displayStats || fpsLabel == nullptr || drawsLabel == nullptr || verticesLabel == nullptr) {
        return;
    }
    // Each frame counts for a tenth: from 0.016, a frame of 0.033 gives 0.0177, or about 56.5
    // frames per second.
    smoothedFrameTime = deltaTime * 0.1f + smoothedFrameTime * 0.9f;
    frameRate = 1.0f / smoothedFrameTime;
    if (accumulatedTime > kStatsInterval) {
        fpsLabel->setString(
            formatText("%.1f / %.3f", static_cast<double>(frameRate), static_cast<double>(secondsPerFrame)));
        accumulatedTime = 0.0f;
    }
    // Read before the labels are visited below, so drawing them in this call is not yet part of
    // the numbers.
    uint32_t calls = renderer != nullptr ? static_cast<uint32_t>(renderer->getDrawnBatches()) : 0;
    uint32_t vertices = renderer != nullptr ? static_cast<uint32_t>(renderer->getDrawnVertices()) : 0;
    // Formatting and setting the string is skipped while the count stays the same.
    if (calls != renderBatchCount) {
        drawsLabel->setString(formatText("GL calls:%6" PRIu32, calls));
        renderBatchCount = calls;
    }
    if (vertices != lastShownVertices) {
        verticesLabel->setString(formatText("GL verts:%6" PRIu32, vertices));
        lastShownVertices = vertices;
    }
    verticesLabel->visit(renderer, Mat4::IDENTITY, 0);
    drawsLabel->visit(renderer, Mat4::IDENTITY, 0);
    fpsLabel->visit(renderer, Mat4::IDENTITY, 0);
}

void Director::calculateMPF() {
    timeval now{};
    if (gettimeofday(&now, nullptr) != 0) {
        return;
    }
    float elapsed =
        static_cast<float>((now.tv_sec - lastUpdate.tv_sec) + (now.tv_usec - lastUpdate.tv_usec) / 1000000.0f);
    // This average starts from zero, so it climbs towards the true value over the first frames:
    // one frame of 0.016 gives 0.0016.
    smoothedSecondsPerFrame = elapsed * 0.1f + smoothedSecondsPerFrame * 0.9f;
    secondsPerFrame = smoothedSecondsPerFrame;
}

}  // namespace mirel2d
