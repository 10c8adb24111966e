#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/ui/rich_element.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

// Elements laid out into wrapped rows: labels for text (broken where the measured letters stop
// fitting), sprites for images, the caller's nodes, underline bands, and touches on links passed
// to a callback. The layout is rebuilt lazily, at the next draw or formatText, after any change.
class RichText : public Widget {
public:
    static constexpr uint8_t kNodeKind = 12;
    // The longest markup, and the longest text of one element, in bytes: every row of text is a
    // label of its own, so a text past it (a crafted chat line) would cost memory far beyond its
    // size. It is refused with a warning.
    static constexpr size_t kMaxTextLength = 64 * 1024;
    // Each row holds labels of its own (some 9 KB a row): a text laid out in rows narrower than its
    // letters shows this many rows and leaves out the rest.
    static constexpr size_t kMaxRows = 4096;
    enum HorizontalAlign : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
    enum VerticalAlign : int32_t { BOTTOM = 0, MID = 1, TOP = 2 };
    using ccRichTextTouchCallback = std::function<void(RichElement*, Touch*, Event*)>;

    static RichText* create();
    // The markup's tags: size, fontname, outline, shadow, link, img, color, u and br.
    static RichText* create(std::string str, const std::string& fontFile, float fontSize, const Size& size);
    static RichText* create(std::string str, const std::string& fontFile, float fontSize, const Size& size,
                            const Color4B& color);

    ~RichText() override;
    std::string getDescription() const override { return "RichText"; }
    bool initWithStr(std::string str, const std::string& fontFile, float fontSize, const Size& size,
                     const Color4B& color = Color4B(255, 255, 255, 255));

    // Only the renderer container's anchor: the rich text's own stays.
    void setAnchorPoint(const Vec2& point) override;
    const Vec2& getAnchorPoint() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override { return elementRenderersContainer; }
    Size getVirtualRendererSize() const override;

    virtual int32_t getTouchPriority() const { return touchPriority; }
    virtual void setTouchPriority(int32_t priority) { touchPriority = priority; }

    void pushBackElement(RichElement* element);
    // An index outside 0..count is refused.
    void insertElement(RichElement* element, int32_t index);
    void removeElement(int32_t index);
    void removeElement(RichElement* element);
    RichElement* getElement(int32_t index) const;
    int32_t getElementCount() const { return static_cast<int32_t>(richElements.size()); }
    // Empties the list and the display at once.
    void clear();
    void setHorizontalAlign(int32_t alignWay);
    void setVerticalAlign(int32_t alignWay);
    // Shown at the next formatting.
    void setVerticalSpace(float space) { verticalSpace = space; }
    void addElementTouchEventListener(const ccRichTextTouchCallback& callback) { touchCallback = callback; }

    void formatText();
    void addNewLine();
    const std::vector<float>& getLineHeights() const { return lineHeights; }
    const std::vector<float>& getLineWidths() const { return lineWidths; }

protected:
    RichText();

    void createRenderers() override;
    void adaptRenderers() override { formatText(); }
    void visitHelper_preVisit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    bool isDrawAllowed() const override { return isEnabled(); }

private:
    void pushRendererToCurrentLine(Node* renderer);
    void placeNodeElement(Node* renderer, RichElement* element);
    void placeImageElement(const std::string& filePath, const Color3B& color, uint8_t opacity, RichElement* element);
    void placeTextElement(RichElementText* textElement, RichElement* element);
    void placeLabel(Node* label, RichElement* element);
    void layoutRenderers();
    void layoutSingleRow();
    void layoutRows();
    void placeInContainer(Node* renderer, float x, float y);
    bool dispatchElementTouch(Touch* touch, Event* event);
    void markFormatDirty() { formatTextDirty = true; }
    void dropRenderers();

    int32_t touchPriority = -1;
    bool formatTextDirty = true;
    bool rowsFull = false;
    Vector<RichElement*> richElements;
    std::vector<std::unique_ptr<Vector<Node*>>> elementRenders;
    float leftSpaceWidth = 0.0f;
    float verticalSpace = 0.0f;
    Node* elementRenderersContainer = nullptr;
    Vector<Node*> touchableRenderers;
    ccRichTextTouchCallback touchCallback;
    int32_t horizontalAlign = LEFT;
    int32_t verticalAlign = BOTTOM;
    std::vector<float> lineHeights;
    std::vector<float> lineWidths;
};

}  // namespace mirel2d::ui
