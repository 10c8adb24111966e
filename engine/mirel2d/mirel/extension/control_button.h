/*
 * Declares the button's per-state tables, the two nodes on show and the measures the layout works
 * with. The tables are the lasting record; the current title, colour, title node and background
 * are what needsLayout last took from them. Touch callbacks drive pushed and the highlight, the
 * highlight sets the state, and the state picks the table entries.
 */
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/extension/control.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d {
class SpriteFrame;
}  // namespace mirel2d

namespace mirel2d::extension {

// A push button: a title node over a nine-slice background, both kept per state with the NORMAL
// entry as the fallback. It lays itself out again on every change of state or entry and zooms a
// little while pressed.
class ControlButton : public Control {
public:
    // The tag lets setHighlighted stop a running zoom without touching actions under other tags.
    // The unsigned constant lies above the int32_t range and becomes -859111423.
    static constexpr int32_t kZoomActionTag = static_cast<int32_t>(0xCCCB0001u);
    static constexpr float kZoomDuration = 0.05f;

    static ControlButton* create();
    static ControlButton* create(Node* label, ui::Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    static ControlButton* create(ui::Scale9Sprite* background);
    ~ControlButton() override;

    bool init() override;
    // The other initialisers end here; it fails on a null title node or background.
    virtual bool initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* background);
    virtual bool initWithBackgroundSprite(ui::Scale9Sprite* background);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                     float fontSize);

    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void setEnabled(bool value) override;
    void setSelected(bool value) override;
    void setHighlighted(bool value) override;
    void needsLayout() override;

    virtual std::string getTitleForState(State state) const;
    virtual void setTitleForState(const std::string& title, State state);
    virtual Color3B getTitleColorForState(State state) const;
    virtual void setTitleColorForState(const Color3B& color, State state);
    virtual Node* getTitleLabelForState(State state) const;
    virtual void setTitleLabelForState(Node* label, State state);
    virtual void setTitleTTFForState(const std::string& fontName, State state);
    virtual std::string getTitleTTFForState(State state) const;
    virtual void setTitleTTFSizeForState(float size, State state);
    virtual float getTitleTTFSizeForState(State state) const;
    virtual void setTitleBMFontForState(const std::string& fontFile, State state);
    virtual std::string getTitleBMFontForState(State state) const;
    virtual ui::Scale9Sprite* getBackgroundSpriteForState(State state) const;
    virtual void setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state);
    virtual void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);
    virtual void setMargins(int32_t horizontal, int32_t vertical);

    virtual const Color3B& getCurrentTitleColor() const { return currentTitleColor; }
    virtual Node* getTitleLabel() const { return titleLabel; }
    // Replaces the retained node for the moment: the next layout puts the table's node back, so a
    // lasting change goes through setTitleLabelForState.
    virtual void setTitleLabel(Node* label);
    virtual ui::Scale9Sprite* getBackgroundSprite() const { return backgroundSprite; }
    // Lasts until the next layout in the same way; setBackgroundSpriteForState makes the lasting
    // change.
    virtual void setBackgroundSprite(ui::Scale9Sprite* sprite);
    virtual const Size& getPreferredSize() const { return preferredSize; }
    virtual void setPreferredSize(const Size& size);
    virtual bool getZoomOnTouchDown() const { return zoomOnTouchDown; }
    // The flag is read when the highlight is next set; changing it starts or stops no zoom by
    // itself.
    virtual void setZoomOnTouchDown(bool value) { zoomOnTouchDown = value; }
    virtual float getScaleRatio() const { return scaleRatio; }
    virtual void setScaleRatio(float value) { scaleRatio = value; }
    virtual const Vec2& getLabelAnchorPoint() const { return labelAnchorPoint; }
    virtual void setLabelAnchorPoint(const Vec2& point);
    virtual int32_t getVerticalMargin() const { return marginV; }
    // Gives marginH, the horizontal margin that setMargins stores.
    virtual int32_t getHorizontalOrigin() const { return marginH; }

    // Stays true while a press is dragged outside the button, unlike the highlight, which goes off
    // there.
    bool isPushed() const { return pushed; }
    bool doesAdjustBackgroundImage() const { return adjustBackgroundImage; }
    // True sizes the background from the title and margins, false from the sprite's preferred
    // size. A later setPreferredSize sets this flag again from its argument.
    void setAdjustBackgroundImage(bool value);
    const std::string& getCurrentTitle() const { return currentTitle; }

protected:
    ControlButton();

private:
    // Table keys are the numeric values of the states: 1, 2, 4 and 8.
    static int32_t key(State state) { return static_cast<int32_t>(state); }
    // Every background of the table, then every title node.
    template <typename Call>
    void forEachPart(Call call);

    bool pushed = false;
    // False until the button's own initialiser is under way; until then needsLayout returns at
    // once.
    bool parentInited = false;
    bool adjustBackgroundImage = false;
    std::string currentTitle;
    Color3B currentTitleColor = Color3B::WHITE;
    // Null or retained, as is backgroundSprite: both are written through replaceRetained and
    // released by the destructor.
    Node* titleLabel = nullptr;
    ui::Scale9Sprite* backgroundSprite = nullptr;
    Size preferredSize;
    bool zoomOnTouchDown = false;
    float scaleRatio = 1.0f;
    Vec2 labelAnchorPoint;
    // A state with no entry in one of these four tables takes the NORMAL entry.
    std::unordered_map<int32_t, std::string> titleTable;
    std::unordered_map<int32_t, Color3B> titleColorTable;
    Map<int32_t, Node*> titleLabelTable;
    Map<int32_t, ui::Scale9Sprite*> backgroundSpriteTable;
    // Both margins are added on each side, so a background sized from the title grows by twice
    // their values.
    int32_t marginV = 2;
    int32_t marginH = 8;
};

}  // namespace mirel2d::extension
