/*
 * Draws a picture either whole or cut into pieces by cap insets, so that it can be stretched to
 * any content size. The create and init overloads narrow down to one init that hands the image,
 * its rectangle and the insets to updateWithSprite; only a whole file with default insets may be
 * served by a merged frame instead. The image and the pieces are kept apart from the node's
 * children, so shader programs, colour, opacity and the enter and exit calls are passed on to them
 * here by hand. Size and anchor changes only mark the positions dirty, while new insets cut the
 * pieces again from the stored geometry.
 */
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"

namespace mirel2d::ui {

Scale9Sprite::Scale9Sprite() {
    // The top byte of the visit flags holds the node kind and the lower 24 bits are kept: a kind
    // of 5 would be stored as 0x05000000. The cast comes before the shift so that it is done on an
    // unsigned value.
    setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24));
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scale9Sprite::~Scale9Sprite() {
    dropMergedFrame();
    releasePieces();
    // A non-null scale9Image stands for one reference owned by this object.
    if (scale9Image != nullptr) {
        scale9Image->release();
    }
}

Scale9Sprite* Scale9Sprite::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(), [](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithFile(file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithFile(file, rect); });
}

// The insets come first to tell this overload from the one taking a file and a rectangle, where
// the Rect selects a part of the picture.
Scale9Sprite* Scale9Sprite::create(const Rect& insets, const std::string& file) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithFile(insets, file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& insets) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithFile(file, rect, insets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& insets) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, insets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    Scale9Sprite* sprite = autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                                     [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name); });
    if (sprite == nullptr) {
        log("Could not allocate Scale9Sprite()");
    }
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& insets) {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(),
                                     [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, insets); });
}

// Passes on the image with its stored rectangle, rotation, offset and original size, and replaces
// only the insets. State, flips and scale are not carried over. Without an image the new sprite
// starts out empty, since init accepts null.
Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& insets) const {
    return autoreleasedIfInitialised(new (std::nothrow) Scale9Sprite(), [&](Scale9Sprite* s) {
        return s->init(scale9Image, spriteRect, spriteFrameRotated, offset, originalSize, insets);
    });
}

bool Scale9Sprite::init() { return init(nullptr, Rect::ZERO, Rect::ZERO); }

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& insets) {
    return init(sprite, rect, false, insets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& insets) {
    // A bare rectangle counts as an untrimmed picture: no offset, and an original size equal to
    // its own.
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, insets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& frameOffset,
                        const Size& frameOriginalSize, const Rect& insets) {
    // A null sprite is accepted and leaves the object without a picture; this is how the plain
    // create() works. Callers for which a missing sprite is a failure test for it before they get
    // here.
    if (sprite != nullptr) {
        updateWithSprite(sprite, rect, rotated, frameOffset, frameOriginalSize, insets);
    }
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file) { return initWithFile(file, Rect::ZERO); }

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithFile(file, rect, Rect::ZERO);
}

bool Scale9Sprite::initWithFile(const Rect& insets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, insets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& insets) {
    bool result = false;
    // A true return means the merged frame has dealt with the file, and result then holds the
    // outcome, which may be false. It is asked only when neither a rectangle nor insets are given,
    // and before the test for an empty name.
    if (rect == Rect::ZERO && insets == Rect::ZERO && initFromMergedFrame(file, &result)) {
        return result;
    }
    // An empty name succeeds without a picture, whereas a file that gives no sprite fails.
    if (file.empty()) {
        return true;
    }
    Sprite* sprite = Sprite::create(file);
    if (sprite == nullptr) {
        return false;
    }
    // The whole picture goes through its frame; a part of it, through the rectangle. Either way
    // the insets are the caller's.
    if (rect == Rect::ZERO) {
        // This sprite serves only to obtain the frame: initWithSpriteFrame builds another one from
        // it. If there is no frame, the zero rectangle is passed on as it is.
        if (SpriteFrame* frame = sprite->getSpriteFrame()) {
            return initWithSpriteFrame(frame, insets);
        }
    }
    return init(sprite, rect, insets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame) { return initWithSpriteFrame(frame, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& insets) {
    if (frame == nullptr) {
        return false;
    }
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (sprite == nullptr) {
        return false;
    }
    // The frame's offset and original size go along, so that a trimmed frame keeps its place
    // within the untrimmed picture.
    return init(sprite, frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(), insets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrameName(name, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& insets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) {
        return false;
    }
    return initWithSpriteFrame(frame, insets);
}

bool Scale9Sprite::initFromBatchNodeTexture(Node* batchNode, const Rect& rect, const Rect& insets) {
    return initFromBatchNodeTexture(batchNode, rect, false, insets);
}

bool Scale9Sprite::initFromBatchNodeTexture(Node* batchNode, const Rect& rect, bool rotated, const Rect& insets) {
    // The cast gives null both for a null node and for a node that carries no texture, so either
    // one ends in false.
    auto* textured = dynamic_cast<TextureProtocol*>(batchNode);
    if (textured == nullptr) {
        return false;
    }
    Sprite* sprite = Sprite::createWithTexture(textured->getTexture());
    if (sprite == nullptr) {
        return false;
    }
    return init(sprite, rect, rotated, insets);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& insets) {
    // A null frame keeps the present picture and insets.
    if (frame == nullptr) {
        return;
    }
    Sprite* sprite = Sprite::createWithTexture(frame->getTexture());
    updateWithSprite(sprite, frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(),
                     insets);
    // Turns the inset rectangle into distances from the four edges, read against originalSize
    // after the update. For an original of 100 by 60 and insets at (20, 10) sized 50 by 30, right
    // is 100 - 20 - 50 = 30 and bottom is 60 - 10 - 30 = 20.
    insetLeft = insets.origin.x;
    insetTop = insets.origin.y;
    insetRight = originalSize.width - insetLeft - insets.size.width;
    insetBottom = originalSize.height - insetTop - insets.size.height;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    // Copied before the update and put back at the end, so that new insets never change the size
    // the caller has set. Putting it back also marks the positions dirty.
    const Size content = getContentSize();
    updateWithSprite(scale9Image, spriteRect, spriteFrameRotated, offset, originalSize, insets);
    insetLeft = insets.origin.x;
    insetTop = insets.origin.y;
    insetRight = originalSize.width - insetLeft - insets.size.width;
    insetBottom = originalSize.height - insetTop - insets.size.height;
    setContentSize(content);
}

namespace {

// The cap insets the four edge insets describe; all zero gives the default cut.
Rect insetsRect(float left, float top, float right, float bottom, const Size& original) {
    if (left == 0.0f && top == 0.0f && right == 0.0f && bottom == 0.0f) {
        return Rect::ZERO;
    }
    // The reverse of the sums in setCapInsets: edges 20, 10, 30 and 20 on an original of 100 by 60
    // give the rectangle (20, 10, 50, 30). Nothing is clamped, so edges that add up to more than
    // the original give a negative size.
    return Rect(left, top, original.width - left - right, original.height - top - bottom);
}

}  // namespace

void Scale9Sprite::setInsetLeft(float value) {
    // The edge is stored first because the rectangle is built from all four members. setCapInsets
    // then derives the four again from that rectangle, and the other three setters work the same
    // way.
    insetLeft = value;
    setCapInsets(insetsRect(insetLeft, insetTop, insetRight, insetBottom, originalSize));
}

void Scale9Sprite::setInsetTop(float value) {
    insetTop = value;
    setCapInsets(insetsRect(insetLeft, insetTop, insetRight, insetBottom, originalSize));
}

void Scale9Sprite::setInsetRight(float value) {
    insetRight = value;
    setCapInsets(insetsRect(insetLeft, insetTop, insetRight, insetBottom, originalSize));
}

void Scale9Sprite::setInsetBottom(float value) {
    insetBottom = value;
    setCapInsets(insetsRect(insetLeft, insetTop, insetRight, insetBottom, originalSize));
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    setContentSize(size);
    preferredSize = size;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Only the flag is set here, so several changes of size in a row cost one repositioning.
    positionsDirty = true;
}

void Scale9Sprite::setAnchorPoint(const Vec2& point) {
    Node::setAnchorPoint(point);
    // While the picture is drawn whole, the image has to share this node's anchor; with the pieces
    // in use it is left alone.
    if (!scale9Enabled && scale9Image != nullptr) {
        scale9Image->setAnchorPoint(point);
        positionsDirty = true;
    }
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    // Setting the same value again must not throw the pieces away and cut them anew.
    if (enabled == scale9Enabled) {
        return;
    }
    scale9Enabled = enabled;
    setSceneGraphChanged(true);
    // The old pieces go in both directions. When turning on, they are cut again from the stored
    // geometry and capInsets; without an image only the flag is kept.
    releasePieces();
    markTransformDirty();
    if (scale9Enabled && scale9Image != nullptr) {
        updateWithSprite(scale9Image, spriteRect, spriteFrameRotated, offset, originalSize, capInsets);
    }
    positionsDirty = true;
}

void Scale9Sprite::unloadSprite() {
    releasePieces();
    if (scale9Image != nullptr) {
        scale9Image->release();
        // Cleared so that the destructor does not release the same reference a second time.
        scale9Image = nullptr;
    }
    // Cutting into pieces is off from here on, until it is enabled again.
    scale9Enabled = false;
    setSceneGraphChanged(true);
}

void Scale9Sprite::setState(State value) {
    const char* program = nullptr;
    switch (value) {
        case State::NORMAL:
            program = "ShaderPositionTextureColor_noMVP";
            break;
        case State::GRAY:
            program = "ShaderPositionTextureColorGray_noMVP";
            break;
        case State::CUSTOM:
            program = "ShaderPositionTextureColorCustom_noMVP";
            break;
    }
    // A value outside the enumeration changes neither the state nor the program.
    if (program == nullptr) {
        return;
    }
    GLProgramState* programState = GLProgramState::getOrCreateWithGLProgramName(program);
    state = value;
    applyProgramState(programState);
}

// The image gets the program in both modes, so it does not keep an old one while the pieces have
// the new. Pieces are reached only while cutting is enabled.
void Scale9Sprite::applyProgramState(GLProgramState* programState) {
    if (scale9Image != nullptr) {
        scale9Image->setGLProgramState(programState);
    }
    if (scale9Enabled) {
        for (Sprite* piece : pieceList) {
            piece->setGLProgramState(programState);
        }
    }
}

// Leaves state untouched, so after this call the state need not match the program in use.
void Scale9Sprite::setGLProgramState(GLProgramState* programState) { applyProgramState(programState); }

void Scale9Sprite::setGLProgram(GLProgram* program) {
    if (scale9Image != nullptr) {
        scale9Image->setGLProgram(program);
    }
    if (scale9Enabled) {
        for (Sprite* piece : pieceList) {
            piece->setGLProgram(program);
        }
    }
}

void Scale9Sprite::resetGLProgram() {
    if (scale9Image != nullptr) {
        scale9Image->resetGLProgram();
    }
    if (scale9Enabled) {
        for (Sprite* piece : pieceList) {
            piece->resetGLProgram();
        }
    }
}

void Scale9Sprite::setFlippedX(bool flipped) {
    // The scale is read under the old flag and written back under the new one. With a scale of 2,
    // flipping stores -2 while getScaleX still answers 2. Were the flag set first, the read would
    // give -2 and the write 2, and nothing would be mirrored. Repeating the same value changes
    // nothing.
    const float s = getScaleX();
    flippedX = flipped;
    setScaleX(s);
}

void Scale9Sprite::setFlippedY(bool flipped) {
    const float s = getScaleY();
    flippedY = flipped;
    setScaleY(s);
}

// A flip lives only in the sign of the stored scale. The getter takes the sign off again, so
// callers see the scale they set.
void Scale9Sprite::setScaleX(float s) { Node::setScaleX(flippedX ? -s : s); }

float Scale9Sprite::getScaleX() const { return flippedX ? -Node::getScaleX() : Node::getScaleX(); }

void Scale9Sprite::setScaleY(float s) { Node::setScaleY(flippedY ? -s : s); }

float Scale9Sprite::getScaleY() const { return flippedY ? -Node::getScaleY() : Node::getScaleY(); }

void Scale9Sprite::setScale(float s) {
    // Goes through this class's own setters so that a flip survives a new scale; the depth axis
    // has no flip.
    setScaleX(s);
    setScaleY(s);
    setScaleZ(s);
}

// The depth scale keeps its value, unlike in the overload with one factor.
void Scale9Sprite::setScale(float x, float y) {
    setScaleX(x);
    setScaleY(y);
}

void Scale9Sprite::onEnter() {
    Node::onEnter();
    // The base call does not reach the pieces, as they are not among the children. The four
    // methods that follow repeat this order, the node first and then its pieces.
    for (Sprite* piece : pieceList) {
        piece->onEnter();
    }
}

void Scale9Sprite::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (Sprite* piece : pieceList) {
        piece->onEnterTransitionDidFinish();
    }
}

void Scale9Sprite::onExit() {
    Node::onExit();
    for (Sprite* piece : pieceList) {
        piece->onExit();
    }
}

void Scale9Sprite::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    for (Sprite* piece : pieceList) {
        piece->onExitTransitionDidStart();
    }
}

void Scale9Sprite::cleanup() {
    Node::cleanup();
    for (Sprite* piece : pieceList) {
        piece->cleanup();
    }
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is formed as an int, at most 65025, and rounded down: 128 under a parent of 128
    // gives 16384 / 255 = 64.
    displayedOpacity = static_cast<uint8_t>(realOpacity * parentOpacity / 255);
    updateColor();
    if (scale9Image != nullptr) {
        scale9Image->updateDisplayedOpacity(displayedOpacity);
    }
    for (Sprite* piece : pieceList) {
        piece->updateDisplayedOpacity(displayedOpacity);
    }
    // The image and pieces are this node's own picture and follow its opacity regardless; the
    // cascade flag governs only the children.
    if (cascadeOpacityEnabled) {
        for (Node* child : children) {
            child->updateDisplayedOpacity(displayedOpacity);
        }
    }
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled on its own and rounded down: 200 under a parent value of 100 gives
    // 20000 / 255 = 78. A parent value of 255 leaves the channel unchanged.
    displayedColor = Color3B(static_cast<uint8_t>(realColor.r * parentColor.r / 255),
                             static_cast<uint8_t>(realColor.g * parentColor.g / 255),
                             static_cast<uint8_t>(realColor.b * parentColor.b / 255));
    updateColor();
    if (scale9Image != nullptr) {
        scale9Image->updateDisplayedColor(displayedColor);
    }
    for (Sprite* piece : pieceList) {
        piece->updateDisplayedColor(displayedColor);
    }
    if (cascadeColorEnabled) {
        for (Node* child : children) {
            child->updateDisplayedColor(displayedColor);
        }
    }
}

void Scale9Sprite::disableCascadeOpacity() {
    displayedOpacity = realOpacity;
    for (Node* child : children) {
        // 255 is the neutral parent opacity: 180 * 255 / 255 is 180 again, so the child shows its
        // own opacity.
        child->updateDisplayedOpacity(255);
    }
    for (Sprite* piece : pieceList) {
        piece->updateDisplayedOpacity(255);
    }
}

void Scale9Sprite::disableCascadeColor() {
    for (Node* child : children) {
        // White is the neutral parent colour, with 255 in each channel, so this node's tint no
        // longer enters the result.
        child->updateDisplayedColor(Color3B::WHITE);
    }
    for (Sprite* piece : pieceList) {
        piece->updateDisplayedColor(Color3B::WHITE);
    }
    if (scale9Image != nullptr) {
        scale9Image->updateDisplayedColor(Color3B::WHITE);
    }
}

size_t Scale9Sprite::GetMemSize() const {
    // Counts the reserved capacity of the piece array and of the path, not the sprites the array
    // points to.
    return sizeof(*this) + pieceList.capacity() * sizeof(Sprite*) + mergedFramePath.capacity();
}

}  // namespace mirel2d::ui
