/*
 * Implements clickable items and the image switching that shows their state. The sprite item keeps
 * up to three child nodes in slots and toggles visibility among them. Each image setter goes
 * through replaceImage and then updateImagesVisibility, while selected and unselected set
 * visibility directly. The image item only turns file names or frames into sprites and hands them
 * to that machinery.
 */
#include "engine/mirel2d/mirel/nodes/menu_item.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/script_event_data.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d {
namespace {

constexpr int32_t kNormalTag = 1;
constexpr int32_t kSelectedTag = 2;
constexpr int32_t kDisabledTag = 3;

void show(Node* image, bool visible) {
    if (image != nullptr) {
        image->setVisible(visible);
    }
}

// A sprite for a non-empty file name; null otherwise.
Node* spriteFromFile(const std::string& name) { return name.empty() ? nullptr : Sprite::create(name); }

}  // namespace

bool MenuItem::initWithCallback(const Callback& value) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback = value;
    enabled = true;
    isItemSelected = false;
    return true;
}

std::string MenuItem::getDescription() const { return formatText("<MenuItem | tag = %d>", static_cast<int>(tag)); }

void MenuItem::activate() {
    // A disabled item runs neither the callback nor the script event. An empty callback is
    // skipped, since calling an empty std::function throws.
    if (!enabled) {
        return;
    }
    if (callback) {
        callback(this);
    }
    if (scriptType != 0) {
        ScriptMenuClickedData data{this, nullptr};
        sendScriptEvent(ScriptEventType::kMenuClicked, &data);
    }
}

Rect MenuItem::rect() const {
    // Steps back from the anchor to the lower corner: position (100, 50), size 40 by 20 and anchor
    // 0.5 give origin (80, 40). The node's scale is not applied.
    return Rect(position.x - contentSize.width * anchorPoint.x, position.y - contentSize.height * anchorPoint.y,
                contentSize.width, contentSize.height);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selectedValue, Node* disabled, const Callback& value) {
    // Must come first: it sets enabled, which the image setters read through
    // updateImagesVisibility. The normal image follows next because the other two setters compare
    // against it.
    initWithCallback(value);
    setNormalImage(normal);
    setSelectedImage(selectedValue);
    setDisabledImage(disabled);
    if (normalImage != nullptr) {
        setContentSize(normalImage->getContentSize());
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The slot is a reference to one of the three image fields, so the assignment at the end updates
// the member itself. A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int32_t imageTag) {
    if (image != nullptr) {
        addChild(image, 0, imageTag);
        // Puts the image's corner on the item's origin, so images in different slots overlap.
        image->setAnchorPoint(Vec2(0.0f, 0.0f));
    }
    if (slot != nullptr) {
        removeChild(slot, true);
    }
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    // Setting the same node again would add it a second time and then remove it as the old image.
    if (image == normalImage) {
        return;
    }
    replaceImage(normalImage, image, kNormalTag);
    // Only the normal image sizes the item, and so its touch area. Clearing it leaves the previous
    // size.
    if (image != nullptr) {
        setContentSize(image->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    // One node cannot fill both slots, as it would be added as a child twice. Two nulls also end
    // here, with nothing to change.
    if (image == normalImage || image == selectedImage) {
        return;
    }
    replaceImage(selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image == normalImage || image == disabledImage) {
        return;
    }
    replaceImage(disabledImage, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (normalImage == nullptr) {
        return;
    }
    show(disabledImage, false);
    // Without a selected image the normal one stays up, so the item never goes blank when pressed.
    if (selectedImage != nullptr) {
        normalImage->setVisible(false);
        selectedImage->setVisible(true);
    } else {
        normalImage->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (normalImage == nullptr) {
        return;
    }
    normalImage->setVisible(true);
    show(selectedImage, false);
    show(disabledImage, false);
}

void MenuItemSprite::setEnabled(bool value) {
    // An unchanged value leaves the images alone, so enabling an already enabled item keeps its
    // current highlight.
    if (value != enabled) {
        enabled = value;
        updateImagesVisibility();
    }
}

// Decides from enabled alone and ignores isItemSelected, so replacing an image during a press
// returns an enabled item to its normal look. A disabled item without a disabled image falls back
// to the normal one.
void MenuItemSprite::updateImagesVisibility() {
    if (enabled) {
        show(normalImage, true);
        show(selectedImage, false);
        show(disabledImage, false);
    } else if (disabledImage != nullptr) {
        show(normalImage, false);
        show(selectedImage, false);
        show(disabledImage, true);
    } else {
        show(normalImage, true);
        show(selectedImage, false);
    }
}

MenuItemImage* MenuItemImage::create() {
    return autoreleasedIfInitialised(new (std::nothrow) MenuItemImage(), [](MenuItemImage* m) { return m->init(); });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selectedValue,
                                     const std::string& disabled, const Callback& value) {
    return autoreleasedIfInitialised(new (std::nothrow) MenuItemImage(), [&](MenuItemImage* m) {
        return m->initWithNormalImage(normal, selectedValue, disabled, value);
    });
}

bool MenuItemImage::init() { return initWithNormalImage("", "", "", nullptr); }

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selectedValue,
                                        const std::string& disabled, const Callback& value) {
    return initWithNormalSprite(spriteFromFile(normal), spriteFromFile(selectedValue), spriteFromFile(disabled), value);
}

// Each call makes a new sprite, so passing the same frame again replaces the image instead of
// stopping at the setter's equality test.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace mirel2d
