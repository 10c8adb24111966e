/*
 * Builds a button from a title node and a nine-slice background and sizes it around them. Every
 * factory ends in initWithLabelAndBackgroundSprite, which fills the NORMAL entries of the
 * per-state tables. Setting a title, colour, node or background for a state changes one table
 * entry and lays out again only if that state is showing. needsLayout is where the pieces meet: it
 * takes the current state's entries, or the NORMAL ones, into titleLabel and backgroundSprite,
 * sizes the background and then the button, and makes those two nodes visible.
 */
#include "engine/mirel2d/mirel/extension/control_button.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/extension/control_utils.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

// Creation, the per-state tables, colour and opacity, and the layout.
namespace mirel2d::extension {

namespace {

constexpr float kDefaultTitleSize = 12.0f;
constexpr float kBackgroundTitleSize = 30.0f;

Label* systemLabel(const std::string& text, const std::string& font, float size) {
    return Label::createWithSystemFont(text, font, size, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
}

// A missing node counts as zero size, so the layout can add margins and unite boxes without
// testing for null.
Size boundingSize(const Node* node) { return node != nullptr ? node->getBoundingBox().size : Size::ZERO; }

Rect boxOf(const Node* node) { return node != nullptr ? node->getBoundingBox() : Rect(); }

}  // namespace

ControlButton::ControlButton() = default;

ControlButton::~ControlButton() {
    if (titleLabel != nullptr) {
        titleLabel->release();
    }
    if (backgroundSprite != nullptr) {
        backgroundSprite->release();
    }
}

ControlButton* ControlButton::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ControlButton(),
                                     [](ControlButton* button) { return button->init(); });
}

ControlButton* ControlButton::create(Node* label, ui::Scale9Sprite* background) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlButton(), [&](ControlButton* button) {
        return button->initWithLabelAndBackgroundSprite(label, background);
    });
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlButton(), [&](ControlButton* button) {
        return button->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize);
    });
}

ControlButton* ControlButton::create(ui::Scale9Sprite* background) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlButton(), [&](ControlButton* button) {
        return button->initWithBackgroundSprite(background);
    });
}

bool ControlButton::init() {
    return initWithLabelAndBackgroundSprite(systemLabel("", Label::getDefaultFont(), kDefaultTitleSize),
                                            ui::Scale9Sprite::create());
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize) {
    return initWithLabelAndBackgroundSprite(systemLabel(title, fontName, fontSize), ui::Scale9Sprite::create());
}

bool ControlButton::initWithBackgroundSprite(ui::Scale9Sprite* background) {
    return initWithLabelAndBackgroundSprite(systemLabel("", "Arial", kBackgroundTitleSize), background);
}

bool ControlButton::initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* background) {
    // A title that could not be made, or a missing background, leaves nothing to show.
    if (label == nullptr || background == nullptr || !Control::init()) {
        return false;
    }
    pushed = false;
    // From here on needsLayout does its work. Control::init above has already called it through
    // the flag setters, when there was nothing to lay out.
    parentInited = true;
    setAdjustBackgroundImage(true);
    setPreferredSize(Size::ZERO);
    zoomOnTouchDown = true;
    scaleRatio = 1.1f;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTitleLabel(label);
    setBackgroundSprite(background);
    setColor(Color3B::WHITE);
    setOpacity(255);
    setOpacityModifyRGB(false);
    // A title node that is not a text label has no text: its NORMAL title stays empty.
    auto* text = dynamic_cast<Label*>(label);
    // The layout this triggers finds the node tables still empty and so clears titleLabel and
    // backgroundSprite; setTitleLabelForState and setBackgroundSpriteForState below bring both
    // nodes back through the tables.
    setTitleForState(text != nullptr ? text->getString() : std::string(), State::NORMAL);
    setTitleColorForState(label->getColor(), State::NORMAL);
    setTitleLabelForState(label, State::NORMAL);
    setBackgroundSpriteForState(background, State::NORMAL);
    setLabelAnchorPoint(Vec2(0.5f, 0.5f));
    needsLayout();
    return true;
}

std::string ControlButton::getTitleForState(State state) const {
    if (auto found = titleTable.find(key(state)); found != titleTable.end()) {
        return found->second;
    }
    if (auto found = titleTable.find(key(State::NORMAL)); found != titleTable.end()) {
        return found->second;
    }
    return std::string();
}

// An empty title removes the entry, which makes the state use the NORMAL title again. For NORMAL
// itself it leaves the title node with the text it already has.
void ControlButton::setTitleForState(const std::string& title, State state) {
    titleTable.erase(key(state));
    if (!title.empty()) {
        titleTable[key(state)] = title;
    }
    if (getState() == state) {
        needsLayout();
    }
}

Color3B ControlButton::getTitleColorForState(State state) const {
    if (auto found = titleColorTable.find(key(state)); found != titleColorTable.end()) {
        return found->second;
    }
    if (auto found = titleColorTable.find(key(State::NORMAL)); found != titleColorTable.end()) {
        return found->second;
    }
    return Color3B::WHITE;
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    titleColorTable[key(state)] = color;
    if (getState() == state) {
        needsLayout();
    }
}

// A state without an entry comes back from the table as null and shares the NORMAL node, so a
// change made to the result can show in several states.
Node* ControlButton::getTitleLabelForState(State state) const {
    if (Node* label = titleLabelTable.at(key(state))) {
        return label;
    }
    return titleLabelTable.at(key(State::NORMAL));
}

// Null takes the state's own node away and leaves the state to the NORMAL one. A new node starts
// hidden, since needsLayout shows the node of the current state, and its z-order of 1 keeps it
// above the backgrounds, which are added without one.
void ControlButton::setTitleLabelForState(Node* label, State state) {
    if (Node* previous = titleLabelTable.at(key(state))) {
        removeChild(previous, true);
        titleLabelTable.erase(key(state));
    }
    if (label != nullptr) {
        titleLabelTable.insert(key(state), label);
        label->setVisible(false);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(label, 1);
    }
    if (getState() == state) {
        needsLayout();
    }
}

// The replacement label starts at size 12 whatever the old one had, so a size has to be set after
// the font. Its text is the state's title or, failing that, the NORMAL one.
void ControlButton::setTitleTTFForState(const std::string& fontName, State state) {
    setTitleLabelForState(systemLabel(getTitleForState(state), fontName, kDefaultTitleSize), state);
}

std::string ControlButton::getTitleTTFForState(State state) const {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label != nullptr ? label->getSystemFontName() : std::string();
}

// For a state without its own node this resizes the shared NORMAL node; a title that is not a
// Label is left alone.
void ControlButton::setTitleTTFSizeForState(float size, State state) {
    if (auto* label = dynamic_cast<Label*>(getTitleLabelForState(state))) {
        label->setSystemFontSize(size);
    }
}

float ControlButton::getTitleTTFSizeForState(State state) const {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label != nullptr ? label->getSystemFontSize() : 0.0f;
}

void ControlButton::setTitleBMFontForState(const std::string& fontFile, State state) {
    setTitleLabelForState(Label::createWithBMFont(fontFile, getTitleForState(state)), state);
}

std::string ControlButton::getTitleBMFontForState(State state) const {
    auto* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label != nullptr ? label->getBMFontFilePath() : std::string();
}

ui::Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    if (ui::Scale9Sprite* sprite = backgroundSpriteTable.at(key(state))) {
        return sprite;
    }
    return backgroundSpriteTable.at(key(State::NORMAL));
}

void ControlButton::setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state) {
    if (ui::Scale9Sprite* previous = backgroundSpriteTable.at(key(state))) {
        removeChild(previous, true);
        backgroundSpriteTable.erase(key(state));
    }
    if (sprite != nullptr) {
        backgroundSpriteTable.insert(key(state), sprite);
        sprite->setVisible(false);
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(sprite);
        // Going through a size one unit larger makes the second call a real change even for a
        // sprite that already has the preferred size: 100 by 40 is set as 101 by 41 and then as
        // 100 by 40.
        if (!preferredSize.equals(Size::ZERO)) {
            sprite->setPreferredSize(Size(preferredSize.width + 1, preferredSize.height + 1));
            sprite->setPreferredSize(preferredSize);
        }
    }
    if (getState() == state) {
        needsLayout();
    }
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state) {
    setBackgroundSpriteForState(ui::Scale9Sprite::createWithSpriteFrame(frame), state);
}

void ControlButton::setMargins(int32_t horizontal, int32_t vertical) {
    marginV = vertical;
    marginH = horizontal;
    needsLayout();
}

void ControlButton::setTitleLabel(Node* label) { replaceRetained(&titleLabel, label); }

void ControlButton::setBackgroundSprite(ui::Scale9Sprite* sprite) { replaceRetained(&backgroundSprite, sprite); }

// Zero in both directions hands the background's size back to the title and margins. A single
// zero, as in 100 by 0, still turns that off; needsLayout then takes a side the background reports
// as zero from the title.
void ControlButton::setPreferredSize(const Size& size) {
    if (size.width == 0.0f && size.height == 0.0f) {
        adjustBackgroundImage = true;
    } else {
        adjustBackgroundImage = false;
        for (auto& entry : backgroundSpriteTable) {
            entry.second->setPreferredSize(size);
        }
    }
    // Kept for the backgrounds that setBackgroundSpriteForState adds later.
    preferredSize = size;
    needsLayout();
}

void ControlButton::setLabelAnchorPoint(const Vec2& point) {
    labelAnchorPoint = point;
    if (titleLabel != nullptr) {
        titleLabel->setAnchorPoint(point);
    }
}

void ControlButton::setAdjustBackgroundImage(bool value) {
    adjustBackgroundImage = value;
    needsLayout();
}

// Reaches the hidden nodes of the other states too, so that a state change does not bring up a
// node with an outdated tint or opacity.
template <typename Call>
void ControlButton::forEachPart(Call call) {
    for (auto& entry : backgroundSpriteTable) {
        call(entry.second);
    }
    for (auto& entry : titleLabelTable) {
        call(entry.second);
    }
}

void ControlButton::setOpacity(uint8_t opacity) {
    Control::setOpacity(opacity);
    forEachPart([opacity](Node* part) { part->setOpacity(opacity); });
}

void ControlButton::updateDisplayedOpacity(uint8_t parentOpacity) {
    Control::updateDisplayedOpacity(parentOpacity);
    forEachPart([parentOpacity](Node* part) { part->updateDisplayedOpacity(parentOpacity); });
}

// The tint on the current title node lasts until the next layout, which writes the state's title
// colour over it.
void ControlButton::setColor(const Color3B& color) {
    Control::setColor(color);
    forEachPart([&color](Node* part) { part->setColor(color); });
}

void ControlButton::updateDisplayedColor(const Color3B& parentColor) {
    Control::updateDisplayedColor(parentColor);
    forEachPart([&parentColor](Node* part) { part->updateDisplayedColor(parentColor); });
}

void ControlButton::needsLayout() {
    if (!parentInited) {
        return;
    }
    // The nodes on show are hidden before the slots change, or the old state's nodes would stay
    // visible beside the new ones.
    if (titleLabel != nullptr) {
        titleLabel->setVisible(false);
    }
    if (backgroundSprite != nullptr) {
        backgroundSprite->setVisible(false);
    }
    setLabelAnchorPoint(labelAnchorPoint);
    currentTitle = getTitleForState(getState());
    currentTitleColor = getTitleColorForState(getState());
    setTitleLabel(getTitleLabelForState(getState()));
    auto* text = dynamic_cast<Label*>(titleLabel);
    // With an empty title the label keeps its own text. A NORMAL node shared by several states
    // gets the current state's title and colour written into it at each layout.
    if (text != nullptr && !currentTitle.empty()) {
        text->setString(currentTitle);
    }
    // The old content size gives both nodes a common centre for now; the final size depends on the
    // boxes measured below.
    const Size& size = getContentSize();
    if (titleLabel != nullptr) {
        titleLabel->setColor(currentTitleColor);
        titleLabel->setPosition(size.width / 2, size.height / 2);
    }
    setBackgroundSprite(getBackgroundSpriteForState(getState()));
    if (backgroundSprite != nullptr) {
        backgroundSprite->setPosition(size.width / 2, size.height / 2);
    }
    const Size titleSize = boundingSize(titleLabel);
    if (backgroundSprite != nullptr) {
        // Margins count on both sides: a title of 80 by 20 with the default margins 8 and 2 gives
        // a background of 96 by 24.
        if (adjustBackgroundImage) {
            backgroundSprite->setContentSize(Size(titleSize.width + 2.0f * marginH, titleSize.height + 2.0f * marginV));
        } else {
            Size wanted = backgroundSprite->getPreferredSize();
            if (wanted.width <= 0) {
                wanted.width = titleSize.width;
            }
            if (wanted.height <= 0) {
                wanted.height = titleSize.height;
            }
            backgroundSprite->setContentSize(wanted);
        }
    }
    // Both boxes sit around the same point, so with centred anchors the larger side wins in each
    // direction: 80 by 20 and 96 by 24 give 96 by 24.
    const Rect both = ControlUtils::RectUnion(boxOf(titleLabel), boxOf(backgroundSprite));
    setContentSize(both.size);
    // The content size has just been set anew, so its middle may have moved and both nodes are
    // placed again before they are shown.
    const Size& laidOut = getContentSize();
    if (titleLabel != nullptr) {
        titleLabel->setPosition(laidOut.width / 2, laidOut.height / 2);
        titleLabel->setVisible(true);
    }
    if (backgroundSprite != nullptr) {
        backgroundSprite->setPosition(laidOut.width / 2, laidOut.height / 2);
        backgroundSprite->setVisible(true);
    }
}

}  // namespace mirel2d::extension
