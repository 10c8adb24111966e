#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/object_factory.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_readers.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_properties_reader.h"
#include "engine/mirel2d/mirel/editor-support/layout/widget_reader.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/page_view.h"

namespace mirelstudio {
namespace {

using mirel2d::ui::Widget;

Widget* widgetOfClass(const std::string& classname) {
    return dynamic_cast<Widget*>(mirel2d::ObjectFactory::getInstance()->createObject(classname));
}

WidgetReaderProtocol* readerOfClass(const std::string& readerName) {
    return dynamic_cast<WidgetReaderProtocol*>(mirel2d::ObjectFactory::getInstance()->createObject(readerName));
}

// Pages take layouts, lists take items, layouts take children where they stand; any other parent
// places its children from its anchor point, as the editor showed them.
void attachChild(Widget* parent, Widget* child) {
    if (auto* pages = dynamic_cast<mirel2d::ui::PageView*>(parent)) {
        if (auto* page = dynamic_cast<mirel2d::ui::Layout*>(child)) {
            pages->addPage(page);
        }
        return;
    }
    if (auto* list = dynamic_cast<mirel2d::ui::ListView*>(parent)) {
        list->pushBackCustomItem(child);
        return;
    }
    if (dynamic_cast<mirel2d::ui::Layout*>(parent) == nullptr) {
        if (child->getPositionType() == Widget::PositionType::PERCENT) {
            child->setPositionPercent(child->getPositionPercent() + parent->getAnchorPoint());
        }
        child->setPosition(child->getPosition() + parent->getAnchorPointInPoints());
    }
    parent->addChild(child);
}

}  // namespace

Widget* WidgetPropertiesReader0300::buildWidgetFromJson(const rapidjson::Value& dictionary) {
    if (!enterLevel()) {
        return nullptr;
    }
    Widget* widget = buildWidgetAtLevel(dictionary);
    leaveLevel();
    return widget;
}

bool WidgetPropertiesReader0300::applyCustomWidget(const std::string& classname, Widget* widget,
                                                   const char* customProperty, const char* fileKind,
                                                   const rapidjson::Value* jsonOptions, BinaryTreeLoader* loader,
                                                   const BinaryTreeNode* binaryOptions) {
    WidgetReaderProtocol* reader = readerOfClass(readerNameForWidget(widget));
    if (reader == nullptr || widget == nullptr) {
        mirel2d::logWithLevel(0, "Widget or WidgetReader doesn't exists!!!  Please check your %s file.", fileKind);
        return false;
    }
    if (jsonOptions != nullptr) {
        setPropsForAllWidgetFromJsonDictionary(reader, widget, *jsonOptions);
    } else {
        setPropsForAllWidgetFromBinary(reader, widget, loader, binaryOptions);
    }
    rapidjson::Document custom;
    if (!JsonValueHelper::parse(custom, customProperty != nullptr ? customProperty : "")) {
        mirel2d::logWithLevel(0, "GetParseError %s\n", "the custom properties are no JSON document");
    }
    setPropsForAllCustomWidgetFromJsonDictionary(classname, widget, custom);
    return true;
}

Widget* WidgetPropertiesReader0300::buildWidgetAtLevel(const rapidjson::Value& dictionary) {
    const JsonValueHelper* h = JsonValueHelper::getInstance();
    const char* name = h->getStringValue_json(dictionary, "classname");
    const std::string classname = name != nullptr ? name : "";
    const rapidjson::Value& options = h->getSubDictionary_json(dictionary, "options");
    const std::string guiClass = toGUIClassName(classname);
    Widget* widget = widgetOfClass(guiClass);
    if (WidgetReaderProtocol* reader = readerOfClass(guiClass + "Reader")) {
        if (widget != nullptr) {
            setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
        }
    } else if (!applyCustomWidget(classname, widget, h->getStringValue_json(options, "customProperty"), "json",
                                  &options, nullptr, nullptr)) {
        widget = nullptr;
    }
    // A class nobody can make yields no widget: its entry and its children are left out.
    if (widget == nullptr) {
        return nullptr;
    }
    const int children = h->getArrayCount_json(dictionary, "children");
    for (int i = 0; i < children; ++i) {
        if (Widget* child = buildWidgetFromJson(h->getDictionaryFromArray_json(dictionary, "children", i))) {
            attachChild(widget, child);
        }
    }
    return widget;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, Widget* widget,
                                                                        const rapidjson::Value& options) {
    reader->setPropsFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType,
                                                                              Widget* widget,
                                                                              const rapidjson::Value& customOptions) {
    GUIReader* gui = GUIReader::getInstance();
    mirel2d::Ref* object = gui->getCustomObject(classType);
    const GUIReader::SEL_ParseEvent callback = gui->getCustomCallback(classType);
    if (object != nullptr && callback != nullptr) {
        (object->*callback)(classType, widget, customOptions);
    }
}

Widget* WidgetPropertiesReader0300::buildLayoutFromBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node,
                                                          const char* fileName) {
    float width = 0.0f;
    float height = 0.0f;
    const BinaryTreeNode* widgetTree = nullptr;
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        const std::string key = loader->getName(&child);
        if (key == "textures") {
            for (const BinaryTreeNode& texture : BinaryChildren(loader, &child)) {
                mirel2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_strFilePath +
                                                                                  loader->getValue(&texture));
            }
        } else if (key == "designWidth") {
            width = BinaryTreeLoader::valueToFloat(loader->getValue(&child));
        } else if (key == "designHeight") {
            height = BinaryTreeLoader::valueToFloat(loader->getValue(&child));
        } else if (key == "widgetTree") {
            widgetTree = &child;
        }
    }
    storeDesignSize(fileName, width, height);
    Widget* root = widgetTree != nullptr ? buildWidgetFromBinary(loader, widgetTree) : nullptr;
    sizeEmptyRoot(root, width, height);
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        if (std::string(loader->getName(&child)) == "animation") {
            ActionManagerEx::getInstance()->initFromBinary(fileName, root, loader, &child);
        }
    }
    return root;
}

Widget* WidgetPropertiesReader0300::buildWidgetFromBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node) {
    if (!enterLevel()) {
        return nullptr;
    }
    Widget* widget = buildBinaryWidgetAtLevel(loader, node);
    leaveLevel();
    return widget;
}

Widget* WidgetPropertiesReader0300::buildBinaryWidgetAtLevel(BinaryTreeLoader* loader, const BinaryTreeNode* node) {
    std::string classname;
    const BinaryTreeNode* children = nullptr;
    const BinaryTreeNode* options = nullptr;
    for (const BinaryTreeNode& child : BinaryChildren(loader, node)) {
        const std::string key = loader->getName(&child);
        if (key == "classname") {
            classname = loader->getValue(&child);
            if (classname.empty()) {
                mirel2d::logWithLevel(0, "Warning!!! classname not found!");
            }
        } else if (key == "children") {
            children = &child;
        } else if (key == "options") {
            options = &child;
        }
    }
    const std::string guiClass = toGUIClassName(classname);
    Widget* widget = widgetOfClass(guiClass);
    if (WidgetReaderProtocol* reader = readerOfClass(guiClass + "Reader")) {
        if (widget != nullptr) {
            setPropsForAllWidgetFromBinary(reader, widget, loader, options);
        }
    } else {
        const char* customProperty = "";
        for (const BinaryTreeNode& child : BinaryChildren(loader, options)) {
            if (std::string(loader->getName(&child)) == "customProperty") {
                customProperty = loader->getValue(&child);
            }
        }
        if (!applyCustomWidget(classname, widget, customProperty, "csb", nullptr, loader, options)) {
            widget = nullptr;
        }
    }
    if (widget == nullptr) {
        return nullptr;
    }
    for (const BinaryTreeNode& element : BinaryChildren(loader, children)) {
        if (Widget* child = buildWidgetFromBinary(loader, &element)) {
            attachChild(widget, child);
        }
    }
    return widget;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, Widget* widget,
                                                                BinaryTreeLoader* loader, const BinaryTreeNode* node) {
    reader->setPropsFromBinary(widget, loader, node);
}

}  // namespace mirelstudio
