#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/batch_command.h"

namespace mirel2d {

class Sprite;
class TextureAtlas;

// Draws every sprite below it from one texture with one batch command. The sprites' quads live in
// its atlas in the sprite tree's drawing order (negative local Z before the parent, the rest
// after); the descendants array lists the sprites in atlas order.
class SpriteBatchNode : public Node, public TextureProtocol {
public:
    static constexpr int32_t kDefaultCapacity = 29;

    static SpriteBatchNode* create(const std::string& file, ssize_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = kDefaultCapacity);

    ~SpriteBatchNode() override;

    size_t GetMemSize() const override { return sizeof(*this); }
    std::string getDescription() const override;
    bool init() override;
    bool initWithFile(const std::string& file, ssize_t capacity);
    // A capacity of 0 takes the default.
    bool initWithTexture(Texture2D* texture, ssize_t capacity);

    using Node::addChild;
    // The child is a Sprite of the batch's texture; without an atlas it is a plain child.
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeChildAtIndex(ssize_t index, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int32_t localZOrder) override;
    // Brings the atlas into the children's order.
    void sortAllChildren() override;
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blend) override { blendFunc = blend; }
    const BlendFunc& getBlendFunc() const override { return blendFunc; }
    void applyTextureBlend() { setOpacityModifyRGB(false); }

    TextureAtlas* getTextureAtlas() const { return textureAtlas; }
    const std::vector<Sprite*>& getDescendants() const { return descendants; }

    // The sprite and its children take quads at the end of the atlas.
    void appendChild(Sprite* sprite);
    // Its quad leaves the atlas and the later descendants move down.
    void removeSpriteQuad(Sprite* sprite);
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* sprite, int32_t z, int32_t tag);
    void insertQuadFromSprite(Sprite* sprite, ssize_t index);
    void reorderBatch(bool reorder) { reorderChildDirty = reorder; }
    ssize_t atlasIndexForChild(Sprite* sprite, int32_t z);
    ssize_t lastDescendantAtlasIndex(Sprite* sprite);
    ssize_t rebuildIndexInOrder(Node* parent, ssize_t index);
    // False, with a log line, when the atlas cannot grow (it then holds no quads).
    bool increaseAtlasCapacity();

protected:
    SpriteBatchNode();

private:
    // The child as a Sprite when the batch may take it, else null with the toolkit's line.
    Sprite* adoptable(Node* child) const;
    // Gives the sprite the running index, swapping quads and places with the one holding it.
    void updateAtlasIndex(Sprite* sprite, ssize_t* index);
    void swap(ssize_t oldIndex, ssize_t newIndex);

    TextureAtlas* textureAtlas = nullptr;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    BatchCommand batchCommand;
    std::vector<Sprite*> descendants;
};

}  // namespace mirel2d
