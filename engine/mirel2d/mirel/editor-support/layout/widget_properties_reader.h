#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d::ui {
class Widget;
}

namespace mirelstudio {

class BinaryTreeLoader;
struct BinaryTreeNode;
class WidgetReaderProtocol;

// Builds the widget tree of one GUI layout file; one reader lives for one file. The layout step
// (sprite sheets, design size, the tree, the zero-size root, the animations) is shared by both
// generations of the file.
class WidgetPropertiesReader : public mirel2d::Ref {
public:
    // Entries nested deeper than this are dropped with a line, so a small file cannot exhaust
    // the stack.
    static constexpr int kMaxWidgetDepth = 128;

    virtual mirel2d::ui::Widget* buildLayout(const rapidjson::Value& document, const std::string& directory,
                                             const char* fileName);
    virtual mirel2d::ui::Widget* buildWidgetFromJson(const rapidjson::Value& dictionary) = 0;
    virtual void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, mirel2d::ui::Widget* widget,
                                                        const rapidjson::Value& options) = 0;
    virtual void setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType, mirel2d::ui::Widget* widget,
                                                              const rapidjson::Value& customOptions) = 0;
    virtual mirel2d::ui::Widget* buildLayoutFromBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node,
                                                       const char* fileName) = 0;
    virtual mirel2d::ui::Widget* buildWidgetFromBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node) = 0;
    virtual void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, mirel2d::ui::Widget* widget,
                                                BinaryTreeLoader* loader, const BinaryTreeNode* node) = 0;

protected:
    // The design size of the file, or the window size (with a line) when either side is not above 0.
    void storeDesignSize(const char* fileName, float width, float height);
    // A root without size takes the design size as read.
    static void sizeEmptyRoot(mirel2d::ui::Widget* root, float width, float height);
    // False, with a line, when one more level would pass the bound.
    bool enterLevel();
    void leaveLevel() { --depth; }

    std::string m_strFilePath;

private:
    int depth = 0;
};

// Files from version 0.2.5.0 on: each widget goes to the widget reader of its class.
class WidgetPropertiesReader0300 : public WidgetPropertiesReader {
public:
    mirel2d::ui::Widget* buildWidgetFromJson(const rapidjson::Value& dictionary) override;
    void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader, mirel2d::ui::Widget* widget,
                                                const rapidjson::Value& options) override;
    // The handler the GUI reader keeps for the class, when it has both its object and its method.
    void setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType, mirel2d::ui::Widget* widget,
                                                      const rapidjson::Value& customOptions) override;
    mirel2d::ui::Widget* buildLayoutFromBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node,
                                               const char* fileName) override;
    mirel2d::ui::Widget* buildWidgetFromBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node) override;
    void setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, mirel2d::ui::Widget* widget,
                                        BinaryTreeLoader* loader, const BinaryTreeNode* node) override;

private:
    mirel2d::ui::Widget* buildWidgetAtLevel(const rapidjson::Value& dictionary);
    mirel2d::ui::Widget* buildBinaryWidgetAtLevel(BinaryTreeLoader* loader, const BinaryTreeNode* node);
    // The custom path of a widget whose class has no reader of its own; false when it fails.
    bool applyCustomWidget(const std::string& classname, mirel2d::ui::Widget* widget, const char* customProperty,
                           const char* fileKind, const rapidjson::Value* jsonOptions, BinaryTreeLoader* loader,
                           const BinaryTreeNode* binaryOptions);
};

// Files before version 0.2.5.0: the old class names, every property read here.
class WidgetPropertiesReader0250 : public WidgetPropertiesReader {
public:
    mirel2d::ui::Widget* buildWidgetFromJson(const rapidjson::Value& dictionary) override;
    void setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol*, mirel2d::ui::Widget*,
                                                const rapidjson::Value&) override {}
    void setPropsForAllCustomWidgetFromJsonDictionary(const std::string&, mirel2d::ui::Widget*,
                                                      const rapidjson::Value&) override {}
    mirel2d::ui::Widget* buildLayoutFromBinary(BinaryTreeLoader*, const BinaryTreeNode*, const char*) override {
        return nullptr;
    }
    mirel2d::ui::Widget* buildWidgetFromBinary(BinaryTreeLoader*, const BinaryTreeNode*) override { return nullptr; }
    void setPropsForAllWidgetFromBinary(WidgetReaderProtocol*, mirel2d::ui::Widget*, BinaryTreeLoader*,
                                        const BinaryTreeNode*) override {}

    virtual void setPropsForWidgetFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setColorPropsForWidgetFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForButtonFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForCheckBoxFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForImageViewFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelAtlasFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelBMFontFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLoadingBarFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForSliderFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForTextFieldFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLayoutFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForScrollViewFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options);

private:
    mirel2d::ui::Widget* buildWidgetAtLevel(const rapidjson::Value& dictionary);
    // The widget of an old class name with its properties read, or null for a class not in the table.
    mirel2d::ui::Widget* widgetOfClass(const std::string& classname, const rapidjson::Value& options);
};

}  // namespace mirelstudio
