#pragma once

#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {
class CallFunc;
namespace ui {
class Widget;
}
}  // namespace mirel2d

namespace mirelstudio {

class ActionObject;
class BinaryTreeLoader;
struct BinaryTreeNode;
class UIActionInfo;

// The animations of the loaded layouts, filed under each layout's short file name (the text after
// the last "/") and held by the layout's root widget. UI thread only.
class ActionManagerEx : public mirel2d::Ref {
public:
    static ActionManagerEx* getInstance();
    // Releases every animation first.
    static void destroyInstance();
    // A record going away leaves the map, unless another layout of its name took its place.
    static void forgetActionInfo(UIActionInfo* info);

    // Reads the "animation" part of a layout onto its root widget; a root that already holds
    // animations keeps them.
    void initFromJson(const char* jsonName, const rapidjson::Value& dictionary, mirel2d::Ref* root);
    void initFromBinary(const char* jsonName, mirel2d::Ref* root, BinaryTreeLoader* loader, const BinaryTreeNode* node);

    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    ActionObject* getActionByWidget(mirel2d::ui::Widget* root, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, mirel2d::CallFunc* callback);
    ActionObject* playActionByWidget(mirel2d::ui::Widget* root, const char* actionName);
    ActionObject* playActionByWidget(mirel2d::ui::Widget* root, const char* actionName, mirel2d::CallFunc* callback);
    ActionObject* stopActionByName(const char* jsonName, const char* actionName);

    void releaseActions();
    // The name as given: a full path finds nothing, entries being filed by short name.
    void releaseActionsByJsonName(const std::string& name);
    void releaseActionsByWidget(mirel2d::ui::Widget* root);

private:
    ActionManagerEx() = default;
    ~ActionManagerEx() override;

    // The root's record, when the root is a widget not yet holding one.
    mirel2d::ui::Widget* rootForLoad(const char* jsonName, mirel2d::Ref* root) const;
    void attach(mirel2d::ui::Widget* root, const std::string& key, UIActionInfo* info);

    std::unordered_map<std::string, UIActionInfo*> actionDic;
};

}  // namespace mirelstudio
