#pragma once

#include <cstdint>
#include <vector>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/scene/trigger_base.h"

namespace mirel2d {
class EventListenerCustom;
}

namespace mirelstudio {

// One trigger of a scene file: conditions and actions made by class name, fired by the custom
// events named by its event numbers.
class TriggerObj : public mirel2d::Ref {
public:
    static TriggerObj* create();
    // Takes its listeners out of the dispatcher.
    ~TriggerObj() override;

    size_t GetMemSize() const override;
    virtual bool init() { return true; }
    // True when disabled, without conditions, or when a condition holds.
    virtual bool detect();
    virtual void done();
    virtual void removeAll();
    virtual void serialize(const BinaryTreeLoader& loader, const BinaryTreeNode* node);
    virtual void serialize(const rapidjson::Value& value);

    unsigned int getId() const { return id; }
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    const mirel2d::Vector<BaseTriggerCondition*>& getConditions() const { return conditions; }
    const mirel2d::Vector<BaseTriggerAction*>& getActions() const { return actions; }
    size_t getListenerCount() const { return listeners.size(); }

private:
    TriggerObj() = default;

    // A new listener for the event named by the number, registered with the trigger manager.
    void listen(int event);
    void dropListeners();

    mirel2d::Vector<BaseTriggerCondition*> conditions;
    mirel2d::Vector<BaseTriggerAction*> actions;
    unsigned int id = ~0u;
    bool enabled = true;
    std::vector<mirel2d::EventListenerCustom*> listeners;
};

}  // namespace mirelstudio
