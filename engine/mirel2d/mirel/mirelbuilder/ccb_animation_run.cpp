/*
 * Plays a sequence by turning its keyframes into actions that the nodes and the root run. A run
 * stops what is playing, puts the nodes' properties at their first keyframe or base value, and
 * builds one action for a property with at least two keyframes. The root carries the sequence's
 * timer and its callback and sound channels; when the timer ends, the manager starts a chained
 * sequence and tells the delegate. With a tween duration above zero, the starting values are
 * reached by actions of that length, and the keyframe actions wait for them.
 */
#include <functional>
#include <memory>
#include <unordered_set>

#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_fade_tint.h"
#include "engine/mirel2d/mirel/actions/action_fillers.h"
#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_actions.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_animation_manager.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_values.h"
#include "engine/mirel2d/mirel/mirelbuilder/placement.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirelbuilder {

using mirel2d::Node;
using mirel2d::Value;
using EasingType = CCBKeyframe::EasingType;

namespace {

// A reference held for as long as a function that captured it lives.
std::shared_ptr<mirel2d::Ref> held(mirel2d::Ref* object) {
    // The retain is paired with the release in the deleter, and copies of the pointer share that
    // one reference, so a copied std::function neither retains again nor releases early.
    object->retain();
    return std::shared_ptr<mirel2d::Ref>(object, [](mirel2d::Ref* ref) { ref->release(); });
}

mirel2d::Sequence* sequenceOf(const mirel2d::Vector<mirel2d::FiniteTimeAction*>& actions) {
    return actions.empty() ? nullptr : mirel2d::Sequence::create(actions);
}

// A channel's keyframes in time, a delay for each gap; each keyframe whose value holds at least
// the fields the channel needs gives the action made of them (or none).
mirel2d::Sequence* channelSequence(CCBSequenceProperty* channel, size_t fields,
                                   const std::function<mirel2d::FiniteTimeAction*(const mirel2d::ValueVector&)>& make) {
    mirel2d::Vector<mirel2d::FiniteTimeAction*> actions;
    float lastTime = 0.0f;
    for (CCBKeyframe* keyframe : channel->getKeyframes()) {
        // The time moves on even when a keyframe gives no action, so its delay stays in the
        // sequence and later keyframes keep their place. Keyframes at 0.5, 0.5 and 2.0 give delays
        // of 0.5, none and 1.5.
        const float gap = keyframe->getTime() - lastTime;
        lastTime = keyframe->getTime();
        if (gap > 0.0f) {
            actions.pushBack(mirel2d::DelayTime::create(gap));
        }
        const Value& value = keyframe->getValue();
        // The size test lets make index its fields without checking; a keyframe of another type or
        // with too few fields adds only its delay.
        if (value.getType() == Value::Type::VECTOR && value.asValueVector().size() >= fields) {
            if (mirel2d::FiniteTimeAction* action = make(value.asValueVector())) {
                actions.pushBack(action);
            }
        }
    }
    return sequenceOf(actions);
}

}  // namespace

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int32_t id, float tweenDuration) {
    // An unknown id is caught before anything is stopped, so whatever is playing goes on.
    CCBSequence* sequence = findSequence(id);
    if (sequence == nullptr) {
        mirel2d::log("CCBAnimationManager: no sequence has the id %d", id);
        return;
    }
    // This also removes the timer of the sequence that was playing, so an interrupted sequence
    // does not reach sequenceCompleted and the delegate is not told of it.
    if (rootNode != nullptr) {
        rootNode->stopAllActions();
    }
    for (auto& [node, byId] : nodeSequences) {
        node->stopAllActions();
        // The names this sequence sets itself: the two loops further down must pass over them, or
        // they would overwrite the first keyframe with the base value.
        std::unordered_set<std::string> animated;
        auto properties = byId.find(id);
        if (properties != byId.end()) {
            PropertyMap map = properties->second;
            for (auto& [name, property] : map) {
                animated.insert(name);
                setFirstFrame(node, property, tweenDuration);
                runAction(node, property, tweenDuration);
            }
        }
        // Properties the new sequence does not animate go back to their recorded base value, so
        // that they do not keep what an earlier sequence left.
        if (auto values = baseValues.find(node); values != baseValues.end()) {
            for (auto& [name, value] : values->second) {
                if (animated.count(name) == 0) {
                    setAnimatedProperty(name, node, value, nullptr, tweenDuration);
                }
            }
        }
        if (auto held = objects.find(node); held != objects.end()) {
            for (auto& [name, object] : held->second) {
                if (animated.count(name) == 0) {
                    setAnimatedProperty(name, node, Value(), object, tweenDuration);
                }
            }
        }
    }
    // Started only after the loop: if the root is also a key of nodeSequences, its stopAllActions
    // there would take these actions away. Without a root there is no timer, so completion,
    // chaining and the delegate call do not happen.
    if (rootNode != nullptr) {
        // The timer's function shares this reference, so the manager cannot be freed before the
        // function that calls it.
        std::shared_ptr<mirel2d::Ref> self = held(this);
        // The keyframe actions begin tweenDuration late, so the end moves too: a duration of 2.0
        // with a tween of 0.5 completes after 2.5.
        rootNode->runAction(mirel2d::Sequence::create(
            mirel2d::DelayTime::create(sequence->getDuration() + tweenDuration),
            mirel2d::CallFunc::create([self] { static_cast<CCBAnimationManager*>(self.get())->sequenceCompleted(); })));
        if (CCBSequenceProperty* channel = sequence->getCallbackChannel()) {
            if (mirel2d::Sequence* action = actionForCallbackChannel(channel)) {
                rootNode->runAction(action);
            }
        }
        if (CCBSequenceProperty* channel = sequence->getSoundChannel()) {
            if (mirel2d::Sequence* action = actionForSoundChannel(channel)) {
                rootNode->runAction(action);
            }
        }
    }
    runningSequence = sequence;
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration) {
    runAnimationsForSequenceIdTweenDuration(getSequenceId(name), tweenDuration);
}

void CCBAnimationManager::sequenceCompleted() {
    if (runningSequence == nullptr) {
        return;
    }
    // Both are read before the chained run replaces runningSequence, and the name is copied
    // because the delegate is called after that run.
    const std::string name = runningSequence->getName();
    const int32_t chained = runningSequence->getChainedSequenceId();
    runningSequence = nullptr;
    if (name != lastCompletedSequenceName) {
        lastCompletedSequenceName = name;
    }
    // The id -1 means that nothing is chained. The chained sequence starts before the delegate is
    // told, so one that the delegate starts replaces the chained one instead of being replaced by
    // it.
    if (chained != -1) {
        runAnimationsForSequenceIdTweenDuration(chained, 0.0f);
    }
    if (delegate != nullptr) {
        delegate->onSequenceCompleted(name.c_str());
    }
}

void CCBAnimationManager::setFirstFrame(Node* node, CCBSequenceProperty* property, float tweenDuration) {
    const std::string name = property->getName();
    const auto& keyframes = property->getKeyframes();
    // The caller counts a property without keyframes as animated and will not restore it, so its
    // base value has to be set here.
    if (keyframes.empty()) {
        setAnimatedProperty(name, node, findBaseValue(node, name), findObject(node, name), tweenDuration);
    } else {
        CCBKeyframe* first = keyframes.at(0);
        setAnimatedProperty(name, node, first->getValue(), first->getObject(), tweenDuration);
    }
}

void CCBAnimationManager::runAction(Node* node, CCBSequenceProperty* property, float tweenDuration) {
    const auto& keyframes = property->getKeyframes();
    if (keyframes.size() < 2) {
        return;
    }
    mirel2d::Vector<mirel2d::FiniteTimeAction*> actions;
    // Waits for the tween and then for the first keyframe: a tween of 0.2 and a first keyframe at
    // 0.5 delay the first segment by 0.7.
    const float start = keyframes.at(0)->getTime() + tweenDuration;
    if (start > 0.0f) {
        actions.pushBack(mirel2d::DelayTime::create(start));
    }
    bool animated = false;
    for (size_t i = 0; i + 1 < keyframes.size(); ++i) {
        CCBKeyframe* k0 = keyframes.at(i);
        CCBKeyframe* k1 = keyframes.at(i + 1);
        if (mirel2d::ActionInterval* segment = getAction(k0, k1, property->getName(), node)) {
            // A segment takes the easing of the keyframe it leaves, not of the one it reaches, so
            // the last keyframe's easing is not used.
            if (mirel2d::ActionInterval* eased = getEaseAction(segment, k0->getEasingType(), k0->getEasingOpt())) {
                actions.pushBack(eased);
                animated = true;
            }
        }
    }
    // A property none of whose segments could be made runs nothing, not even its delay.
    if (animated) {
        node->runAction(sequenceOf(actions));
    }
}

mirel2d::ActionInterval* CCBAnimationManager::getAction(CCBKeyframe* k0, CCBKeyframe* k1, const std::string& name,
                                                        Node* node) {
    // Keyframes at 1.0 and 1.5 give 0.5. Without k0 the length is k1's time itself, which is how
    // setAnimatedProperty passes its tween duration.
    const float d = k1->getTime() - (k0 != nullptr ? k0->getTime() : 0.0f);
    const Value& value = k1->getValue();
    if (name == "rotationX") {
        return CCBRotateXTo::create(d, value.asFloat());
    }
    if (name == "rotationY") {
        return CCBRotateYTo::create(d, value.asFloat());
    }
    if (name == "rotation") {
        return CCBRotateTo::create(d, value.asFloat());
    }
    if (name == "opacity") {
        return mirel2d::FadeTo::create(d, value.asByte());
    }
    if (name == "color") {
        if (auto colour = colourOf(value)) {
            return mirel2d::TintTo::create(d, colour->r, colour->g, colour->b);
        }
    } else if (name == "visible") {
        // There is nothing to interpolate, so the change waits for the end of the segment, the
        // moment of k1; displayFrame does the same.
        mirel2d::FiniteTimeAction* change =
            value.asBool() ? static_cast<mirel2d::FiniteTimeAction*>(mirel2d::Show::create()) : mirel2d::Hide::create();
        return mirel2d::Sequence::create(mirel2d::DelayTime::create(d), change);
    } else if (name == "displayFrame") {
        if (auto* frame = dynamic_cast<mirel2d::SpriteFrame*>(k1->getObject())) {
            return mirel2d::Sequence::create(mirel2d::DelayTime::create(d), CCBSetSpriteFrame::create(frame));
        }
    } else if (name == "position") {
        if (auto point = pairOf(value)) {
            // The pair comes from the keyframe but its position type from the node's base value,
            // so the base value has to be recorded before the sequence runs.
            const int32_t type = typeOf(findBaseValue(node, name));
            return mirel2d::MoveTo::create(
                d, getAbsolutePosition(*point, type, getContainerSize(node->getParent()), name.c_str()));
        }
    } else if (name == "scale") {
        if (auto scale = pairOf(value)) {
            // With this type and a resolution scale of 2, a keyframe scale of 0.5 animates to 1.0.
            if (typeOf(findBaseValue(node, name)) == static_cast<int32_t>(ScaleType::MULTIPLY_RESOLUTION)) {
                *scale = *scale * CCBReader::getResolutionScale();
            }
            return mirel2d::ScaleTo::create(d, scale->x, scale->y);
        }
    } else if (name == "skew") {
        if (auto skew = pairOf(value)) {
            return mirel2d::SkewTo::create(d, skew->x, skew->y);
        }
    }
    // Reached by an unknown name and by a known one whose value or object has the wrong type;
    // runAction then leaves the segment out.
    mirel2d::log("CCBReader: Failed to create animation for property: %s", name.c_str());
    return nullptr;
}

mirel2d::ActionInterval* CCBAnimationManager::getEaseAction(mirel2d::ActionInterval* action, EasingType type,
                                                            float option) {
    // The sequences are the visible and displayFrame segments: a wait followed by a switch, with
    // no course to ease.
    if (dynamic_cast<mirel2d::Sequence*>(action) != nullptr || type == EasingType::LINEAR) {
        return action;
    }
    switch (type) {
        case EasingType::INSTANT:
            return CCBEaseInstant::create(action);
        case EasingType::LINEAR:
            return action;
        case EasingType::CUBIC_IN:
            return mirel2d::EaseIn::create(action, option);
        case EasingType::CUBIC_OUT:
            return mirel2d::EaseOut::create(action, option);
        case EasingType::CUBIC_INOUT:
            return mirel2d::EaseInOut::create(action, option);
        case EasingType::ELASTIC_IN:
            return mirel2d::EaseElasticIn::create(action, option);
        case EasingType::ELASTIC_OUT:
            return mirel2d::EaseElasticOut::create(action, option);
        case EasingType::ELASTIC_INOUT:
            return mirel2d::EaseElasticInOut::create(action, option);
        case EasingType::BOUNCE_IN:
            return mirel2d::EaseBounceIn::create(action);
        case EasingType::BOUNCE_OUT:
            return mirel2d::EaseBounceOut::create(action);
        case EasingType::BOUNCE_INOUT:
            return mirel2d::EaseBounceInOut::create(action);
        case EasingType::BACK_IN:
            return mirel2d::EaseBackIn::create(action);
        case EasingType::BACK_OUT:
            return mirel2d::EaseBackOut::create(action);
        case EasingType::BACK_INOUT:
            return mirel2d::EaseBackInOut::create(action);
    }
    // A number outside the enumerators gets past the switch, and the segment then runs without
    // easing.
    mirel2d::logWithLevel(0, "CCBReader: Unkown easing type %d", static_cast<int32_t>(type));
    return action;
}

void CCBAnimationManager::setAnimatedProperty(const std::string& name, Node* node, const Value& value,
                                              mirel2d::Ref* object, float tweenDuration) {
    // The value is wrapped in a keyframe whose time is the tween duration, so that getAction can
    // build the action as for a normal segment. With a tween of 0.3, visible and displayFrame
    // switch only after 0.3.
    if (tweenDuration > 0.0f) {
        CCBKeyframe* keyframe = CCBKeyframe::create();
        keyframe->setObject(object);
        keyframe->setValue(value);
        keyframe->setTime(tweenDuration);
        keyframe->setEasingType(EasingType::LINEAR);
        if (mirel2d::ActionInterval* action = getAction(nullptr, keyframe, name, node)) {
            node->runAction(action);
        }
        return;
    }
    if (value.isNull() && object == nullptr) {
        return;  // a base value never recorded: nothing to set
    }
    if (name == "position") {
        if (auto point = pairOf(value)) {
            const int32_t type = typeOf(findBaseValue(node, name));
            node->setPosition(getAbsolutePosition(*point, type, getContainerSize(node->getParent()), name.c_str()));
        }
    } else if (name == "scale") {
        if (auto scale = pairOf(value)) {
            setRelativeScale(node, scale->x, scale->y, typeOf(findBaseValue(node, name)), name.c_str());
        }
    } else if (name == "skew") {
        if (auto skew = pairOf(value)) {
            node->setSkewX(skew->x);
            node->setSkewY(skew->y);
        }
    } else if (name == "rotation") {
        node->setRotation(value.asFloat());
    } else if (name == "rotationX") {
        node->setRotationSkewX(value.asFloat());
    } else if (name == "rotationY") {
        node->setRotationSkewY(value.asFloat());
    } else if (name == "opacity") {
        node->setOpacity(value.asByte());
    } else if (name == "displayFrame") {
        // The frame arrives in object, not in value; if the node is no sprite or the object no
        // frame, nothing changes.
        auto* sprite = dynamic_cast<mirel2d::Sprite*>(node);
        auto* frame = dynamic_cast<mirel2d::SpriteFrame*>(object);
        if (sprite != nullptr && frame != nullptr) {
            sprite->setSpriteFrame(frame);
        }
    } else if (name == "color") {
        if (auto colour = colourOf(value)) {
            node->setColor(*colour);
        }
    } else if (name == "visible") {
        node->setVisible(value.asBool());
    } else {
        mirel2d::log("unsupported property name is %s", name.c_str());
    }
}

mirel2d::Sequence* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    return channelSequence(channel, 2, [this](const mirel2d::ValueVector& value) {
        return callbackAction(value[0].asString(), value[1].asInt());
    });
}

mirel2d::FiniteTimeAction* CCBAnimationManager::callbackAction(const std::string& selector, int32_t targetType) {
    // Script handlers are stored under target type and selector: type 1 with onHit is looked up as
    // 1:onHit. A clone is returned, so the stored action stays free for other keyframes and later
    // runs.
    if (scriptControlled) {
        mirel2d::CallFunc* stored = keyframeCallFuncs.at(std::to_string(targetType) + ":" + selector);
        return stored != nullptr ? stored->clone() : nullptr;
    }
    // Type 1 calls the root and type 2 the owner; other types have no target and add no action.
    mirel2d::Ref* target = targetType == 1 ? static_cast<mirel2d::Ref*>(rootNode) : targetType == 2 ? owner : nullptr;
    if (target == nullptr) {
        return nullptr;
    }
    if (selector.empty()) {
        mirel2d::logWithLevel(0, "Unexpected empty selector.");
        return nullptr;
    }
    CallFuncHandler handler = nullptr;
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target)) {
        handler = resolver->onResolveCallFuncSelector(target, selector.c_str());
    }
    if (handler == nullptr) {
        mirel2d::logWithLevel(0, "Skipping selector '%s' since no CCBSelectorResolver is present.", selector.c_str());
        return nullptr;
    }
    // Holds the target for as long as the action's function lives, so the target cannot be freed
    // while a callback to it is pending.
    auto kept = std::make_shared<mirel2d::Vector<mirel2d::Ref*>>();
    kept->pushBack(target);
    return mirel2d::CallFuncN::create([kept, handler](Node* sender) { (kept->at(0)->*handler)(sender); });
}

mirel2d::Sequence* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    // Four fields are needed, the file and three numbers handed on in order. Nothing of the
    // manager is captured, so these actions do not depend on it.
    return channelSequence(channel, 4, [](const mirel2d::ValueVector& sound) {
        return CCBSoundEffect::createWithSoundFile(sound[0].asString(), sound[1].asFloat(), sound[2].asFloat(),
                                                   sound[3].asFloat());
    });
}

}  // namespace mirelbuilder
