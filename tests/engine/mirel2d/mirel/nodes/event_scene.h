#pragma once

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace zubo::testing {

// The director's dispatcher, enabled, with a running root node as the running scene; at the end
// every listener goes (those on the internal events too), the scene stops and the pool drains.
class EventScene {
public:
    EventScene() : root(mirel2d::Node::create()) {
        root->retain();
        dispatcher()->setEnabled(true);
        root->onEnter();
        mirel2d::Director::getInstance()->setRunningScene(root);
    }
    ~EventScene() {
        mirel2d::Director::getInstance()->setRunningScene(nullptr);
        root->onExit();
        dispatcher()->removeAllEventListeners();
        for (const char* id : {"event_come_to_foreground", "event_come_to_background", "event_renderer_recreated"}) {
            dispatcher()->removeCustomEventListeners(id);
        }
        dispatcher()->setEnabled(false);
        dispatcher()->setShowPassingLog(false);
        root->release();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EventScene(const EventScene&) = delete;
    EventScene& operator=(const EventScene&) = delete;

    static mirel2d::EventDispatcher* dispatcher() { return mirel2d::Director::getInstance()->getEventDispatcher(); }
    // A running child of the parent (the root when none is given).
    mirel2d::Node* addNode(const std::string& name, int32_t localZ = 0, mirel2d::Node* parent = nullptr) {
        mirel2d::Node* node = mirel2d::Node::create();
        node->setName(name);
        (parent != nullptr ? parent : root)->addChild(node, localZ);
        return node;
    }

    mirel2d::Node* root;
    // What the callbacks heard, in order.
    std::vector<std::string> heard;
};

}  // namespace zubo::testing
