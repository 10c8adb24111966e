#pragma once

#include <functional>
#include <string>

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

class SpriteFrame;

// A clickable node: activate runs its callback while the item is enabled.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    bool initWithCallback(const Callback& callback);
    std::string getDescription() const override;

    virtual void activate();
    virtual void selected() { isItemSelected = true; }
    virtual void unselected() { isItemSelected = false; }
    virtual bool isEnabled() const { return enabled; }
    virtual void setEnabled(bool value) { enabled = value; }
    virtual bool isSelected() const { return isItemSelected; }

    void setCallback(const Callback& value) { callback = value; }
    // In the parent's space, from the anchor point.
    Rect rect() const;

protected:
    MenuItem() = default;

    bool isItemSelected = false;
    bool enabled = false;
    Callback callback;
};

// Shows its normal, selected or disabled image (children tagged 1, 2, 3) by state.
class MenuItemSprite : public MenuItem {
public:
    bool initWithNormalSprite(Node* normal, Node* selectedImage, Node* disabled, const Callback& callback);

    void selected() override;
    void unselected() override;
    void setEnabled(bool value) override;
    virtual void updateImagesVisibility();

    Node* getNormalImage() const { return normalImage; }
    Node* getSelectedImage() const { return selectedImage; }
    Node* getDisabledImage() const { return disabledImage; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

protected:
    MenuItemSprite() = default;

private:
    // Adopts the new image under the tag and drops the old one.
    void replaceImage(Node*& slot, Node* image, int32_t imageTag);

    Node* normalImage = nullptr;
    Node* selectedImage = nullptr;
    Node* disabledImage = nullptr;
};

// A sprite item whose images are sprites made from files or frames.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    // Empty names give no image. Null when the item cannot be made.
    static MenuItemImage* create(const std::string& normal, const std::string& selectedImage,
                                 const std::string& disabled, const Callback& callback);

    bool init() override;
    bool initWithNormalImage(const std::string& normal, const std::string& selectedImage, const std::string& disabled,
                             const Callback& callback);
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

private:
    MenuItemImage() = default;
};

}  // namespace mirel2d
