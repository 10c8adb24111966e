#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d {
class Label;
}  // namespace mirel2d

namespace mirel2d::ui {

// A line of text in a bitmap font: the label sizes the widget once a font file is set, and is
// scaled to the widget's size otherwise.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    // The readers' factory.
    static Ref* createInstance() { return create(); }
    static TextBMFont* create(const std::string& text, const std::string& fontFile);

    std::string getDescription() const override { return "TextBMFont"; }

    // An empty name is ignored; the text is not set again.
    void setFntFile(const std::string& fileName);
    const std::string& getFntFile() const { return fntFileName; }
    void setString(const std::string& text);
    const std::string& getString() const;
    int32_t getStringLength() const;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    TextBMFont() = default;

    Node* createCloneInstance() const override;
    void handleSizeChanged() override;
    void createRenderers() override;
    void adaptRenderers() override;
    void copyTypeProperties(const Widget* model) override;

private:
    Label* labelBMFontRenderer = nullptr;
    bool fntFileHasInit = false;
    std::string fntFileName;
    std::string stringValue;
    bool labelBMFontRendererAdaptDirty = true;
};

}  // namespace mirel2d::ui
