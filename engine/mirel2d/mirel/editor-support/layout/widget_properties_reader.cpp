/*
 * Holds the layout step shared by the readers of both file generations: it loads sprite sheets,
 * records the design size, builds the tree through the subclass's buildWidgetFromJson and sets up
 * the animations on the finished root. It also owns the nesting counter, which recursive builders
 * raise with enterLevel and lower with leaveLevel.
 */
#include "engine/mirel2d/mirel/editor-support/layout/widget_properties_reader.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirelstudio {

void WidgetPropertiesReader::storeDesignSize(const char* fileName, float width, float height) {
    mirel2d::Size size(width, height);
    // The negated comparisons also catch NaN, which would slip through a test for width <= 0.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        mirel2d::logWithLevel(40, "Read design size error!\n");
        size = mirel2d::Director::getInstance()->getWinSize();
    }
    GUIReader::getInstance()->storeFileDesignSize(fileName, size);
}

void WidgetPropertiesReader::sizeEmptyRoot(mirel2d::ui::Widget* root, float width, float height) {
    if (root != nullptr && root->getContentSize().equals(mirel2d::Size::ZERO)) {
        root->setContentSize(mirel2d::Size(width, height));
    }
}

bool WidgetPropertiesReader::enterLevel() {
    // A refused level is not counted, so a caller that gets false must not call leaveLevel. With a
    // bound of 128, depths 0 to 127 may enter and the next level is refused.
    if (depth >= kMaxWidgetDepth) {
        mirel2d::logWithLevel(0, "GUI layout nests widgets deeper than %d levels: the deeper entries are dropped",
                              kMaxWidgetDepth);
        return false;
    }
    ++depth;
    return true;
}

mirel2d::ui::Widget* WidgetPropertiesReader::buildLayout(const rapidjson::Value& document, const std::string& directory,
                                                         const char* fileName) {
    const JsonValueHelper* h = JsonValueHelper::getInstance();
    m_strFilePath = directory;
    // The sheets go into the cache before the tree is built, because widgets may name their
    // frames.
    const int textures = h->getArrayCount_json(document, "textures");
    for (int i = 0; i < textures; ++i) {
        const char* file = h->getStringValueFromArray_json(document, "textures", i);
        if (file != nullptr) {
            mirel2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_strFilePath + file);
        }
    }
    const float width = h->getFloatValue_json(document, "designWidth");
    const float height = h->getFloatValue_json(document, "designHeight");
    storeDesignSize(fileName, width, height);
    mirel2d::ui::Widget* root = buildWidgetFromJson(h->getSubDictionary_json(document, "widgetTree"));
    // The root may be null here when no widget could be built.
    sizeEmptyRoot(root, width, height);
    ActionManagerEx::getInstance()->initFromJson(fileName, h->getSubDictionary_json(document, "animation"), root);
    return root;
}

}  // namespace mirelstudio
