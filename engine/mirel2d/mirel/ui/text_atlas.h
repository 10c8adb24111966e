#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
class Label;
}  // namespace mirel2d

namespace mirel2d::ui {

// A string drawn from a character-map image: each character a fixed-size cell of one picture,
// the first cell showing the first character of the start map.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    // The readers' factory.
    static Ref* createInstance() { return create(); }
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int32_t itemWidth,
                             int32_t itemHeight, const std::string& startCharMap);

    std::string getDescription() const override { return "TextAtlas"; }

    // The first byte of the start map, signed, is the first cell's character (0 when empty).
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int32_t itemWidth,
                     int32_t itemHeight, const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const;
    int32_t getStringLength() const;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Label* getLabelRenderer() const { return labelAtlasRenderer; }
    bool isRendererAdaptDirty() const { return labelAtlasRendererAdaptDirty; }

protected:
    TextAtlas() = default;

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    Label* labelAtlasRenderer = nullptr;
    std::string stringValue;
    std::string charMapFileName;
    int32_t itemWidth = 0;
    int32_t itemHeight = 0;
    std::string startCharMap;
    bool labelAtlasRendererAdaptDirty = true;
};

}  // namespace mirel2d::ui
