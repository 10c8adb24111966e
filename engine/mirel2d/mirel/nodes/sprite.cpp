/*
 * Shows a rectangle of a texture as one coloured quad, or as a polygon mesh when its frame has
 * one. The init forms lead to initWithTexture, which resets the state and then sets texture and
 * rect; setSpriteFrame adds the frame's offset, rotation and mesh. setTextureRect derives size,
 * offset, texture coordinates and corners, so a change of rect or flip goes through it again. File
 * names are tried first with the merged frame manager, whose reset event makes the sprite load its
 * file anew. In a batch node, changes are passed on through the atlas or the dirty flag.
 */
#include "engine/mirel2d/mirel/nodes/sprite.h"

#include <new>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/animation.h"
#include "engine/mirel2d/mirel/nodes/animation_cache.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {
namespace {

constexpr const char* kWhiteTextureKey = "/cc_2x2_white_image";
constexpr const char* kSpriteProgram = "ShaderPositionTextureColor_noMVP";

TextureCache* Textures() { return Director::getInstance()->getTextureCache(); }

// The 2x2 white texture shown in place of none, made once and kept by the cache.
Texture2D* WhiteTexture() {
    if (Texture2D* white = Textures()->getTextureForKey(kWhiteTextureKey)) {
        return white;
    }
    // Two by two pixels of four bytes each, 16 in all, every channel at full so that the vertex
    // colour alone decides what is seen.
    const unsigned char pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    auto* image = new Image();
    Texture2D* white = nullptr;
    if (image->initWithRawData(pixels, sizeof(pixels), 2, 2, 8, false)) {
        white = Textures()->addImage(image, kWhiteTextureKey);
    }
    image->release();
    return white;
}

}  // namespace

Sprite* Sprite::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(),
                                     [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* value) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithTexture(value); });
}

Sprite* Sprite::createWithTexture(Texture2D* value, const Rect& rect, bool rotated) {
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(),
                                     [&](Sprite* s) { return s->initWithTexture(value, rect, rotated); });
}

// A null frame ends here before anything is allocated, so an unknown name in
// createWithSpriteFrameName gives null when the cache finds no frame.
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return nullptr;
    }
    return autoreleasedIfInitialised(new (std::nothrow) Sprite(),
                                     [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

Sprite::Sprite() = default;

// A non-null listener marks a use of the merged frame manager, so that use is given back only
// then. The listener goes first, as its callback holds this sprite.
Sprite::~Sprite() {
    if (spriteFrame != nullptr) {
        spriteFrame->release();
    }
    if (texture != nullptr) {
        texture->release();
    }
    if (mergedResetListener != nullptr) {
        dropMergedListener();
        releaseMergedUse();
    }
}

// Succeeds without a texture: the three-argument form hands the null to setTexture, which puts the
// white texture in its place. The one-argument initWithTexture refuses null instead, since it
// needs the texture's size.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO); }

bool Sprite::initWithTexture(Texture2D* value) {
    if (value == nullptr) {
        return false;
    }
    const Size size = value->getContentSize();
    return initWithTexture(value, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithTexture(Texture2D* value, const Rect& rect) { return initWithTexture(value, rect, false); }

bool Sprite::initWithTexture(Texture2D* value, const Rect& rect, bool rotated) {
    Node::init();
    // Cleared before setTexture is reached, because setTexture leaves the texture alone while the
    // sprite has a batch node.
    batchNode = nullptr;
    recursiveDirty = false;
    setDirty(false);
    opacityModifyRGB = true;
    blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    flippedX = false;
    flippedY = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    offsetPosition = Vec2::ZERO;
    quad = V3F_C4B_T2F_Quad{};
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = Color4B::WHITE;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(kSpriteProgram));
    // The texture comes before the rect: updateTextureCoords divides by the texture's pixel size
    // and does nothing when there is no texture.
    setTexture(value);
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
    recursiveDirty = true;
    setDirty(true);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return false;
    }
    // The plain init lays the frame out unrotated and untrimmed; setSpriteFrame then lays it out
    // again with the frame's rotation, offset and original size. The order matters, because the
    // init resets the quad and the offset position.
    const bool result = initWithTexture(frame->getTexture(), frame->getRect());
    setSpriteFrame(frame);
    return result;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        return false;
    }
    bool result = false;
    // True means the merged manager has dealt with the name, even if the init then failed; result
    // carries the outcome. Only a false answer goes on to the texture cache.
    if (serveMergedFrame(filename, true, &result)) {
        return result;
    }
    Texture2D* loaded = Textures()->addImage(filename);
    if (loaded == nullptr) {
        return false;
    }
    const Rect rect = textureFileRect(loaded);
    // The loaded texture holds this picture as a part of a larger one, so the sprite is set up
    // through a frame covering just that part.
    if (loaded->getSubImage() != nullptr) {
        return initWithSpriteFrame(SpriteFrame::createWithTexture(loaded, rect));
    }
    return initWithTexture(loaded, rect);
}

// An explicit rect goes straight to the texture cache and is not offered to the merged manager.
bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* loaded = Textures()->addImage(filename);
    return loaded != nullptr && initWithTexture(loaded, rect);
}

// The part of the texture that belongs to the file: the sub-image's rect if there is one,
// otherwise the whole content size from the origin. Null gives an empty rect.
Rect Sprite::textureFileRect(Texture2D* value) {
    if (value == nullptr) {
        return Rect::ZERO;
    }
    if (const Texture2D::SubImage* sub = value->getSubImage()) {
        return Rect(sub->x, sub->y, sub->width, sub->height);
    }
    const Size size = value->getContentSize();
    return Rect(0, 0, size.width, size.height);
}

// Returns whether the merged manager took the file, and puts the success of the set-up in result.
// On false, result is untouched and the caller loads the file itself. The frame is looked up by
// full path, which is also the name later given back to the manager.
bool Sprite::serveMergedFrame(const std::string& filename, bool forInit, bool* result) {
    MergedSpriteFrameMgr* merged = MergedSpriteFrameMgr::getInstance();
    if (!MergedSpriteFrameMgr::isEnabled() || merged == nullptr) {
        return false;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    SpriteFrame* frame = merged->addSpriteFrame(fullPath);
    if (frame == nullptr) {
        return false;
    }
    if (forInit) {
        *result = initWithSpriteFrame(frame);
        if (!*result) {
            return true;
        }
    } else {
        setSpriteFrame(frame);
        *result = true;
    }
    // Name and listener are stored only after the frame is set, because setSpriteFrame drops an
    // existing listener and gives back the use recorded under the old name. Set earlier, the new
    // use would be dropped at once.
    mergedFileName = fullPath;
    // The sprite removes the listener before it goes, so the listener never outlives it.
    mergedResetListener =
        EventListenerCustom::create(MergedSpriteFrameMgr::kResetEvent, [this, fullPath](EventCustom*) {
            mergedFileName.clear();
            dropMergedListener();
            setTexture(fullPath);
        });
    // This reference is the sprite's own and is paired with the release in dropMergedListener.
    mergedResetListener->retain();
    eventDispatcher->addEventListenerWithSceneGraphPriority(mergedResetListener, this);
    return true;
}

void Sprite::dropMergedListener() {
    if (mergedResetListener != nullptr) {
        eventDispatcher->removeEventListener(mergedResetListener);
        mergedResetListener->release();
        mergedResetListener = nullptr;
    }
}

void Sprite::releaseMergedUse() {
    if (MergedSpriteFrameMgr* merged = MergedSpriteFrameMgr::getInstance()) {
        merged->releaseSpriteFrame(mergedFileName);
    }
    mergedFileName.clear();
}

void Sprite::setTexture(Texture2D* value) {
    // Null shows the white texture rather than nothing; value stays null only if that texture
    // could not be made.
    if (value == nullptr) {
        value = WhiteTexture();
    }
    // A batched sprite keeps its texture, since the batch node's is used for its coordinates.
    // Setting the same texture again skips the reference counting and the recolouring.
    if (batchNode == nullptr && value != texture) {
        if (value != nullptr) {
            value->retain();
        }
        if (texture != nullptr) {
            texture->release();
        }
        texture = value;
        applyTextureBlend();
        // Whether the colour is premultiplied follows the texture.
        updateColor();
    }
    dropMergedListener();
}

void Sprite::setTexture(const std::string& filename) {
    bool result = false;
    if (serveMergedFrame(filename, false, &result)) {
        return;
    }
    Texture2D* loaded = Textures()->addImage(filename);
    setTexture(loaded);
    setTextureRect(textureFileRect(loaded));
}

// Unlike setTexture with null, this leaves no texture at all, so draw returns early until another
// is set.
void Sprite::removeTexture() {
    if (texture != nullptr) {
        texture->release();
        texture = nullptr;
    }
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null only lets go of the held frame; texture, rect and quad stay, so the sprite goes on
    // showing the same picture.
    if (frame == nullptr) {
        if (spriteFrame != nullptr) {
            spriteFrame->release();
            spriteFrame = nullptr;
        }
        return;
    }
    if (frame != spriteFrame) {
        // The new frame is retained before the old one is released, so nothing the new one depends
        // on can go away in between.
        frame->retain();
        if (spriteFrame != nullptr) {
            spriteFrame->release();
        }
        spriteFrame = frame;
    }
    // Stored before setTextureRect, which reads it to place the trimmed picture. The texture is
    // also switched first, since the coordinates depend on its size.
    unflippedOffsetPositionFromCenter = frame->getOffset();
    Texture2D* frameTexture = frame->getTexture();
    if (frameTexture != texture) {
        setTexture(frameTexture);
    }
    textureRectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    if (frame->hasPolygonInfo()) {
        setPolygonMesh(frame->getPolygonInfo());
    } else {
        // A frame without a polygon must clear the mesh of the one before, or draw would go on
        // using the old outline.
        polygon.setMesh({}, {});
        meshed = false;
    }
    if (mergedResetListener != nullptr) {
        dropMergedListener();
        releaseMergedUse();
    }
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, int32_t frameIndex) {
    const Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (animation == nullptr) {
        logWithLevel(0, "Sprite: no animation named %s", animationName.c_str());
        return;
    }
    // Frames count from 0: with 4 frames, 0 to 3 are accepted, while -1 and 4 are logged and leave
    // the current frame showing.
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= animation->getFrames().size()) {
        logWithLevel(0, "Sprite: animation %s has no frame %d", animationName.c_str(), static_cast<int>(frameIndex));
        return;
    }
    setSpriteFrame(animation->getFrames().at(static_cast<size_t>(frameIndex))->getSpriteFrame());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (frame == nullptr) {
        return false;
    }
    const Texture2D* frameTexture = frame->getTexture();
    // Two texture objects over the same device texture count as equal. If either is null there is
    // no device texture to compare, so the pointers themselves must match.
    const bool sameTexture = frameTexture != nullptr && texture != nullptr
                                 ? frameTexture->getHalTexture() == texture->getHalTexture()
                                 : frameTexture == texture;
    return frame->getRect().equals(textureRect) && sameTexture &&
           frame->getOffset() == unflippedOffsetPositionFromCenter;
}

// Builds a new frame from the current state on each call instead of returning the one held. Sizes
// are turned from points to pixels: at scale 2, a rect of 10, 20, 30, 40 becomes 20, 40, 60, 80.
SpriteFrame* Sprite::getSpriteFrame() const {
    const float scale = currentDirectorFacts().contentScaleFactor;
    const Rect pixels(textureRect.origin.x * scale, textureRect.origin.y * scale, textureRect.size.width * scale,
                      textureRect.size.height * scale);
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, pixels, textureRectRotated, unflippedOffsetPositionFromCenter * scale,
                                       Size(contentSize.width * scale, contentSize.height * scale));
    if (polygon.getVertCount() != 0) {
        frame->setPolygonInfo(polygon);
    }
    return frame;
}

// Takes rect as the trimmed picture and untrimmedSize as the node's full size. The order is fixed:
// the offset needs the new content size, and the corner positions need the offset.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    textureRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    updateTextureCoords(rect);
    Vec2 relative = unflippedOffsetPositionFromCenter;
    if (flippedX) {
        relative.x = -relative.x;
    }
    if (flippedY) {
        relative.y = -relative.y;
    }
    // Centres the trimmed picture in the full size, then shifts it by the frame's offset. A 60 by
    // 40 picture in 100 by 80 with offset 5, 0 lands at 25, 20; flipped in x the offset becomes -5
    // and it lands at 15, 20.
    offsetPosition.x = relative.x + (contentSize.width - textureRect.size.width) / 2;
    offsetPosition.y = relative.y + (contentSize.height - textureRect.size.height) / 2;
    // In a batch the corners are left to a later update through the dirty flag; alone, they are
    // set at once in the node's own space.
    if (batchNode != nullptr) {
        setDirty(true);
    } else {
        setLocalQuadPositions();
    }
}

// The rect is relative to the held frame: with a frame at 100, 50, an origin of 5, 8 becomes 105,
// 58. For a rotated picture x and y are swapped first, giving 108, 55. The rotation is kept, and
// the node's size becomes the rect's size.
void Sprite::setTextureRect(const Rect& rect) {
    Rect copy = rect;
    if (textureRectRotated) {
        std::swap(copy.origin.x, copy.origin.y);
    }
    if (spriteFrame != nullptr) {
        copy.origin.x += spriteFrame->getRect().origin.x;
        copy.origin.y += spriteFrame->getRect().origin.y;
    }
    setTextureRect(copy, textureRectRotated, copy.size);
}

void Sprite::setLocalQuadPositions() {
    const float x1 = offsetPosition.x;
    const float y1 = offsetPosition.y;
    const float x2 = x1 + textureRect.size.width;
    const float y2 = y1 + textureRect.size.height;
    quad.bl.vertices = Vec3(x1, y1, 0);
    quad.br.vertices = Vec3(x2, y1, 0);
    quad.tl.vertices = Vec3(x1, y2, 0);
    quad.tr.vertices = Vec3(x2, y2, 0);
}

// Turns the rect from points into fractions of the texture's pixel size and gives them to the four
// corners. A batched sprite uses the batch node's texture. Without a texture the old coordinates
// stay.
void Sprite::updateTextureCoords(const Rect& rect) {
    const Texture2D* source = batchNode != nullptr ? batchNode->getTexture() : texture;
    if (source == nullptr) {
        return;
    }
    const float scale = currentDirectorFacts().contentScaleFactor;
    const float x = rect.origin.x * scale;
    const float y = rect.origin.y * scale;
    const float width = rect.size.width * scale;
    const float height = rect.size.height * scale;
    const auto wide = static_cast<float>(source->getPixelsWide());
    const auto high = static_cast<float>(source->getPixelsHigh());
    // A rotated picture lies on its side, so its height runs along the texture's x. A 30 by 10
    // rect at 0, 0 of a 100 by 100 texture at scale 1 covers 0 to 0.1 across and 0 to 0.3 down.
    // The sprite's x axis follows the texture's y, which is why a flip in x swaps top and bottom
    // here.
    if (textureRectRotated) {
        float left = x / wide;
        float right = (x + height) / wide;
        float top = y / high;
        float bottom = (y + width) / high;
        if (flippedX) {
            std::swap(top, bottom);
        }
        if (flippedY) {
            std::swap(left, right);
        }
        quad.bl.texCoords = Tex2F{left, top};
        quad.br.texCoords = Tex2F{left, bottom};
        quad.tl.texCoords = Tex2F{right, top};
        quad.tr.texCoords = Tex2F{right, bottom};
    } else {
        float left = x / wide;
        float right = (x + width) / wide;
        float top = y / high;
        float bottom = (y + height) / high;
        if (flippedX) {
            std::swap(left, right);
        }
        if (flippedY) {
            std::swap(top, bottom);
        }
        // Texture y grows downward while node y grows upward, so the lower corners take the larger
        // value. For a rect of 10, 20, 30, 40 in a 100 by 100 texture at scale 1, bottom left is
        // 0.1, 0.6 and top right is 0.4, 0.2.
        quad.bl.texCoords = Tex2F{left, bottom};
        quad.br.texCoords = Tex2F{right, bottom};
        quad.tl.texCoords = Tex2F{left, top};
        quad.tr.texCoords = Tex2F{right, top};
    }
}

void Sprite::setFlippedX(bool value) {
    if (flippedX != value) {
        flippedX = value;
        // A flip changes no vertex order: passing the current rect and size again mirrors the
        // texture coordinates and the trim offset, so an unevenly trimmed picture mirrors about
        // the node's centre.
        setTextureRect(textureRect, textureRectRotated, contentSize);
    }
}

void Sprite::setFlippedY(bool value) {
    if (flippedY != value) {
        flippedY = value;
        setTextureRect(textureRect, textureRectRotated, contentSize);
    }
}

void Sprite::setOpacityModifyRGB(bool value) {
    if (opacityModifyRGB != value) {
        opacityModifyRGB = value;
        updateColor();
    }
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    // Taken before the change, because the blend function is one of the inputs; the vertex colours
    // are rewritten only when the answer differs.
    const bool premultiplied = premultipliesColour();
    blendFunc = blend;
    if (premultipliesColour() != premultiplied) {
        updateColor();
    }
}

void Sprite::resetGLProgram() { setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(kSpriteProgram)); }

// Writes the displayed colour into the quad and into the mesh, so either can be drawn next. A
// batched sprite with a place in the atlas updates its quad there at once; one without a place
// (index -1) is only marked dirty.
void Sprite::updateColor() {
    const Color4B color = displayedColor4B(premultipliesColour());
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
    const TrianglesCommand::Triangles& mesh = polygon.getTriangles();
    for (size_t i = 0; i < mesh.vertCount; ++i) {
        mesh.verts[i].colors = color;
    }
    if (batchNode != nullptr) {
        if (atlasIndex != -1) {
            textureAtlas->updateQuad(&quad, atlasIndex);
        } else {
            setDirty(true);
        }
    }
}

void Sprite::setPolygonMesh(const PolygonInfo& mesh) {
    polygon = mesh;
    meshed = polygon.getVertCount() != 0;
    // The vertices arrive with the colours of the given mesh, so they are painted with the
    // sprite's displayed colour here.
    const Color4B color = displayedColor4B(premultipliesColour());
    const TrianglesCommand::Triangles& triangles = polygon.getTriangles();
    for (size_t i = 0; i < triangles.vertCount; ++i) {
        triangles.verts[i].colors = color;
    }
}

void Sprite::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    if (texture == nullptr || !texture->hasHalTexture()) {
        return;
    }
    // Visibility is worked out again only when the transform has changed; otherwise the last
    // answer in insideBounds is used.
    if ((flags & kFlagsTransformDirty) != 0) {
        insideBounds = renderer->checkVisibility(transform, contentSize);
    }
    if (!insideBounds) {
        return;
    }
    const BlendFunc drawn = drawnBlendFunc();
    if (meshed) {
        trianglesCommand.init(globalZOrder, texture, getGLProgramState(), drawn, polygon.getTriangles(), transform,
                              flags);
        // Commands are members handed over by address, and the quad command also points at the
        // sprite's quad, so the sprite must live until the renderer has run them.
        renderer->addCommand(&trianglesCommand);
    } else if (!renderer->addQuad(globalZOrder, texture, getGLProgramState(), drawn, quad, transform, flags)) {
        quadCommand.init(globalZOrder, texture, getGLProgramState(), drawn, &quad, 1, transform, flags);
        renderer->addCommand(&quadCommand);
    }
}

BlendFunc Sprite::drawnBlendFunc() const {
    return texture == nullptr ? blendFunc
                              : DrawnBlendFunc(blendFunc, opacityModifyRGB, texture->hasPremultipliedAlpha());
}

bool Sprite::premultipliesColour() const {
    // Premultiplied texels under premultiplied blending need their vertex colour scaled by the
    // opacity too, or a translucent sprite adds its whole colour; the flag itself stays as set.
    return opacityModifyRGB || (texture != nullptr && texture->hasPremultipliedAlpha() &&
                                blendFunc.src == BlendFunc::ALPHA_PREMULTIPLIED.src);
}

// Counts the object, its strings and its mesh; the texture and the sprite frame are not included.
size_t Sprite::GetMemSize() const {
    return sizeof(*this) + polygon.filename.capacity() + polygon.getMeshBytes() + mergedFileName.capacity();
}

std::string Sprite::getDescription() const {
    return formatText("<Sprite | Tag = %d, TextureID = hidden>", static_cast<int>(tag));
}

void Sprite::copyProperties(const Node* model) {
    Node::copyProperties(model);
    const auto* sprite = dynamic_cast<const Sprite*>(model);
    if (sprite == nullptr) {
        return;
    }
    setAnchorPoint(sprite->getAnchorPoint());
    setPosition(sprite->getPosition());
    setFlippedX(sprite->isFlippedX());
    setFlippedY(sprite->isFlippedY());
    // The model's getSpriteFrame builds a frame from what it shows now, so the copy also takes
    // over a rect that was set without a frame.
    setSpriteFrame(sprite->getSpriteFrame());
    // Comes last because setSpriteFrame can change the texture, which runs applyTextureBlend; this
    // way the model's blend function is the one that stays.
    setBlendFunc(sprite->getBlendFunc());
}

Node* Sprite::createCloneInstance() const { return Sprite::create(); }

}  // namespace mirel2d
