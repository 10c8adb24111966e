/*
 * Turns a string into a row of textured quads, one per byte, cut from a grid of equal cells in a
 * single texture. The create and initWithString overloads meet in the one that takes a texture,
 * which sets up the atlas and then calls setString. From there updateAtlasValues writes positions,
 * texture coordinates and colours straight into the atlas, while updateColor later changes colours
 * alone. Both walk the stored text and stop at the atlas capacity, so text and capacity have to be
 * current before either runs.
 */
#include "engine/mirel2d/mirel/nodes/label_atlas.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {
namespace {

// Common end of the create functions: a label that failed to initialise gives up the reference
// made by new and becomes null, and a good one is autoreleased, so a caller that keeps it has to
// retain it.
LabelAtlas* Kept(LabelAtlas* label, bool initialised) {
    if (label == nullptr) {
        return nullptr;
    }
    if (!initialised) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

}  // namespace

// No initialiser runs here, so the label has no character map until an initWithString overload is
// called on it.
LabelAtlas* LabelAtlas::create() { return Kept(new (std::nothrow) LabelAtlas(), true); }

LabelAtlas* LabelAtlas::create(const std::string& label, const std::string& charMapFile, int32_t width, int32_t height,
                               int32_t startCharMap) {
    auto* atlas = new (std::nothrow) LabelAtlas();
    // The null test comes first so that a failed allocation skips initialisation; Kept then
    // returns null for it.
    return Kept(atlas, atlas != nullptr && atlas->initWithString(label, charMapFile, width, height, startCharMap));
}

LabelAtlas* LabelAtlas::create(const std::string& label, const std::string& plistFile) {
    auto* atlas = new (std::nothrow) LabelAtlas();
    return Kept(atlas, atlas != nullptr && atlas->initWithString(label, plistFile));
}

bool LabelAtlas::initWithString(const std::string& label, const std::string& charMapFile, int32_t width, int32_t height,
                                int32_t startCharMap) {
    // The file is turned into a texture through the director's texture cache, and the texture
    // overload does the rest.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    return initWithString(label, texture, width, height, startCharMap);
}

bool LabelAtlas::initWithString(const std::string& label, Texture2D* texture, int32_t width, int32_t height,
                                int32_t startCharMap) {
    // The byte length of the label is passed as the number of quads to make room for. On failure
    // neither the start character nor the text is touched.
    if (!initWithTexture(texture, width, height, static_cast<int32_t>(label.size()))) {
        return false;
    }
    // Has to be set before setString, which leads to updateAtlasValues, where this value is
    // subtracted from each byte.
    mapStartChar = startCharMap;
    setString(label);
    return true;
}

bool LabelAtlas::initWithString(const std::string& label, const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    const size_t slash = path.rfind('/');
    // The texture name in the list is relative to the folder of the list itself, so that folder is
    // put in front of it.
    const std::string folder = (slash == std::string::npos ? path : path.substr(0, slash)) + "/";
    const ValueMap dictionary = files->getValueMapFromFile(path);
    const float scale = currentDirectorFacts().contentScaleFactor;
    // Pixels become points here: an itemWidth of 32 at a scale factor of 2 gives 16, and the cast
    // drops any fraction. updateAtlasValues multiplies by the scale again when it measures cells
    // in the texture.
    const auto width = static_cast<int32_t>(valueForKey(dictionary, "itemWidth").asInt() / scale);
    const auto height = static_cast<int32_t>(valueForKey(dictionary, "itemHeight").asInt() / scale);
    initWithString(label, folder + valueForKey(dictionary, "textureFilename").asString(), width, height,
                   valueForKey(dictionary, "firstChar").asInt());
    return true;
}

// Length is counted in bytes, so a character encoded in several bytes takes several cells. Five
// bytes with 12-point cells give a content width of 60. A shorter text leaves the atlas total as
// it was, and quadsToDraw carries the new length.
void LabelAtlas::setString(const std::string& label) {
    const auto length = static_cast<ssize_t>(label.size());
    // Room is made before the quads are written, because updateAtlasValues cuts its count down to
    // the capacity.
    if (textureAtlas != nullptr && length > textureAtlas->getTotalQuads()) {
        textureAtlas->resizeCapacity(length);
    }
    text = label;
    updateAtlasValues();
    setContentSize(Size(static_cast<float>(length * itemWidth), static_cast<float>(itemHeight)));
    quadsToDraw = static_cast<int32_t>(length);
}

std::string LabelAtlas::getDescription() const {
    return formatText("<LabelAtlas | Tag = %d, Label = '%s'>", static_cast<int>(tag), text.c_str());
}

void LabelAtlas::updateAtlasValues() {
    const Texture2D* texture = textureAtlas != nullptr ? textureAtlas->getTexture() : nullptr;
    // The cell arithmetic below divides by itemsPerRow and by the texture's size, so a label
    // without a map stops here.
    if (itemsPerRow == 0 || texture == nullptr) {
        return;
    }
    const auto wide = static_cast<float>(texture->getPixelsWide());
    const auto high = static_cast<float>(texture->getPixelsHigh());
    // Texture coordinates are worked out in pixels, hence the scaling of the cell size; the vertex
    // positions further down stay in unscaled points.
    const float scale = ignoreContentScaleFactor ? 1.0f : currentDirectorFacts().contentScaleFactor;
    const float cellWidth = itemWidth * scale;
    const float cellHeight = itemHeight * scale;
    // Quads past a capacity the atlas could not reach are not written.
    const ssize_t count = std::min<ssize_t>(static_cast<ssize_t>(text.size()), textureAtlas->getCapacity());
    V3F_C4B_T2F_Quad* quads = textureAtlas->getQuads();
    const Color4B color = displayedColor4B(false);
    for (ssize_t i = 0; i < count; ++i) {
        // The cast to an unsigned byte wraps codes below the start character: with a start of 48,
        // byte 50 gives cell 2 and byte 32 gives cell 240.
        const auto cell = static_cast<int32_t>(static_cast<uint8_t>(text[static_cast<size_t>(i)] - mapStartChar));
        // Cell 33 with 16 items per row is column 1, row 2. With 32-pixel cells in a texture 512
        // pixels wide, left is 0.0625 and right is 0.125.
        const float left = static_cast<float>(cell % itemsPerRow) * cellWidth / wide;
        const float right = left + cellWidth / wide;
        // Rows count from v = 0, so the upper edge of a glyph has the smaller v, although its
        // vertices have the larger y.
        const float top = static_cast<float>(cell / itemsPerRow) * cellHeight / high;
        const float bottom = top + cellHeight / high;
        V3F_C4B_T2F_Quad& quad = quads[i];
        quad.tl.texCoords = Tex2F{left, top};
        quad.tr.texCoords = Tex2F{right, top};
        quad.bl.texCoords = Tex2F{left, bottom};
        quad.br.texCoords = Tex2F{right, bottom};
        const auto x = static_cast<float>(i * itemWidth);
        const auto nextX = static_cast<float>((i + 1) * itemWidth);
        const auto y = static_cast<float>(itemHeight);
        quad.bl.vertices = Vec3(x, 0, 0);
        quad.br.vertices = Vec3(nextX, 0, 0);
        quad.tl.vertices = Vec3(x, y, 0);
        quad.tr.vertices = Vec3(nextX, y, 0);
        quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;
    }
    if (count > 0) {
        // The quads were written through the raw pointer, so the atlas has to be told that they
        // changed.
        textureAtlas->setDirty(true);
        if (count > textureAtlas->getTotalQuads()) {
            // Raises the total by the difference alone: a total of 3 and a count of 5 add 2.
            textureAtlas->increaseTotalQuadsWith(count - textureAtlas->getTotalQuads());
        }
    }
}

// Recolours the existing quads without recomputing their cells or positions.
void LabelAtlas::updateColor() {
    if (textureAtlas == nullptr) {
        return;
    }
    Color4B color = displayedColor4B(false);
    if (opacityModifyRGB) {
        // AtlasNode::setColor keeps the base colour premultiplied by the opacity displayed when it
        // ran: scaled again, a translucent label drew too dark. The base colour, tinted as a parent
        // tints it, takes the opacity displayed now once.
        Color3B tint = Color3B::WHITE;
        if (const Node* above = getParent(); above != nullptr && above->isCascadeColorEnabled()) {
            tint = above->getDisplayedColor();
        }
        const double opacity = getDisplayedOpacity() / 255.0;
        // The tint is applied in integers and the opacity after it: base 200 with tint 128 gives
        // 100, and a displayed opacity of 128 brings that to 50. A white tint leaves the base as
        // it is. Alpha keeps the value from displayedColor4B.
        color.r = static_cast<uint8_t>(colorUnmodified.r * tint.r / 255 * opacity);
        color.g = static_cast<uint8_t>(colorUnmodified.g * tint.g / 255 * opacity);
        color.b = static_cast<uint8_t>(colorUnmodified.b * tint.b / 255 * opacity);
    }
    const ssize_t count = std::min<ssize_t>(static_cast<ssize_t>(text.size()), textureAtlas->getCapacity());
    V3F_C4B_T2F_Quad* quads = textureAtlas->getQuads();
    for (ssize_t i = 0; i < count; ++i) {
        // Works on a copy so that coordinates and positions carry over, then hands the whole quad
        // back through updateQuad.
        V3F_C4B_T2F_Quad quad = quads[i];
        quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;
        textureAtlas->updateQuad(&quad, i);
    }
}

}  // namespace mirel2d
