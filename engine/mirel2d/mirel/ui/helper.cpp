#include "engine/mirel2d/mirel/ui/helper.h"

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

namespace mirel2d::ui {

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    Rect restricted = capInsets;
    if (textureSize.width < capInsets.size.width) {
        restricted.origin.x = 0.0f;
        restricted.size.width = 0.0f;
    }
    if (textureSize.height < capInsets.size.height) {
        restricted.origin.y = 0.0f;
        restricted.size.height = 0.0f;
    }
    return restricted;
}

void Helper::setTrueTypeFont(Label* label, const std::string& fontFile, int32_t size) {
    TTFConfig config = label->getTTFConfig();
    config.fontFilePath = fontFile;
    config.fontSize = size;
    label->setTTFConfig(config);
}

bool Helper::showsTexture(const Scale9Sprite* renderer) {
    return renderer->getSprite() != nullptr && renderer->getSprite()->getTexture() != nullptr;
}

}  // namespace mirel2d::ui
