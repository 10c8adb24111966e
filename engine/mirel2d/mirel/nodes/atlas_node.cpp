/*
 * Draws cells of one texture through an atlas the node owns and a single quad command.
 * Initialisation creates the atlas, works out how many whole cells fit across the texture and sets
 * how many quads to draw; draw then submits the atlas's quads. When opacityModifyRGB is on, the
 * colour passed to Node is scaled by opacity, while colorUnmodified keeps the colour as it was
 * set.
 */
#include "engine/mirel2d/mirel/nodes/atlas_node.h"

#include <new>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {
namespace {

// Whole cells along one side: none for a cell without size.
int32_t CellsAcross(float side, int32_t cell) {
    // Written as a negated comparison so that a NaN side also gives 0. Partial cells are cut off:
    // a side of 100 with cells of 32 gives 3.
    if (cell <= 0 || !(side > 0.0f)) {
        return 0;
    }
    return static_cast<int32_t>(side / static_cast<float>(cell));
}

}  // namespace

AtlasNode* AtlasNode::create(const std::string& tile, int32_t tileWidth, int32_t tileHeight, int32_t itemsToRender) {
    auto* node = new (std::nothrow) AtlasNode();
    if (node != nullptr && node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender)) {
        node->autorelease();
        return node;
    }
    if (node != nullptr) {
        // A node whose initialisation failed still holds its creation reference, and releasing it
        // frees the node.
        node->release();
    }
    return nullptr;
}

AtlasNode::~AtlasNode() {
    // This drops the reference that came with creating the atlas in initWithTexture.
    if (textureAtlas != nullptr) {
        textureAtlas->release();
    }
}

bool AtlasNode::initWithTileFile(const std::string& tile, int32_t tileWidth, int32_t tileHeight,
                                 int32_t itemsToRender) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(tile);
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int32_t tileWidth, int32_t tileHeight, int32_t itemsToRender) {
    // Checked before anything changes, so a refused request leaves the node as it was. The ceiling
    // is 262144 quads, a count that is itself still accepted.
    if (itemsToRender > kMaxQuads) {
        logWithLevel(40, "AtlasNode: %d quads pass the ceiling of %d", itemsToRender, kMaxQuads);
        return false;
    }
    itemWidth = tileWidth;
    itemHeight = tileHeight;
    colorUnmodified = Color3B::WHITE;
    // Must be true before applyTextureBlend runs, so that getColor there returns the white just
    // stored in colorUnmodified and not Node's colour.
    opacityModifyRGB = true;
    blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // A repeated initialisation replaces the atlas, so the old one's reference is given up first.
    if (textureAtlas != nullptr) {
        textureAtlas->release();
    }
    textureAtlas = new (std::nothrow) TextureAtlas();
    if (textureAtlas == nullptr) {
        logWithLevel(0, "mirel2d: Could not initialize AtlasNode. Invalid Texture.");
        return false;
    }
    textureAtlas->initWithTexture(texture, itemsToRender);
    applyTextureBlend();
    // Comes after applyTextureBlend, which turns the flag off; the texture's premultiplied alpha
    // then decides its value.
    opacityModifyRGB = textureAtlas->getTexture() != nullptr && textureAtlas->getTexture()->hasPremultipliedAlpha();
    // Needs the cell size and the new atlas, both set above.
    calculateMaxItems();
    quadsToDraw = itemsToRender;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP"));
    return true;
}

void AtlasNode::calculateMaxItems() {
    const Texture2D* texture = textureAtlas != nullptr ? textureAtlas->getTexture() : nullptr;
    if (texture == nullptr) {
        itemsPerRow = itemsPerColumn = 0;
        return;
    }
    // The cell size must be in the same unit as the size chosen here: pixels when the content
    // scale factor is ignored, otherwise the texture's scaled content size.
    const Size size = ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    itemsPerColumn = CellsAcross(size.height, itemHeight);
    itemsPerRow = CellsAcross(size.width, itemWidth);
}

void AtlasNode::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    // A node not yet initialised has zero counts, so it returns before its null atlas is used.
    if (itemsPerRow == 0 || itemsPerColumn == 0) {
        return;
    }
    Texture2D* texture = textureAtlas->getTexture();
    const BlendFunc drawn =
        DrawnBlendFunc(blendFunc, opacityModifyRGB, texture != nullptr && texture->hasPremultipliedAlpha());
    // A negative quad count is drawn as none; without the clamp, the cast to size_t would make it
    // huge. The command is a member because the renderer is given its address.
    quadCommand.init(globalZOrder, texture, getGLProgramState(), drawn, textureAtlas->getQuads(),
                     static_cast<size_t>(std::max(quadsToDraw, 0)), transform, flags);
    renderer->addCommand(&quadCommand);
}

void AtlasNode::setColor(const Color3B& color) {
    colorUnmodified = color;
    Color3B shown = color;
    if (opacityModifyRGB) {
        // The product is computed as int, so it cannot overflow a byte before the division. A
        // channel of 200 at opacity 128 becomes 25600 / 255, cut to 100.
        shown.r = static_cast<uint8_t>(shown.r * displayedOpacity / 255);
        shown.g = static_cast<uint8_t>(shown.g * displayedOpacity / 255);
        shown.b = static_cast<uint8_t>(shown.b * displayedOpacity / 255);
    }
    Node::setColor(shown);
}

const Color3B& AtlasNode::getColor() const { return opacityModifyRGB ? colorUnmodified : Node::getColor(); }

void AtlasNode::setOpacity(uint8_t opacity) {
    // Node takes the opacity first because setColor scales by displayedOpacity. Scaling starts
    // from colorUnmodified each time, so repeated changes do not darken the colour step by step.
    Node::setOpacity(opacity);
    if (opacityModifyRGB) {
        setColor(colorUnmodified);
    }
}

void AtlasNode::setOpacityModifyRGB(bool value) {
    // Read before the flag changes, since getColor picks its source by that flag; setColor then
    // applies the same colour under the new rule.
    const Color3B kept = getColor();
    opacityModifyRGB = value;
    setColor(kept);
}

Texture2D* AtlasNode::getTexture() const { return textureAtlas != nullptr ? textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (textureAtlas == nullptr) {
        return;
    }
    textureAtlas->setTexture(texture);
    applyTextureBlend();
    // Set last, because applyTextureBlend has just switched the flag off. A null texture leaves it
    // off.
    opacityModifyRGB = texture != nullptr && texture->hasPremultipliedAlpha();
}

}  // namespace mirel2d
