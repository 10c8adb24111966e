#pragma once

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirelstudio {

class BinaryTreeLoader;
struct BinaryTreeNode;

// A test a trigger asks before it acts. Programs register their own kinds with the object
// factory under the class names their scene files use.
class BaseTriggerCondition : public mirel2d::Ref {
public:
    virtual bool init() { return true; }
    virtual bool detect() { return true; }
    virtual void serialize(const rapidjson::Value&) {}
    virtual void serialize(const BinaryTreeLoader&, const BinaryTreeNode*) {}
    virtual void removeAll() {}
};

// What a trigger does once its conditions hold; registered like the conditions.
class BaseTriggerAction : public mirel2d::Ref {
public:
    virtual bool init() { return true; }
    virtual void done() {}
    virtual void serialize(const rapidjson::Value&) {}
    virtual void serialize(const BinaryTreeLoader&, const BinaryTreeNode*) {}
    virtual void removeAll() {}
};

}  // namespace mirelstudio
