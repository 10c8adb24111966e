#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/nodes/atlas_node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"

namespace mirel2d {

// Text drawn from a character map: each byte less the map's start character (modulo 256)
// selects a cell, laid out left to right.
class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    static LabelAtlas* create();
    // Null on failure.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int32_t itemWidth,
                              int32_t itemHeight, int32_t startCharMap);
    // The map described by a property list ("textureFilename", "itemWidth", "itemHeight",
    // "firstChar"); cell sizes there are in pixels.
    static LabelAtlas* create(const std::string& text, const std::string& plistFile);

    bool initWithString(const std::string& text, const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight,
                        int32_t startCharMap);
    bool initWithString(const std::string& text, Texture2D* texture, int32_t itemWidth, int32_t itemHeight,
                        int32_t startCharMap);
    bool initWithString(const std::string& text, const std::string& plistFile);

    void setString(const std::string& label) override;
    const std::string& getString() const override { return text; }
    std::string getDescription() const override;
    void updateColor() override;
    void updateAtlasValues() override;

private:
    LabelAtlas() = default;

    std::string text;
    int32_t mapStartChar = 0;
};

}  // namespace mirel2d
