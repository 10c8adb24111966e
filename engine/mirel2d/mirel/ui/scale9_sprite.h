#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d {
class EventListenerCustom;
class GLProgram;
class GLProgramState;
class SpriteFrame;
}  // namespace mirel2d

namespace mirel2d::ui {

// An image that stretches without distorting its borders: cut by its cap insets into four
// corners, four edges and a centre, the corners keep their size while the edges stretch along one
// axis and the centre along both. The pieces are sprites kept in a list of the node's own (not
// children) and drawn by the node's visit; with slicing off the whole image draws as one sprite.
class Scale9Sprite : public Node {
public:
    enum class State : int32_t { NORMAL = 0, GRAY = 1, CUSTOM = 2 };

    // The pieces, in the order of their fields.
    enum Piece : size_t {
        TOP_LEFT = 0,
        TOP,
        TOP_RIGHT,
        LEFT,
        CENTRE,
        RIGHT,
        BOTTOM_LEFT,
        BOTTOM,
        BOTTOM_RIGHT,
        kPieceCount
    };

    static constexpr uint8_t kNodeKind = 10;

    // Null when the initialiser fails.
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    ~Scale9Sprite() override;
    Scale9Sprite(const Scale9Sprite&) = delete;
    Scale9Sprite& operator=(const Scale9Sprite&) = delete;

    size_t GetMemSize() const override;
    std::string getDescription() const override { return "Scale9Sprite"; }

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    // Fails for a null frame.
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    // True even without a sprite: then nothing is set.
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                      const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    // A node offering a texture, such as a sprite batch node.
    virtual bool initFromBatchNodeTexture(Node* batchNode, const Rect& rect, const Rect& capInsets);
    virtual bool initFromBatchNodeTexture(Node* batchNode, const Rect& rect, bool rotated, const Rect& capInsets);

    // Takes a new image and cuts it; false, with the pieces gone, when there is no usable image.
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    // The same image with other cap insets; null on failure.
    Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const;

    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const { return capInsets; }
    void setInsetLeft(float value);
    void setInsetTop(float value);
    void setInsetRight(float value);
    void setInsetBottom(float value);
    float getInsetLeft() const { return insetLeft; }
    float getInsetTop() const { return insetTop; }
    float getInsetRight() const { return insetRight; }
    float getInsetBottom() const { return insetBottom; }
    const Size& getOriginalSize() const { return originalSize; }
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize; }
    Sprite* getSprite() const { return scale9Image; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled; }
    // A value that is not a state changes nothing.
    void setState(State value);
    State getState() const { return state; }
    // Releases the image and its pieces and switches slicing off.
    void unloadSprite();

    // The pieces in drawing order, and one by its field (null when its rectangle was empty).
    const Vector<Sprite*>& getPieces() const { return pieceList; }
    Sprite* getPiece(Piece piece) const { return pieces[piece]; }
    const Rect& getSpriteRect() const { return spriteRect; }
    bool isSpriteFrameRotated() const { return spriteFrameRotated; }
    const Vec2& getCentreOffset() const { return centreOffset; }
    const std::string& getMergedFramePath() const { return mergedFramePath; }

    // Flipping reverses the sign of the scale the node draws with; the getters answer the scale set.
    virtual void setFlippedX(bool flipped);
    virtual bool isFlippedX() const { return flippedX; }
    virtual void setFlippedY(bool flipped);
    virtual bool isFlippedY() const { return flippedY; }
    void setScaleX(float s) override;
    float getScaleX() const override;
    void setScaleY(float s) override;
    float getScaleY() const override;
    void setScale(float s) override;
    void setScale(float x, float y) override;
    float getScale() const override { return getScaleX(); }

    void setAnchorPoint(const Vec2& point) override;
    void setContentSize(const Size& size) override;
    void setGLProgramState(GLProgramState* programState) override;
    void setGLProgram(GLProgram* program) override;
    virtual void resetGLProgram();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

    // Before drawing: places the pieces when their positions are stale and sorts a reordered list.
    virtual void visitHelper_updateSlices();

protected:
    Scale9Sprite();

    void visitHelper_nineSliceBefore(IRenderer*, const Mat4&, uint32_t) override { visitHelper_updateSlices(); }
    void visitHelper_nineSliceRefresh(IRenderer*, const Mat4&, uint32_t) override { visitHelper_updateSlices(); }
    Vector<Node*> getNineSliceRenderers() const override;

private:
    void releasePieces();
    void cutPieces();
    void placePieces();
    void takePiece(Piece piece, const Rect& rect);
    // The merged atlas's frame for the file, recorded with its reload listener; false when the
    // atlas does not serve it (result is left alone then).
    bool initFromMergedFrame(const std::string& file, bool* result);
    void listenForMergedReset();
    void reloadMergedFrame();
    void dropMergedFrame();
    void applyProgramState(GLProgramState* programState);

    bool spritesGenerated = false;
    Rect spriteRect;
    bool spriteFrameRotated = false;
    Rect innerCapInsets;
    bool positionsDirty = true;
    Sprite* scale9Image = nullptr;
    std::array<Sprite*, kPieceCount> pieces{};
    State state = State::NORMAL;
    bool scale9Enabled = true;
    Size topLeftSize;
    Size centreSize;
    Size bottomRightSize;
    Vec2 centreOffset;
    Size originalSize;
    Vec2 offset;
    Size preferredSize;
    Rect capInsets;
    float insetLeft = 0.0f;
    float insetTop = 0.0f;
    float insetRight = 0.0f;
    float insetBottom = 0.0f;
    Vector<Sprite*> pieceList;
    bool pieceOrderDirty = false;
    bool flippedX = false;
    bool flippedY = false;
    std::string mergedFramePath;
    EventListenerCustom* mergedFrameListener = nullptr;
};

}  // namespace mirel2d::ui
