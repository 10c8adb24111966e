#pragma once

#include <rapidjson/document.h>

namespace mirel2d::ui {
class Widget;
}

namespace mirelstudio {

class BinaryTreeLoader;
struct BinaryTreeNode;

// The widget readers' older forms: a JSON dictionary of the GUI layouts and a node of their binary
// tree files.
class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
    virtual void setPropsFromJsonDictionary(mirel2d::ui::Widget* widget, const rapidjson::Value& options) = 0;
    virtual void setPropsFromBinary(mirel2d::ui::Widget* widget, BinaryTreeLoader* loader,
                                    const BinaryTreeNode* node) = 0;
};

}  // namespace mirelstudio
