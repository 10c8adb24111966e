#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d::actiontest {

// The director with a real action manager, stepped by its scheduler as the frame steps it. Made
// before any node, so the nodes take this manager; at the end every action goes, then the
// autoreleased objects, then the director.
class ActionStage {
public:
    ActionStage() : manager(ActionManager::create()) { Director::getInstance()->setActionManager(manager); }
    ~ActionStage() {
        manager->removeAllActions();
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::destroyInstance();
    }
    ActionStage(const ActionStage&) = delete;
    ActionStage& operator=(const ActionStage&) = delete;

    // A running node, so that its actions start unpaused.
    template <typename T = Node>
    T* running(T* node) {
        node->onEnter();
        return node;
    }
    Node* node() { return running(Node::create()); }
    void frame(float dt) { Director::getInstance()->getScheduler()->update(dt); }
    void frames(std::initializer_list<float> dts) {
        for (float dt : dts) {
            frame(dt);
        }
    }

    ActionManager* manager;
};

// Notes every normalised time it is updated with, and its starts and stops, in a journal that
// others may share.
class UpdateProbe : public ActionInterval {
public:
    static UpdateProbe* create(float duration, std::vector<std::string>* journal = nullptr,
                               const std::string& name = "probe") {
        auto* probe = new UpdateProbe();
        probe->initWithDuration(duration);
        probe->journal = journal;
        probe->name = name;
        probe->autorelease();
        return probe;
    }
    void startWithTarget(Node* node) override {
        ActionInterval::startWithTarget(node);
        note("start");
    }
    void stop() override {
        note("stop");
        ActionInterval::stop();
    }
    void update(float t) override {
        updates.push_back(t);
        note(std::to_string(t));
    }
    UpdateProbe* clone() const override { return create(duration, journal, name); }
    UpdateProbe* reverse() const override { return create(duration, journal, name + "'"); }

    std::vector<float> updates;

private:
    void note(const std::string& what) {
        if (journal != nullptr) {
            journal->push_back(name + " " + what);
        }
    }

    std::vector<std::string>* journal = nullptr;
    std::string name;
};

// A call that notes its name in a journal.
inline CallFunc* Noting(std::vector<std::string>* journal, const std::string& name) {
    return CallFunc::create([journal, name] { journal->push_back(name); });
}

}  // namespace mirel2d::actiontest
