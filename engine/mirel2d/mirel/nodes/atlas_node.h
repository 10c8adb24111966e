#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"

namespace mirel2d {

class TextureAtlas;

// Equally sized cells cut from one texture (a character map or a tile sheet), drawn from its own
// atlas with one quad command; subclasses fill the quads. Cells of no width or height, or a
// missing texture, give no cells: such a node draws nothing.
class AtlasNode : public Node, public TextureProtocol {
public:
    // Quads a node may ask for (96 bytes each).
    static constexpr int32_t kMaxQuads = int32_t{1} << 18;

    // Null on failure.
    static AtlasNode* create(const std::string& tile, int32_t tileWidth, int32_t tileHeight, int32_t itemsToRender);

    ~AtlasNode() override;

    bool initWithTileFile(const std::string& tile, int32_t tileWidth, int32_t tileHeight, int32_t itemsToRender);
    bool initWithTexture(Texture2D* texture, int32_t tileWidth, int32_t tileHeight, int32_t itemsToRender);
    // Fills the quads from the node's state; nothing here.
    virtual void updateAtlasValues() {}

    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setOpacity(uint8_t opacity) override;
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return opacityModifyRGB; }

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blend) override { blendFunc = blend; }
    const BlendFunc& getBlendFunc() const override { return blendFunc; }
    void applyTextureBlend() { setOpacityModifyRGB(false); }

    TextureAtlas* getTextureAtlas() const { return textureAtlas; }
    int32_t getQuadsToDraw() const { return quadsToDraw; }
    void setQuadsToDraw(int32_t count) { quadsToDraw = count; }
    void setIgnoreContentScaleFactor(bool value) { ignoreContentScaleFactor = value; }
    int32_t getItemsPerRow() const { return itemsPerRow; }
    int32_t getItemsPerColumn() const { return itemsPerColumn; }
    const QuadCommand& getQuadCommand() const { return quadCommand; }

protected:
    AtlasNode() = default;
    void calculateMaxItems();

    int32_t itemsPerRow = 0;
    int32_t itemsPerColumn = 0;
    int32_t itemWidth = 0;
    int32_t itemHeight = 0;
    Color3B colorUnmodified;
    TextureAtlas* textureAtlas = nullptr;
    bool opacityModifyRGB = false;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    int32_t quadsToDraw = 0;
    bool ignoreContentScaleFactor = false;
    QuadCommand quadCommand;
};

}  // namespace mirel2d
