/*
 * Loads the animations of a layout, attaches them to its root widget as one record, and finds,
 * plays, stops or releases them by layout name or by root. The map holds plain pointers that own
 * nothing; a record lives through its root, so one that goes away has to leave the map through
 * forgetActionInfo. Lookups by name go through the map, while lookups by widget read the record
 * off the root and work even when the map has no entry for it.
 */
#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"

#include <cstring>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_object.h"
#include "engine/mirel2d/mirel/editor-support/actions/ui_action_info.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirelstudio {
namespace {

ActionManagerEx* instance = nullptr;

// "ui/menu/Main.json" and "Main.json" both give "Main.json", and null gives an empty key. Layouts
// with the same file name in different folders share one key.
std::string shortName(const char* jsonName) {
    const std::string path = jsonName != nullptr ? jsonName : "";
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

UIActionInfo* infoOf(mirel2d::ui::Widget* root) {
    // The attached object may be of another class; the cast then gives null and the root counts as
    // having no animations.
    return root != nullptr ? dynamic_cast<UIActionInfo*>(root->getAttachedActionObject()) : nullptr;
}

ActionObject* named(UIActionInfo* info, const char* actionName) {
    if (info == nullptr || actionName == nullptr) {
        return nullptr;
    }
    // If two animations share a name, the first in load order is found.
    for (ActionObject* action : info->getActions()) {
        if (std::strcmp(action->getName(), actionName) == 0) {
            return action;
        }
    }
    return nullptr;
}

// Played with a callback, the animation stays whole through the frame even if the callback drops it.
ActionObject* playWithCallback(ActionObject* action, mirel2d::CallFunc* callback) {
    if (action != nullptr) {
        action->retain();
        action->play(callback);
        // autorelease instead of release, so the pointer handed back is still good for the caller
        // after a callback that released the layout.
        action->autorelease();
    }
    return action;
}

}  // namespace

ActionManagerEx* ActionManagerEx::getInstance() {
    if (instance == nullptr) {
        // The reference from new belongs to the static pointer and is given up in destroyInstance.
        instance = new ActionManagerEx();
    }
    return instance;
}

void ActionManagerEx::destroyInstance() {
    if (instance != nullptr) {
        instance->releaseActions();
        ActionManagerEx* going = instance;
        // Cleared before the release, so a record that goes away from here on finds no manager in
        // forgetActionInfo and returns at once.
        instance = nullptr;
        going->release();
    }
}

ActionManagerEx::~ActionManagerEx() = default;

void ActionManagerEx::forgetActionInfo(UIActionInfo* info) {
    if (instance == nullptr) {
        return;
    }
    const auto found = instance->actionDic.find(info->getName());
    // The pointer is compared as well as the name: when a second layout of the same name has
    // replaced the entry, the end of the first record must not remove the second one's.
    if (found != instance->actionDic.end() && found->second == info) {
        instance->actionDic.erase(found);
    }
}

mirel2d::ui::Widget* ActionManagerEx::rootForLoad(const char* jsonName, mirel2d::Ref* root) const {
    auto* widget = dynamic_cast<mirel2d::ui::Widget*>(root);
    if (widget == nullptr) {
        return nullptr;
    }
    // Returns the widget itself, ready to take a record. A root that has one is refused, since
    // attaching another would replace the record that owns the animations in use.
    if (infoOf(widget) != nullptr) {
        mirel2d::logWithLevel(40, "ActionManagerEx: action %s already loaded for this widget",
                              jsonName != nullptr ? jsonName : "");
        return nullptr;
    }
    return widget;
}

void ActionManagerEx::attach(mirel2d::ui::Widget* root, const std::string& key, UIActionInfo* info) {
    // An entry of the same name is overwritten; the older record stays with its own root and can
    // still be reached by widget.
    actionDic[key] = info;
    root->setAttachedActionObject(info);
    // Gives up the reference from new. This has to come after the root has taken the record, or
    // the record would be destroyed with the map still pointing at it.
    info->release();
}

void ActionManagerEx::initFromJson(const char* jsonName, const rapidjson::Value& dictionary, mirel2d::Ref* root) {
    mirel2d::ui::Widget* widget = rootForLoad(jsonName, root);
    if (widget == nullptr) {
        return;
    }
    const std::string key = shortName(jsonName);
    const JsonValueHelper* h = JsonValueHelper::getInstance();
    mirel2d::Vector<ActionObject*> actions;
    const int count = h->getArrayCount_json(dictionary, "actionlist");
    for (int i = 0; i < count; ++i) {
        auto* action = new ActionObject();
        action->initWithDictionary(h->getDictionaryFromArray_json(dictionary, "actionlist", i), widget);
        actions.pushBack(action);
        // The list holds its own reference, so the one from new is dropped and the animation lives
        // as long as the record that receives the list.
        action->release();
    }
    // Runs for a count of 0 as well: the root then holds an empty record, and a later load onto it
    // is refused.
    attach(widget, key, new UIActionInfo(widget, key, std::move(actions)));
}

void ActionManagerEx::initFromBinary(const char* jsonName, mirel2d::Ref* root, BinaryTreeLoader* loader,
                                     const BinaryTreeNode* node) {
    mirel2d::ui::Widget* widget = rootForLoad(jsonName, root);
    if (widget == nullptr || loader == nullptr) {
        return;
    }
    const std::string key = shortName(jsonName);
    mirel2d::Vector<ActionObject*> actions;
    // A null node counts as having no children, so the root still gets a record, an empty one.
    const int count = node != nullptr ? loader->getChildNum(node) : 0;
    const BinaryTreeNode* children = count > 0 ? loader->getChildArray(node) : nullptr;
    for (int i = 0; children != nullptr && i < count; ++i) {
        // Children under other keys are skipped, and if several are named "actionlist" their
        // animations gather in the same list.
        if (std::strcmp(loader->getName(children + i), "actionlist") != 0) {
            continue;
        }
        const int listCount = loader->getChildNum(children + i);
        const BinaryTreeNode* list = listCount > 0 ? loader->getChildArray(children + i) : nullptr;
        for (int a = 0; list != nullptr && a < listCount; ++a) {
            auto* action = new ActionObject();
            action->initWithBinary(loader, list + a, widget);
            actions.pushBack(action);
            action->release();
        }
    }
    attach(widget, key, new UIActionInfo(widget, key, std::move(actions)));
}

ActionObject* ActionManagerEx::getActionByName(const char* jsonName, const char* actionName) {
    // Shortened the same way as at load time, so the caller may pass the full path or the bare
    // file name.
    const std::string key = shortName(jsonName);
    mirel2d::logWithLevel(0, "find filename == %s", key.c_str());
    const auto found = actionDic.find(key);
    return found != actionDic.end() ? named(found->second, actionName) : nullptr;
}

ActionObject* ActionManagerEx::getActionByWidget(mirel2d::ui::Widget* root, const char* actionName) {
    return named(infoOf(root), actionName);
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action != nullptr) {
        action->play();
    }
    return action;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName,
                                                mirel2d::CallFunc* callback) {
    return playWithCallback(getActionByName(jsonName, actionName), callback);
}

ActionObject* ActionManagerEx::playActionByWidget(mirel2d::ui::Widget* root, const char* actionName) {
    ActionObject* action = getActionByWidget(root, actionName);
    if (action != nullptr) {
        action->play();
    }
    return action;
}

ActionObject* ActionManagerEx::playActionByWidget(mirel2d::ui::Widget* root, const char* actionName,
                                                  mirel2d::CallFunc* callback) {
    return playWithCallback(getActionByWidget(root, actionName), callback);
}

ActionObject* ActionManagerEx::stopActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action != nullptr) {
        action->stop();
    }
    return action;
}

void ActionManagerEx::releaseActions() {
    // Records are owned by their roots: only their animations go.
    std::unordered_map<std::string, UIActionInfo*> entries;
    // Swapped out first, so that a forgetActionInfo call set off by the loop works on the empty
    // map and cannot invalidate the iteration.
    entries.swap(actionDic);
    for (auto& [name, info] : entries) {
        info->releaseActions();
    }
}

// Erases just the map entry. The record and its animations stay with the root, where the calls by
// widget still find them.
void ActionManagerEx::releaseActionsByJsonName(const std::string& name) { actionDic.erase(name); }

void ActionManagerEx::releaseActionsByWidget(mirel2d::ui::Widget* root) {
    UIActionInfo* info = infoOf(root);
    if (info == nullptr) {
        return;
    }
    info->releaseActions();
    // Compares the record as well as its name, so the entry of another layout with the same name
    // survives.
    forgetActionInfo(info);
}

}  // namespace mirelstudio
