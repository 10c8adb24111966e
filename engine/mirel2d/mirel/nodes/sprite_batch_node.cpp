/*
 * Gathers the quads of a tree of sprites in one texture atlas and draws them with a single
 * command. For sprites that come in through addChild, place i in descendants, quad i in the atlas
 * and the sprite's atlas index i belong together, and code that moves one has to move all three.
 * New sprites go to the end and mark the order dirty; sortAllChildren later swaps them into
 * drawing order. The draw then has the children refresh their quads through updateTransform before
 * it queues the command, so a changed order shows once the sort has run.
 */
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {
namespace {

SpriteBatchNode* Autoreleased(SpriteBatchNode* batch) {
    if (batch != nullptr) {
        batch->autorelease();
    }
    return batch;
}

}  // namespace

// Null comes back only when the allocation fails. The initialiser's result is not passed on, so a
// caller who needs it has to call initWithFile directly.
SpriteBatchNode* SpriteBatchNode::create(const std::string& file, ssize_t capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode();
    if (batch != nullptr) {
        batch->initWithFile(file, capacity);
    }
    return Autoreleased(batch);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode();
    if (batch != nullptr) {
        batch->initWithTexture(texture, capacity);
    }
    return Autoreleased(batch);
}

// The tree walk leaves the children to the batch's own draw.
SpriteBatchNode::SpriteBatchNode() { setVisitFlags(visitFlags & ~kVisitChildren); }

SpriteBatchNode::~SpriteBatchNode() {
    // Sprites that outlive the batch draw alone; none keeps the atlas it is about to lose.
    for (Sprite* sprite : descendants) {
        sprite->setBatchNode(nullptr);
    }
    if (textureAtlas != nullptr) {
        textureAtlas->release();
    }
}

std::string SpriteBatchNode::getDescription() const {
    return formatText("<SpriteBatchNode | tag = %d>", static_cast<int>(tag));
}

// Starts with an empty texture; the capacity of 0 becomes kDefaultCapacity in initWithTexture.
bool SpriteBatchNode::init() {
    auto* empty = new Texture2D();
    empty->autorelease();
    return initWithTexture(empty, 0);
}

bool SpriteBatchNode::initWithFile(const std::string& file, ssize_t capacity) {
    return initWithTexture(Director::getInstance()->getTextureCache()->addImage(file), capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity) {
    blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    if (capacity == 0) {
        capacity = kDefaultCapacity;
    }
    // A repeated initialisation drops this batch's reference to the earlier atlas before making a
    // new one.
    if (textureAtlas != nullptr) {
        textureAtlas->release();
    }
    textureAtlas = new TextureAtlas();
    const bool made = textureAtlas->initWithTexture(texture, capacity);
    applyTextureBlend();
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor"));
    // A capacity the atlas refused (negative, or more quads than memory holds) is not reserved here either.
    if (!made) {
        return false;
    }
    children.reserve(static_cast<size_t>(capacity));
    descendants.reserve(static_cast<size_t>(capacity));
    return true;
}

Texture2D* SpriteBatchNode::getTexture() const {
    return textureAtlas != nullptr ? textureAtlas->getTexture() : nullptr;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (textureAtlas != nullptr) {
        textureAtlas->setTexture(texture);
    }
    applyTextureBlend();
}

// A null child takes the same path as a node of another type, since dynamic_cast turns null into
// null: one log line and a null result.
Sprite* SpriteBatchNode::adoptable(Node* child) const {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite == nullptr || !canAdopt(child)) {
        logWithLevel(0, "mirel2d: SpriteBatchNode: only a Sprite without a parent can be added");
        return nullptr;
    }
    return sprite;
}

// A batch without an atlas (a label before it has a font atlas) takes the sprite as a plain child.
void SpriteBatchNode::addChild(Node* child, int32_t localZOrder, const std::string& childName) {
    if (Sprite* sprite = adoptable(child)) {
        Node::addChild(child, localZOrder, childName);
        if (textureAtlas != nullptr) {
            appendChild(sprite);
        }
    }
}

void SpriteBatchNode::addChild(Node* child, int32_t localZOrder, int32_t childTag) {
    if (Sprite* sprite = adoptable(child)) {
        // The child joins the node tree first; appendChild then gives quads to it and to the
        // sprites below it.
        Node::addChild(child, localZOrder, childTag);
        if (textureAtlas != nullptr) {
            appendChild(sprite);
        }
    }
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) {
        return;
    }
    // Only a direct child gives up its quads here. Sprites deeper in the tree are removed through
    // their own parent's removeChild.
    if (auto* sprite = dynamic_cast<Sprite*>(child); sprite != nullptr && child->getParent() == this) {
        removeSpriteQuad(sprite);
    }
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeChildAtIndex(ssize_t index, bool cleanup) {
    if (index >= 0 && index < static_cast<ssize_t>(children.size())) {
        removeChild(children.at(static_cast<size_t>(index)), cleanup);
    }
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // The sprites are detached while the children lists still hold them; after the Node call some
    // may be gone, and the pointers in descendants must not be followed any more. The atlas is
    // then emptied in one call instead of quad by quad.
    for (Sprite* sprite : descendants) {
        sprite->setBatchNode(nullptr);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
    descendants.clear();
    if (textureAtlas != nullptr) {
        textureAtlas->removeAllQuads();
    }
}

void SpriteBatchNode::reorderChild(Node* child, int32_t localZOrder) {
    // An unchanged z order returns without asking for a new sort.
    if (child != nullptr && child->getLocalZOrder() != localZOrder) {
        Node::reorderChild(child, localZOrder);
    }
}

bool SpriteBatchNode::increaseAtlasCapacity() {
    if (textureAtlas == nullptr) {
        return false;
    }
    const ssize_t capacity = textureAtlas->getCapacity();
    // Grows by about a third: 29 becomes 40. The added 1 keeps tiny capacities growing under
    // integer division, as 0 becomes 1 and 1 becomes 2, where they would otherwise stay put.
    const ssize_t quantity = (capacity + 1) * 4 / 3;
    logWithLevel(0, "mirel2d: SpriteBatchNode: resizing TextureAtlas capacity from [%d] to [%d].",
                 static_cast<int>(capacity), static_cast<int>(quantity));
    if (!textureAtlas->resizeCapacity(quantity)) {
        logWithLevel(30, "%s : %s", "mirel2d::SpriteBatchNode::increaseAtlasCapacity",
                     "mirel2d: WARNING: Not enough memory to resize the atlas");
        return false;
    }
    return true;
}

// Puts the sprite and then, depth first, its child sprites at the end of both descendants and the
// atlas. That place ignores z order, hence the reorder mark.
void SpriteBatchNode::appendChild(Sprite* sprite) {
    if (textureAtlas == nullptr) {
        return;
    }
    reorderChildDirty = true;
    sprite->setBatchNode(this);
    // The quad inserted below may still hold corners in the sprite's own space; the dirty mark
    // makes updateTransform replace them before the batch draws.
    sprite->setDirty(true);
    if (textureAtlas->getTotalQuads() == textureAtlas->getCapacity()) {
        increaseAtlasCapacity();
    }
    descendants.push_back(sprite);
    const auto index = static_cast<int32_t>(descendants.size() - 1);
    sprite->setAtlasIndex(index);
    textureAtlas->insertQuad(&sprite->getQuad(), index);
    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) {
            appendChild(childSprite);
        }
    }
}

void SpriteBatchNode::removeSpriteQuad(Sprite* sprite) {
    if (textureAtlas != nullptr) {
        // The index has to be read before setBatchNode(nullptr) resets it to -1.
        textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    }
    sprite->setBatchNode(nullptr);
    const auto found = std::find(descendants.begin(), descendants.end(), sprite);
    if (found != descendants.end()) {
        // The later sprites move down with their quads: when index 2 of five goes, 3 and 4 become
        // 2 and 3. The recursion below reads the children's indices after this shift, so they
        // still name the right quads.
        for (auto later = found + 1; later != descendants.end(); ++later) {
            (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
        }
        descendants.erase(found);
    }
    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) {
            removeSpriteQuad(childSprite);
        }
    }
}

// Here z is both the z order and the atlas index. The sprite goes before the first descendant
// whose index is not smaller, so with 0, 2 and 5 present a z of 3 lands before 5. No quad is
// inserted, and the sprite's batch pointer is not set.
SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* sprite, int32_t z, int32_t childTag) {
    sprite->setAtlasIndex(z);
    const auto place = std::find_if(descendants.begin(), descendants.end(),
                                    [z](const Sprite* other) { return other->getAtlasIndex() >= z; });
    descendants.insert(place, sprite);
    Node::addChild(sprite, z, childTag);
    reorderBatch(false);
    return this;
}

// Needs an atlas, as the pointer is not checked. The sprite is added neither to descendants nor to
// the children.
void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    // One growth step may not reach the index: from capacity 29, index 50 takes two, to 40 and
    // then 54. If growing fails, the sprite is left untouched.
    while (index >= textureAtlas->getCapacity() || textureAtlas->getTotalQuads() == textureAtlas->getCapacity()) {
        if (!increaseAtlasCapacity()) {
            return;
        }
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(static_cast<int32_t>(index));
    textureAtlas->insertQuad(&sprite->getQuad(), index);
    // The dirty mark makes the following updateTransform write the batch-space corners at once
    // instead of waiting for the draw.
    sprite->setDirty(true);
    sprite->updateTransform();
}

// Follows the last child at each level, so it relies on sorted children. A last child that is not
// a Sprite ends the walk, and a childless sprite yields its own index.
ssize_t SpriteBatchNode::lastDescendantAtlasIndex(Sprite* sprite) {
    Sprite* last = sprite;
    while (!last->getChildren().empty()) {
        auto* child = dynamic_cast<Sprite*>(last->getChildren().back());
        if (child == nullptr) {
            break;
        }
        last = child;
    }
    return last->getAtlasIndex();
}

// Works out the slot from the previous sibling and the parent, so the sprite must already stand in
// its parent's sorted children.
ssize_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int32_t z) {
    Node* parentNode = sprite->getParent();
    if (parentNode == nullptr) {
        return 0;
    }
    const auto& siblings = parentNode->getChildren();
    const auto position = std::find(siblings.begin(), siblings.end(), sprite) - siblings.begin();
    auto* previous = position > 0 ? dynamic_cast<Sprite*>(siblings.at(static_cast<size_t>(position - 1))) : nullptr;
    if (parentNode == this) {
        return previous == nullptr ? 0 : lastDescendantAtlasIndex(previous) + 1;
    }
    auto* parentSprite = dynamic_cast<Sprite*>(parentNode);
    const ssize_t parentIndex = parentSprite != nullptr ? parentSprite->getAtlasIndex() : 0;
    if (previous == nullptr) {
        // With the parent at 4, a first child with negative z takes 4, the parent's own slot, to
        // be drawn before it; one with z of 0 or more takes 5.
        return z < 0 ? parentIndex : parentIndex + 1;
    }
    if ((previous->getLocalZOrder() < 0) == (z < 0)) {
        return lastDescendantAtlasIndex(previous) + 1;
    }
    // The previous sibling lies on the other side of the parent, so in sorted children this is the
    // first one drawn after it.
    return parentIndex + 1;
}

// Numbers a subtree in drawing order and returns the next free index. Starting from 0, a sprite
// with children at z -1, 0 and 2 gets 1, and the children 0, 2 and 3. Quads and descendants stay
// where they are. A node that is not a Sprite still uses up a number; the batch itself does not.
ssize_t SpriteBatchNode::rebuildIndexInOrder(Node* parentNode, ssize_t index) {
    const auto& kids = parentNode->getChildren();
    for (Node* child : kids) {
        if (child->getLocalZOrder() < 0) {
            index = rebuildIndexInOrder(child, index);
        }
    }
    if (parentNode != this) {
        if (auto* sprite = dynamic_cast<Sprite*>(parentNode)) {
            sprite->setAtlasIndex(static_cast<int32_t>(index));
        }
        ++index;
    }
    for (Node* child : kids) {
        if (child->getLocalZOrder() >= 0) {
            index = rebuildIndexInOrder(child, index);
        }
    }
    return index;
}

void SpriteBatchNode::sortAllChildren() {
    if (!reorderChildDirty) {
        return;
    }
    Node::sortAllChildren();
    // The whole tree has to be sorted before numbering starts, since updateAtlasIndex takes the
    // children in list order.
    for (Node* child : children) {
        child->sortAllChildren();
    }
    ssize_t index = 0;
    for (Node* child : children) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            updateAtlasIndex(sprite, &index);
        }
    }
}

// Gives out slots in drawing order: children with negative z, the sprite itself, then the rest.
// The index is shared by the whole walk and ends one past the last slot given.
void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, ssize_t* index) {
    bool given = false;
    auto give = [&] {
        const ssize_t old = sprite->getAtlasIndex();
        sprite->setAtlasIndex(static_cast<int32_t>(*index));
        sprite->setOrderOfArrival(0);
        if (old != *index) {
            // The sprite already carries its new index, so swap has to renumber only the sprite it
            // pushes out.
            swap(old, *index);
        }
        ++*index;
        given = true;
    };
    const auto& kids = sprite->getChildren();
    if (!kids.empty() && kids.front()->getLocalZOrder() >= 0) {
        give();
    }
    for (Node* child : kids) {
        if (!given && child->getLocalZOrder() >= 0) {
            give();
        }
        if (auto* childSprite = dynamic_cast<Sprite*>(child)) {
            updateAtlasIndex(childSprite, index);
        }
    }
    // Reached without a slot by a sprite that has no children, or whose children all have negative
    // z and so come before it.
    if (!given) {
        give();
    }
}

// Exchanges two quads along with their places in descendants. With A, B and C at 0, 1 and 2,
// moving C to 0 leaves C, B, A, and A is told its index is now 2. An index outside the list or the
// atlas's quads changes nothing.
void SpriteBatchNode::swap(ssize_t oldIndex, ssize_t newIndex) {
    const auto count = static_cast<ssize_t>(descendants.size());
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= count || newIndex >= count || textureAtlas == nullptr ||
        std::max(oldIndex, newIndex) >= textureAtlas->getTotalQuads()) {
        return;
    }
    V3F_C4B_T2F_Quad* quads = textureAtlas->getQuads();
    std::swap(quads[oldIndex], quads[newIndex]);
    // This must come before the list entries are exchanged, while newIndex still names the sprite
    // being pushed out.
    descendants[static_cast<size_t>(newIndex)]->setAtlasIndex(static_cast<int32_t>(oldIndex));
    std::swap(descendants[static_cast<size_t>(oldIndex)], descendants[static_cast<size_t>(newIndex)]);
}

void SpriteBatchNode::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    if (textureAtlas == nullptr || textureAtlas->getTotalQuads() == 0) {
        return;
    }
    // The tree walk skips the children, so their dirty quads are brought up to date here, before
    // the atlas is handed to the command.
    for (Node* child : children) {
        child->updateTransform();
    }
    // The sprites' colours are premultiplied only with their texels (Sprite::premultipliesColour).
    const Texture2D* texture = textureAtlas->getTexture();
    // An atlas without a texture counts as not premultiplied.
    const bool premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
    batchCommand.init(globalZOrder, getGLProgramState(), DrawnBlendFunc(blendFunc, premultiplied, premultiplied),
                      textureAtlas, transform, flags);
    // The renderer gets a pointer, so the command is a member of the batch and outlives this call.
    renderer->addCommand(&batchCommand);
}

}  // namespace mirel2d
