#pragma once

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/extension/invocation.h"

namespace mirel2d {
class Node;
}

namespace mirelbuilder {

class NodeLoader;

// A menu item's selector: a member function of the target taking the sender.
using MenuItemHandler = void (mirel2d::Ref::*)(mirel2d::Ref* sender);
// A callback keyframe's selector: a member function of the target taking the node that runs it.
using CallFuncHandler = void (mirel2d::Ref::*)(mirel2d::Node* sender);

// Where a document's members and custom properties go when their target takes them.
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    virtual bool onAssignMember(mirel2d::Ref* target, const char* memberName, mirel2d::Node* node) = 0;
    virtual bool onAssignCustomProperty(mirel2d::Ref*, const char*, const mirel2d::Value&) { return false; }
};

// Turns a document's selector names into handlers of a target; null: not resolved.
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    virtual MenuItemHandler onResolveMenuItemSelector(mirel2d::Ref* target, const char* name) = 0;
    virtual CallFuncHandler onResolveCallFuncSelector(mirel2d::Ref*, const char*) { return nullptr; }
    virtual mirel2d::extension::ControlHandler onResolveControlSelector(mirel2d::Ref* target, const char* name) = 0;
};

// Told when a node of a document is complete: its properties and children read.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeReady(mirel2d::Node* node, NodeLoader* loader) = 0;
};

class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() = default;
    virtual void onSequenceCompleted(const char* name) = 0;
};

}  // namespace mirelbuilder
