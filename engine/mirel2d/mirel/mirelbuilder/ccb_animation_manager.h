#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_interfaces.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_sequence.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {
class ActionInterval;
class FiniteTimeAction;
class Sequence;
}  // namespace mirel2d

namespace mirelbuilder {

// The sequences of one document (or sub-document) and what they animate: per node, the animated
// properties of each sequence and their base values; running a sequence turns them into actions.
class CCBAnimationManager : public mirel2d::Ref {
public:
    using PropertyMap = mirel2d::Map<std::string, CCBSequenceProperty*>;
    using NodeSequences = std::unordered_map<int32_t, PropertyMap>;

    static CCBAnimationManager* create();
    ~CCBAnimationManager() override;
    size_t GetMemSize() const override { return sizeof(CCBAnimationManager); }
    virtual bool init() { return true; }

    mirel2d::Vector<CCBSequence*>& getSequences() { return sequences; }
    void setSequences(const mirel2d::Vector<CCBSequence*>& value) { sequences = value; }
    int32_t getSequenceId(const char* name) const;
    CCBSequence* findSequence(int32_t id) const;
    float getSequenceDuration(const char* name) const;
    int32_t getAutoPlaySequenceId() const { return autoPlaySequenceId; }
    void setAutoPlaySequenceId(int32_t id) { autoPlaySequenceId = id; }
    const char* getRunningSequenceName() const;
    std::string getLastCompletedSequenceName() const { return lastCompletedSequenceName; }

    void runAnimationsForSequenceIdTweenDuration(int32_t id, float tweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration);
    void runAnimationsForSequenceNamed(const char* name) { runAnimationsForSequenceNamedTweenDuration(name, 0.0f); }

    mirel2d::Node* getRootNode() const { return rootNode; }
    void setRootNode(mirel2d::Node* node) { rootNode = node; }
    const mirel2d::Size& getRootContainerSize() const { return rootContainerSize; }
    void setRootContainerSize(const mirel2d::Size& size) { rootContainerSize = size; }
    // The node's content size; the root container's for no node.
    const mirel2d::Size& getContainerSize(mirel2d::Node* node) const;
    mirel2d::Ref* getOwner() const { return owner; }
    void setOwner(mirel2d::Ref* value) { owner = value; }
    bool isScriptControlled() const { return scriptControlled; }
    void setScriptControlled(bool value) { scriptControlled = value; }

    void addNodeSequences(mirel2d::Node* node, const NodeSequences& byId);
    void setBaseValue(const mirel2d::Value& value, mirel2d::Node* node, const std::string& propertyName);
    const mirel2d::Value& findBaseValue(mirel2d::Node* node, const std::string& propertyName);
    // A null object is not stored: there is nothing to hold.
    void setObject(mirel2d::Ref* object, mirel2d::Node* node, const std::string& propertyName);
    mirel2d::Ref* findObject(mirel2d::Node* node, const std::string& propertyName) const;
    void moveAnimationsFromNode(mirel2d::Node* from, mirel2d::Node* to);
    // Forgets a node that goes before the manager (a document whose read failed).
    void forgetNode(mirel2d::Node* node);

    CCBAnimationManagerDelegate* getDelegate() const { return delegate; }
    void setDelegate(CCBAnimationManagerDelegate* value);

    void addDocumentOutletName(const std::string& name) { documentOutletNames.push_back(mirel2d::Value(name)); }
    void addDocumentOutletNode(mirel2d::Node* node);
    void addDocumentCallbackName(const std::string& name) { documentCallbackNames.push_back(mirel2d::Value(name)); }
    void addDocumentCallbackNode(mirel2d::Node* node);
    void addDocumentCallbackControlEvents(int32_t events) {
        documentCallbackControlEvents.push_back(mirel2d::Value(events));
    }
    // Holds a node that came from outside the manager's document (a script's), until the manager
    // goes, so that the lists and the root never name a freed node. A node that holds the manager
    // itself (its document's root, or a node above that root) is not held: it outlives the manager.
    void holdNode(mirel2d::Node* node);
    mirel2d::ValueVector& getDocumentOutletNames() { return documentOutletNames; }
    // The nodes of the manager's own document, not held: the document's root holds the manager,
    // so holding the root (or what it holds) would keep the document alive for good.
    const std::vector<mirel2d::Node*>& getDocumentOutletNodes() const { return documentOutletNodes; }
    mirel2d::ValueVector& getDocumentCallbackNames() { return documentCallbackNames; }
    const std::vector<mirel2d::Node*>& getDocumentCallbackNodes() const { return documentCallbackNodes; }
    mirel2d::ValueVector& getDocumentCallbackControlEvents() { return documentCallbackControlEvents; }
    mirel2d::ValueVector& getKeyframeCallbacks() { return keyframeCallbacks; }
    mirel2d::Map<std::string, mirel2d::CallFunc*>& getKeyframeCallFuncs() { return keyframeCallFuncs; }
    std::string getDocumentControllerName() const { return documentControllerName; }
    void setDocumentControllerName(const std::string& name) { documentControllerName = name; }

    mirel2d::Sequence* actionForCallbackChannel(CCBSequenceProperty* channel);
    mirel2d::Sequence* actionForSoundChannel(CCBSequenceProperty* channel);
    void debug() {}

private:
    // The action of one segment, from k0 (or the start) to k1; null for a property it cannot animate.
    mirel2d::ActionInterval* getAction(CCBKeyframe* k0, CCBKeyframe* k1, const std::string& name, mirel2d::Node* node);
    mirel2d::ActionInterval* getEaseAction(mirel2d::ActionInterval* action, CCBKeyframe::EasingType type, float option);
    void setAnimatedProperty(const std::string& name, mirel2d::Node* node, const mirel2d::Value& value,
                             mirel2d::Ref* object, float tweenDuration);
    void setFirstFrame(mirel2d::Node* node, CCBSequenceProperty* property, float tweenDuration);
    void runAction(mirel2d::Node* node, CCBSequenceProperty* property, float tweenDuration);
    void sequenceCompleted();
    // One callback keyframe's action; null when it has no target or handler.
    mirel2d::FiniteTimeAction* callbackAction(const std::string& selector, int32_t targetType);

    bool scriptControlled = false;
    mirel2d::Ref* owner = nullptr;
    mirel2d::Vector<CCBSequence*> sequences;
    std::unordered_map<mirel2d::Node*, NodeSequences> nodeSequences;
    std::unordered_map<mirel2d::Node*, std::unordered_map<std::string, mirel2d::Value>> baseValues;
    std::unordered_map<mirel2d::Node*, std::unordered_map<std::string, mirel2d::Ref*>> objects;
    int32_t autoPlaySequenceId = 0;
    mirel2d::Node* rootNode = nullptr;
    mirel2d::Size rootContainerSize;
    CCBAnimationManagerDelegate* delegate = nullptr;
    CCBSequence* runningSequence = nullptr;
    mirel2d::ValueVector documentOutletNames;
    std::vector<mirel2d::Node*> documentOutletNodes;
    mirel2d::ValueVector documentCallbackNames;
    std::vector<mirel2d::Node*> documentCallbackNodes;
    mirel2d::ValueVector documentCallbackControlEvents;
    mirel2d::ValueVector keyframeCallbacks;
    mirel2d::Map<std::string, mirel2d::CallFunc*> keyframeCallFuncs;
    // Each retained once, released with the manager.
    std::unordered_set<mirel2d::Node*> heldNodes;
    std::string documentControllerName;
    std::string lastCompletedSequenceName;
};

}  // namespace mirelbuilder
