#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/polygon_info.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

class EventListenerCustom;
class SpriteBatchNode;
class SpriteFrame;
class TextureAtlas;

// A textured rectangle: a whole texture, a part of one or a sprite frame (turned and trimmed),
// tinted by the displayed colour and opacity. Alone it queues one command a frame; inside a
// SpriteBatchNode it keeps its quad in the batch's atlas instead.
class Sprite : public Node, public TextureProtocol {
public:
    // Null on any failure.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    ~Sprite() override;

    size_t GetMemSize() const override;
    std::string getDescription() const override;

    void setScaleX(float s) override;
    void setScaleY(float s) override;
    void setScale(float x, float y) override;
    void setScale(float s) override;
    void setPosition(float x, float y) override;
    void setPosition(const Vec2& point) override;
    void setPositionZ(float z) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setAnchorPoint(const Vec2& point) override;
    void setVisible(bool value) override;
    void setRotation(float degrees) override;
    void setRotationSkewX(float degrees) override;
    void setRotationSkewY(float degrees) override;

    using Node::addChild;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int32_t localZOrder) override;
    void sortAllChildren() override;

    void copyProperties(const Node* model) override;
    Node* createCloneInstance() const override;

    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    const void* drawData() const override { return &texture; }
    // Batched sprites: writes the quad in batch space into the atlas when dirty.
    void updateTransform() override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return opacityModifyRGB; }
    bool init() override;
    void updateColor() override;

    // A null texture shows the 2x2 white texture.
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return texture; }
    void setBlendFunc(const BlendFunc& blend) override;
    const BlendFunc& getBlendFunc() const override { return blendFunc; }

    SpriteBatchNode* getBatchNode() const { return batchNode; }
    void setBatchNode(SpriteBatchNode* batch);
    // Through the merged sprite frames when they serve the image, else the texture cache.
    void setTexture(const std::string& filename);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    // Relative to the current sprite frame, keeping the current rotation.
    void setTextureRect(const Rect& rect);
    void setVertexRect(const Rect& rect) { textureRect = rect; }
    // Null clears the frame and changes nothing else.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame of that number of the animation cache's animation of that name; an unknown name or
    // a number outside its frames changes nothing (with a log line).
    void setDisplayFrameWithAnimationName(const std::string& animationName, int32_t frameIndex);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new frame of the sprite's texture, rectangle, offset and size.
    SpriteFrame* getSpriteFrame() const;
    SpriteFrame* displayFrame() const { return getSpriteFrame(); }
    bool isDirty() const { return dirty; }
    void setDirty(bool value) { dirty = value; }
    void resetGLProgram();

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithFile(const std::string& filename);

    void updateTextureCoords(const Rect& rect);
    void applyTextureBlend() { setOpacityModifyRGB(false); }
    // The blend function the sprite draws with: straight alpha in place of premultiplied alpha when
    // nothing premultiplied its colours.
    BlendFunc drawnBlendFunc() const;
    // Whether the vertex colours carry the opacity: when opacity modifies RGB, or for premultiplied
    // texels under premultiplied blending.
    bool premultipliesColour() const;
    void markReorderDirtyUpToBatch();
    void setDirtyRecursive(bool value);

    const Rect& getTextureRect() const { return textureRect; }
    bool isTextureRectRotated() const { return textureRectRotated; }
    const Vec2& getOffsetPosition() const { return offsetPosition; }
    bool isFlippedX() const { return flippedX; }
    void setFlippedX(bool value);
    bool isFlippedY() const { return flippedY; }
    void setFlippedY(bool value);
    // A copy, coloured with the displayed colour and opacity.
    void setPolygonMesh(const PolygonInfo& mesh);
    void removeTexture();

    const V3F_C4B_T2F_Quad& getQuad() const { return quad; }
    const PolygonInfo& getPolygonMesh() const { return polygon; }
    TextureAtlas* getTextureAtlas() const { return textureAtlas; }
    int32_t getAtlasIndex() const { return atlasIndex; }
    void setAtlasIndex(int32_t index) { atlasIndex = index; }
    const Mat4& getTransformToBatch() const { return transformToBatch; }
    const std::string& getMergedFileName() const { return mergedFileName; }

protected:
    Sprite();

private:
    // Whether the merged sprite frames served the image: the frame initialises the sprite (result
    // is the initialiser's) or replaces its frame.
    bool serveMergedFrame(const std::string& filename, bool forInit, bool* result);
    void dropMergedListener();
    void releaseMergedUse();
    // The rectangle the texture shows from a file: its content, or its sub-image record.
    static Rect textureFileRect(Texture2D* texture);
    void setLocalQuadPositions();
    void afterTransformChange();

    TextureAtlas* textureAtlas = nullptr;
    int32_t atlasIndex = -1;
    SpriteBatchNode* batchNode = nullptr;
    bool dirty = false;
    bool recursiveDirty = false;
    bool shouldBeHidden = false;
    Mat4 transformToBatch;
    SpriteFrame* spriteFrame = nullptr;
    QuadCommand quadCommand;
    TrianglesCommand trianglesCommand;
    Rect textureRect;
    bool textureRectRotated = false;
    Vec2 offsetPosition;
    Vec2 unflippedOffsetPositionFromCenter;
    // What the draw reads each frame, side by side from here (see drawData), on two cache lines.
    alignas(64) Texture2D* texture = nullptr;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool opacityModifyRGB = true;
    bool flippedX = false;
    bool flippedY = false;
    bool insideBounds = true;
    // Whether the polygon has vertices: the draw then queues its triangles.
    bool meshed = false;
    V3F_C4B_T2F_Quad quad{};
    PolygonInfo polygon;
    std::string mergedFileName;
    EventListenerCustom* mergedResetListener = nullptr;
};

}  // namespace mirel2d
