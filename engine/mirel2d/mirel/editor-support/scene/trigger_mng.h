#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

namespace mirel2d {
class EventDispatcher;
class EventListener;
}  // namespace mirel2d

namespace mirelstudio {

class BinaryTreeLoader;
struct BinaryTreeNode;
class TriggerObj;

// The triggers of the scene last read. With a script engine installed they go to its
// configuration parser as JSON text; otherwise trigger objects are made and kept by id.
class TriggerMng {
public:
    // The configuration type of the scene editor's triggers.
    static constexpr int32_t kTriggerConfigType = 1;

    static TriggerMng* getInstance();
    static void destroyInstance();
    static const char* triggerMngVersion() { return "1.0.0.0"; }

    TriggerMng(const TriggerMng&) = delete;
    TriggerMng& operator=(const TriggerMng&) = delete;

    // Reads the document's "Triggers".
    void parse(const rapidjson::Value& root);
    // Reads the "Triggers" child of the binary node.
    void parse(const BinaryTreeLoader& loader, const BinaryTreeNode* root);

    // Null for an id no trigger has.
    TriggerObj* getTriggerObj(unsigned int id) const;
    void removeAll();

    void addEventListenerWithFixedPriority(mirel2d::EventListener* listener, int32_t priority);
    void removeEventListener(mirel2d::EventListener* listener);

private:
    TriggerMng();
    ~TriggerMng();

    // Keeps the trigger under its id; one read before under that id goes.
    void keep(TriggerObj* trigger);
    // Hands the triggers' text to the installed engine; false when none is installed.
    static bool handToScriptEngine(const std::string& text);

    std::unordered_map<unsigned int, TriggerObj*> triggerObjs;
    mirel2d::EventDispatcher* eventDispatcher;
};

}  // namespace mirelstudio
