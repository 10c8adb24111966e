/*
 * Builds sprite frames and keeps their geometry in pixels and points in step. The factories all
 * end in initWithTexture, which stores the pixel values through the pixel setters, and these
 * derive the points from the director's current content scale factor. The texture is either held
 * with a reference or looked up by file name on demand, so a frame can exist before its image is
 * loaded. The destructor gives back the held reference.
 */
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {
namespace {

// Read afresh for each conversion. If the factor changes later, a frame keeps the values computed
// under the old one until a setter runs again.
float Scale() { return currentDirectorFacts().contentScaleFactor; }

Rect Scaled(const Rect& value, float factor) {
    return Rect(value.origin.x * factor, value.origin.y * factor, value.size.width * factor,
                value.size.height * factor);
}

// On success the caller gets an autoreleased frame and must retain it to keep it; on failure the
// new frame is released here and null is returned.
SpriteFrame* Autoreleased(SpriteFrame* frame, bool initialised) {
    if (!initialised) {
        frame->release();
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rectInPoints) {
    // With a factor of 2, a rect of (10, 20, 30, 40) points becomes (20, 40, 60, 80) pixels and
    // the original size 60 by 80; setRectInPixels later divides back to the same points.
    const Rect pixels = Scaled(rectInPoints, Scale());
    return create(file, pixels, false, Vec2::ZERO, pixels.size);
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& pixels, bool isRotated, const Vec2& offsetPixels,
                                 const Size& originalPixels) {
    auto* frame = new SpriteFrame();
    return Autoreleased(frame, frame->initWithTextureFilename(file, pixels, isRotated, offsetPixels, originalPixels));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* value, const Rect& rectInPoints) {
    const Rect pixels = Scaled(rectInPoints, Scale());
    return createWithTexture(value, pixels, false, Vec2::ZERO, pixels.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* value, const Rect& pixels, bool isRotated,
                                            const Vec2& offsetPixels, const Size& originalPixels) {
    auto* frame = new SpriteFrame();
    return Autoreleased(frame, frame->initWithTexture(value, pixels, isRotated, offsetPixels, originalPixels));
}

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() {
    logWithLevel(20, "deallocing SpriteFrame: %p", static_cast<void*>(this));
    if (texture != nullptr) {
        texture->release();
    }
}

bool SpriteFrame::initWithTexture(Texture2D* value, const Rect& pixels, bool isRotated, const Vec2& offsetPixels,
                                  const Size& originalPixels) {
    // The new texture is retained before the old one is released. If both are the same object and
    // this frame is its last holder, the other order would destroy it.
    if (value != nullptr) {
        value->retain();
    }
    if (texture != nullptr) {
        texture->release();
    }
    texture = value;
    setRectInPixels(pixels);
    setOffsetInPixels(offsetPixels);
    setOriginalSizeInPixels(originalPixels);
    rotated = isRotated;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& file, const Rect& pixels, bool isRotated,
                                          const Vec2& offsetPixels, const Size& originalPixels) {
    textureFileName = file;
    // The null texture drops one held so far, so getTexture goes on to the file name.
    return initWithTexture(nullptr, pixels, isRotated, offsetPixels, originalPixels);
}

void SpriteFrame::setRect(const Rect& value) {
    rect = value;
    rectInPixels = Scaled(value, Scale());
}

void SpriteFrame::setRectInPixels(const Rect& value) {
    rectInPixels = value;
    rect = Scaled(value, 1.0f / Scale());
}

void SpriteFrame::setOffset(const Vec2& value) {
    offset = value;
    offsetInPixels = value * Scale();
}

void SpriteFrame::setOffsetInPixels(const Vec2& value) {
    offsetInPixels = value;
    offset = value / Scale();
}

void SpriteFrame::setOriginalSize(const Size& value) {
    originalSize = value;
    originalSizeInPixels = Size(value.width * Scale(), value.height * Scale());
}

void SpriteFrame::setOriginalSizeInPixels(const Size& value) {
    originalSizeInPixels = value;
    originalSize = Size(value.width / Scale(), value.height / Scale());
}

Texture2D* SpriteFrame::getTexture() const {
    if (texture != nullptr) {
        return texture;
    }
    if (!textureFileName.empty()) {
        return Director::getInstance()->getTextureCache()->addImage(textureFileName);
    }
    return nullptr;
}

void SpriteFrame::setTexture(Texture2D* value) {
    // Null is ignored, so a held texture cannot be cleared this way. clone relies on this when its
    // source has only a file name.
    if (value == nullptr) {
        return;
    }
    const std::string& path = value->getTextureFileName();
    if (!path.empty() && FileUtils::getInstance()->isAbsolutePath(path)) {
        textureFileName = path;
        return;
    }
    if (value != texture) {
        value->retain();
        if (texture != nullptr) {
            texture->release();
        }
        texture = value;
    }
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new SpriteFrame();
    // The copy starts from the pixel values, so its points are computed again with the current
    // scale factor.
    copy->initWithTextureFilename(textureFileName, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    copy->setTexture(texture);
    if (hasPolygonInfo()) {
        copy->setPolygonInfo(polygonInfo);
    }
    copy->autorelease();
    return copy;
}

size_t SpriteFrame::GetMemSize() const {
    // Counts the frame's own strings and mesh; the texture's memory is not included.
    return sizeof(*this) + textureFileName.capacity() + polygonInfo.filename.capacity() + polygonInfo.getMeshBytes();
}

}  // namespace mirel2d
