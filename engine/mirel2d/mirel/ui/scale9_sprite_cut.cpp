// Taking an image, cutting it into its nine pieces and placing them before a draw.
#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "engine/mirel2d/mirel/ui/sliced_polygon_mesh.h"

namespace mirel2d::ui {
namespace {

// The part of `bounds` inside `area`; an empty overlap keeps the larger origin with no size.
Rect pieceIntersection(const Rect& bounds, const Rect& area) {
    // A corner of (0,0,20,20) against a covered area of (10,10,80,40) gives (10,10,10,10). When
    // the two don't meet, the subtraction goes negative and is clamped to zero below, which
    // takePiece treats as no piece.
    const float x = std::max(bounds.getMinX(), area.getMinX());
    const float y = std::max(bounds.getMinY(), area.getMinY());
    const float width = std::min(bounds.getMaxX(), area.getMaxX()) - x;
    const float height = std::min(bounds.getMaxY(), area.getMaxY()) - y;
    return Rect(x, y, std::max(width, 0.0f), std::max(height, 0.0f));
}

// A rectangle of the untrimmed image moved into texture space: translated by the image's origin,
// or, for an image stored turned a quarter clockwise, turned with it (the origin of the turned
// bounding box, the size kept).
Rect pieceIntoTexture(const Rect& bounds, const Rect& original, bool rotated) {
    if (!rotated) {
        return Rect(bounds.origin.x + original.origin.x, bounds.origin.y + original.origin.y, bounds.size.width,
                    bounds.size.height);
    }
    // Texture x runs along the image's height here, from its bottom up, and texture y along its
    // width. For a 30 by 60 image at (0,0), the piece (0,0,10,20) lands at x = 60 - 0 - 20 = 40, y
    // = 0, still sized 10 by 20 in image terms.
    return Rect(original.origin.x + original.size.height - bounds.origin.y - bounds.size.height,
                original.origin.y + bounds.origin.x, bounds.size.width, bounds.size.height);
}

// A stretch factor; a zero-sized centre keeps its pieces at scale 1.
float pieceStretch(float available, float centre) { return centre != 0.0f ? available / centre : 1.0f; }

}  // namespace

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& insets) {
    // A zero rect passes a zero size along too, and the full overload then replaces both with the
    // texture's size.
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, insets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& frameOffset,
                                    const Size& frameOriginalSize, const Rect& insets) {
    // Recutting the same sprite with the same rectangle, for instance with new insets, keeps the
    // reload listener; another image or rectangle ends it.
    if (mergedFrameListener != nullptr && (sprite != scale9Image || rect != spriteRect)) {
        dropMergedFrame();
    }
    // Read before anything is replaced, so that the same values can be set again once the new
    // pieces exist.
    const uint8_t opacity = getOpacity();
    const Color3B color = getColor();
    releasePieces();
    if (sprite != nullptr) {
        if (sprite->getSpriteFrame() == nullptr) {
            return false;
        }
        // Only the first sprite is adopted and retained. Later ones just lend their frame, so
        // getSprite keeps answering the same object. A null sprite skips this block and recuts the
        // image already held.
        if (scale9Image == nullptr) {
            scale9Image = sprite;
            scale9Image->retain();
            setSceneGraphChanged(true);
        } else {
            scale9Image->setSpriteFrame(sprite->getSpriteFrame());
        }
    }
    if (scale9Image == nullptr || scale9Image->getSpriteFrame() == nullptr) {
        return false;
    }
    Rect cut = rect;
    if (cut == Rect::ZERO) {
        Texture2D* texture = scale9Image->getTexture();
        const Size textureSize = texture != nullptr ? texture->getContentSize() : Size::ZERO;
        cut = Rect(0, 0, textureSize.width, textureSize.height);
    }
    const Size size = frameOriginalSize == Size::ZERO ? cut.size : frameOriginalSize;
    // capInsets keeps what the caller gave, while innerCapInsets is the working copy that
    // cutPieces may replace with thirds. These fields must be set before cutPieces, which reads
    // the rectangle, offset, rotation and original size from them.
    capInsets = insets;
    spriteRect = cut;
    offset = frameOffset;
    spriteFrameRotated = rotated;
    originalSize = size;
    preferredSize = size;
    innerCapInsets = insets;
    if (scale9Enabled) {
        cutPieces();
    }
    setContentSize(size);
    // False on the first successful call, which therefore leaves opacity and colour alone.
    if (spritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    spritesGenerated = true;
    return true;
}

void Scale9Sprite::releasePieces() {
    if (!pieceList.empty()) {
        // The flattened visit order may still name the pieces going now.
        setSceneGraphChanged(true);
    }
    // Gives back the reference takePiece took for each piece; slots of skipped pieces are already
    // null.
    for (Sprite*& piece : pieces) {
        if (piece != nullptr) {
            piece->release();
            piece = nullptr;
        }
    }
    pieceList.clear();
}

void Scale9Sprite::cutPieces() {
    const float width = originalSize.width;
    const float height = originalSize.height;
    // Where the trimmed rectangle sits inside the untrimmed image, rounded up to a whole number. A
    // width of 101 holding a rectangle of 80 with no offset gives 10.5, so 11.
    const Vec2 offsetPosition(std::ceil((width - spriteRect.size.width) * 0.5f + offset.x),
                              std::ceil((height - spriteRect.size.height) * 0.5f + offset.y));
    if (innerCapInsets == Rect::ZERO) {
        innerCapInsets = Rect(width / 3, height / 3, width / 3, height / 3);
    }
    // The untrimmed image's rectangle in texture space, reaching beyond spriteRect by the trimmed
    // margin. When the image is stored turned, the two offsets swap axes.
    const Rect original =
        spriteFrameRotated
            ? Rect(spriteRect.origin.x - offsetPosition.y, spriteRect.origin.y - offsetPosition.x, width, height)
            : Rect(spriteRect.origin.x - offsetPosition.x, spriteRect.origin.y - offsetPosition.y, width, height);
    const float left = innerCapInsets.origin.x;
    const float centreWidth = innerCapInsets.size.width;
    const float right = width - left - centreWidth;
    const float top = innerCapInsets.origin.y;
    const float centreHeight = innerCapInsets.size.height;
    const float bottom = height - top - centreHeight;
    // Laid out in the order of Piece, since the array is indexed by it, with y growing downwards
    // from the top of the untrimmed image.
    std::array<Rect, kPieceCount> bounds{
        Rect(0, 0, left, top),
        Rect(left, 0, centreWidth, top),
        Rect(left + centreWidth, 0, right, top),
        Rect(0, top, left, centreHeight),
        Rect(left, top, centreWidth, centreHeight),
        Rect(left + centreWidth, top, right, centreHeight),
        Rect(0, top + centreHeight, left, bottom),
        Rect(left, top + centreHeight, centreWidth, bottom),
        Rect(left + centreWidth, top + centreHeight, right, bottom),
    };
    // Taken before clipping, because placePieces lays out by untrimmed sizes; trimmed margins then
    // still take up room.
    const Rect untrimmedTopLeft = pieceIntoTexture(bounds[TOP_LEFT], original, spriteFrameRotated);
    const Rect untrimmedCentre = pieceIntoTexture(bounds[CENTRE], original, spriteFrameRotated);
    const Rect untrimmedBottomRight = pieceIntoTexture(bounds[BOTTOM_RIGHT], original, spriteFrameRotated);
    const Rect covered(offsetPosition.x, offsetPosition.y, spriteRect.size.width, spriteRect.size.height);
    const bool overflowsX = innerCapInsets.getMaxX() > width;
    const bool overflowsY = innerCapInsets.getMaxY() > height;
    if (overflowsX && overflowsY) {
        logWithLevel(0, "Scale9Sprite capInsetsInternal > originalSize");
    } else {
        // Cuts away the parts that trimming removed, for which the texture holds no pixels of this
        // image. Must precede the move into texture space, as both rectangles are still in image
        // coordinates.
        for (Rect& piece : bounds) {
            piece = pieceIntersection(piece, covered);
        }
    }
    for (Rect& piece : bounds) {
        piece = pieceIntoTexture(piece, original, spriteFrameRotated);
    }
    topLeftSize = untrimmedTopLeft.size;
    centreSize = untrimmedCentre.size;
    bottomRightSize = untrimmedBottomRight.size;
    const Rect& trimmed = bounds[CENTRE];
    const Rect& untrimmed = untrimmedCentre;
    if (!spriteFrameRotated) {
        // How far trimming moved the centre piece's midpoint, with y negated because texture y
        // runs down and node y up. A centre of 20 to 80 trimmed to 30 to 80 moves from 50 to 55,
        // so x is 5.
        centreOffset =
            Vec2((trimmed.size.width / 2 + trimmed.origin.x) - (untrimmed.size.width / 2 + untrimmed.origin.x),
                 (untrimmed.size.height / 2 + untrimmed.origin.y) - (trimmed.size.height / 2 + trimmed.origin.y));
    } else {
        // Turned storage: the image's x lies along texture y, and its upward direction along
        // texture x, so y needs no negation here.
        centreOffset =
            Vec2(-((untrimmed.size.width / 2 + untrimmed.origin.y) - (trimmed.size.width / 2 + trimmed.origin.y)),
                 (trimmed.size.height / 2 + trimmed.origin.x) - (untrimmed.size.height / 2 + untrimmed.origin.x));
    }
    // This is the order the pieces enter pieceList: centre first, then edges, then corners.
    for (Piece piece : {CENTRE, TOP, BOTTOM, LEFT, RIGHT, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT}) {
        takePiece(piece, bounds[piece]);
    }
}

void Scale9Sprite::takePiece(Piece piece, const Rect& rect) {
    // Leaves the slot null, which placePieces checks for.
    if (rect.size.width <= 0.0f || rect.size.height <= 0.0f) {
        return;
    }
    Sprite* sprite = Sprite::createWithTexture(scale9Image->getTexture(), rect, spriteFrameRotated);
    if (sprite == nullptr) {
        return;
    }
    // The reference held by the pieces array, released in releasePieces.
    sprite->retain();
    pieces[piece] = sprite;
    pieceList.pushBack(sprite);
    pieceOrderDirty = true;
    assignPieceMesh(*scale9Image, spriteRect, sprite, rect);
}

void Scale9Sprite::placePieces() {
    const Size& content = getContentSize();
    // Whatever the fixed corners leave over goes to the centre. With corners 20 and 20, a centre
    // of 60 and a content width of 160, sx is 120 / 60 = 2.
    const float sx = pieceStretch(content.width - topLeftSize.width - bottomRightSize.width, centreSize.width);
    const float sy = pieceStretch(content.height - topLeftSize.height - bottomRightSize.height, centreSize.height);
    const float rw = centreSize.width * sx;
    const float rh = centreSize.height * sy;
    const float left = topLeftSize.width;
    const float bottom = bottomRightSize.height;
    // The offset was measured in unstretched units, so it grows with the stretch: 5 at sx 2
    // becomes 10.
    const Vec2 shift(centreOffset.x * sx, centreOffset.y * sy);
    struct Placement {
        Piece piece;
        Vec2 anchor;
        Vec2 position;
        Vec2 scale;
    };
    // Each corner is anchored at the point where it touches the centre, so a trimmed corner stays
    // joined to its neighbours and the gap falls on the outside. Edges are anchored on their inner
    // side and stretch along one axis.
    const Placement placements[] = {
        {BOTTOM_LEFT, Vec2(1, 1), Vec2(left, bottom), Vec2(1, 1)},
        {BOTTOM_RIGHT, Vec2(0, 1), Vec2(left + rw, bottom), Vec2(1, 1)},
        {TOP_LEFT, Vec2(1, 0), Vec2(left, bottom + rh), Vec2(1, 1)},
        {TOP_RIGHT, Vec2(0, 0), Vec2(left + rw, bottom + rh), Vec2(1, 1)},
        {LEFT, Vec2(1, 0.5f), Vec2(left, rh * 0.5f + bottom + shift.y), Vec2(1, sy)},
        {RIGHT, Vec2(0, 0.5f), Vec2(left + rw, rh * 0.5f + bottom + shift.y), Vec2(1, sy)},
        {TOP, Vec2(0.5f, 0), Vec2(rw * 0.5f + left + shift.x, bottom + rh), Vec2(sx, 1)},
        {BOTTOM, Vec2(0.5f, 1), Vec2(rw * 0.5f + left + shift.x, bottom), Vec2(sx, 1)},
        {CENTRE, Vec2(0.5f, 0.5f), Vec2(rw * 0.5f + left + shift.x, rh * 0.5f + bottom + shift.y), Vec2(sx, sy)},
    };
    for (const Placement& placement : placements) {
        if (Sprite* sprite = pieces[placement.piece]) {
            sprite->setAnchorPoint(placement.anchor);
            sprite->setPosition(placement.position);
            sprite->setScale(placement.scale.x, placement.scale.y);
        }
    }
    // The whole image is placed as well, at the point of the content area matching its own anchor:
    // 200 by 100 with anchor (0.5, 0.5) gives (100, 50).
    if (scale9Image != nullptr) {
        const Vec2& anchor = scale9Image->getAnchorPoint();
        scale9Image->setPosition(content.width * anchor.x, content.height * anchor.y);
    }
    positionsDirty = false;
}

void Scale9Sprite::visitHelper_updateSlices() {
    if (positionsDirty) {
        placePieces();
    }
    if (pieceOrderDirty) {
        // Stable, so pieces that compare equal keep the order in which cutPieces added them.
        std::stable_sort(pieceList.begin(), pieceList.end(), comesBefore);
        pieceOrderDirty = false;
        setSceneGraphChanged(true);
    }
}

Vector<Node*> Scale9Sprite::getNineSliceRenderers() const {
    Vector<Node*> renderers;
    // Returns either the pieces or the whole image, never both, and an empty list when there is
    // neither.
    if (scale9Enabled) {
        for (Sprite* piece : pieceList) {
            renderers.pushBack(piece);
        }
    } else if (scale9Image != nullptr) {
        renderers.pushBack(scale9Image);
    }
    return renderers;
}

}  // namespace mirel2d::ui
