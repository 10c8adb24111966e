/*
 * Animates one target from key frames, kept in one list per kind of frame. Loading fills the lists
 * and then looks the target up by its action tag; setUnitTime turns the lists into one combined
 * action, which playAction runs on the target. updateActionToTimeLine instead poses the target
 * directly for a given time, without the combined action. Adding, removing or clearing frames, or
 * changing the target, does not rebuild that action, so rebuildActions or setUnitTime has to
 * follow. All the uses of the target go through getObject, which notices when a watched widget is
 * gone.
 */
#include "engine/mirel2d/mirel/editor-support/actions/action_node.h"

#include <algorithm>
#include <string>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/editor-support/binary_tree_loader.h"
#include "engine/mirel2d/mirel/editor-support/json_value_helper.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirelstudio {
namespace {

// The frame (new, handed over) filed with its place on the grid and its easing.
template <typename Frame>
Frame* makeFrame(int frameIndex, int easingType, const std::vector<float>& parameters) {
    // The new frame carries one reference that the caller must release once a list holds it.
    auto* frame = new Frame();
    frame->setFrameIndex(frameIndex);
    frame->setEasingType(easingType);
    frame->setEasingParameter(parameters);
    return frame;
}

// Keeps the low eight bits and does not clamp: 300 becomes 44 and -1 becomes 255.
uint8_t toByte(int value) { return static_cast<uint8_t>(value); }

}  // namespace

// All the lists exist from the start, empty, because a frame's type is used directly as the index.
ActionNode::ActionNode() : frameLists(kKeyframeMax) {}

ActionNode::~ActionNode() {
    if (action != nullptr) {
        action->release();
    }
    if (actionSpawn != nullptr) {
        actionSpawn->release();
    }
    forgetObject();
}

// Counts the slots of the lists but not the frames in them, which report their own size.
size_t ActionNode::GetMemSize() const {
    size_t size = sizeof(ActionNode) + frameLists.capacity() * sizeof(frameLists[0]);
    for (const auto& list : frameLists) {
        size += list.capacity() * sizeof(ActionFrame*);
    }
    return size;
}

void ActionNode::forgetObject() {
    // Only a retained target is released. A watched widget may already be destroyed, so its
    // pointer is dropped without being touched.
    if (objectRetained && object != nullptr) {
        object->release();
    }
    object = nullptr;
    objectRetained = false;
    objectLiveness.reset();
}

void ActionNode::setObject(mirel2d::Ref* value) {
    if (value == object) {
        return;
    }
    if (value != nullptr) {
        // Retained before the old target is let go, because releasing the old one could otherwise
        // destroy the new one, for instance a child held only by its parent.
        value->retain();
    }
    forgetObject();
    object = value;
    if (auto* widget = dynamic_cast<mirel2d::ui::Widget*>(value)) {
        // A widget may own this node through its layout's animations: watch it, do not keep it.
        objectLiveness = widget->getLiveness();
        // Takes back the retain from above, leaving the liveness handle as the only tie. Keeping
        // the reference would close a cycle in which widget and animation hold each other and
        // neither is ever freed.
        value->release();
    } else {
        objectRetained = value != nullptr;
    }
}

mirel2d::Ref* ActionNode::getObject() {
    // Applies to watched widgets only, as a retained target cannot go away. Once the handle has
    // expired the pointer dangles, so code that needs the target must call this and not read the
    // field.
    if (object != nullptr && !objectRetained && objectLiveness.expired()) {
        forgetObject();
    }
    return object;
}

// Null also for a target that is no Node; such an object can be held but neither runs actions nor
// takes a pose.
mirel2d::Node* ActionNode::getTargetNode() { return dynamic_cast<mirel2d::Node*>(getObject()); }

void ActionNode::setUnitTime(float time) {
    unitTime = time;
    rebuildActions();
}

void ActionNode::addFrame(ActionFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    const int32_t type = frame->getFrameType();
    if (type >= 0 && type < frameArrayNum) {
        // Appends without sorting. The first and last index, the step durations and the timeline
        // search all rely on rising frame indices within a list, so callers have to add frames in
        // that order. A type outside the range is dropped silently.
        frameLists[type].pushBack(frame);
    }
}

void ActionNode::insertFrame(int index, ActionFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    const int32_t type = frame->getFrameType();
    if (type >= 0 && type < frameArrayNum) {
        auto& list = frameLists[type];
        // Out-of-range positions are pulled in: with four frames, -3 inserts at the front and 9
        // appends. The position is the caller's choice and is not checked against the frame index.
        list.insert(static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()))), frame);
    }
}

void ActionNode::deleteFrame(ActionFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    const int32_t type = frame->getFrameType();
    if (type >= 0 && type < frameArrayNum) {
        frameLists[type].eraseObject(frame);
    }
}

void ActionNode::clearAllFrame() {
    for (auto& list : frameLists) {
        list.clear();
    }
}

int ActionNode::getFirstFrameIndex() const {
    int first = 99999;
    bool found = false;
    for (const auto& list : frameLists) {
        if (!list.empty()) {
            found = true;
            // Looking at the front is enough because a list runs in rising order. With moves from
            // 5 to 20 and fades from 2 to 30 the result is 2, and getLastFrameIndex gives 30 from
            // the backs.
            first = std::min(first, list.front()->getFrameIndex());
        }
    }
    return found ? first : 0;
}

int ActionNode::getLastFrameIndex() const {
    int last = -1;
    bool found = false;
    for (const auto& list : frameLists) {
        if (!list.empty()) {
            found = true;
            last = std::max(last, list.back()->getFrameIndex());
        }
    }
    return found ? last : 0;
}

void ActionNode::rebuildActions() {
    // Without a target the method leaves everything as it was, including an action built earlier,
    // so the target has to be set before the unit time.
    if (getObject() == nullptr) {
        return;
    }
    mirel2d::Vector<mirel2d::FiniteTimeAction*> sequences;
    for (const auto& list : frameLists) {
        mirel2d::Vector<mirel2d::FiniteTimeAction*> steps;
        // Each step leads from one frame to the next, so a list with a single frame makes none.
        // Frames at 0, 10 and 25 with a unit time of 0.1 give steps of 1.0 and 1.5 seconds.
        for (size_t i = 1; i < list.size(); ++i) {
            const float duration =
                static_cast<float>(list.at(i)->getFrameIndex() - list.at(i - 1)->getFrameIndex()) * unitTime;
            // Uses the form without a source frame, so rotation here goes to an absolute angle,
            // unlike in updateActionToTimeLine.
            if (mirel2d::ActionInterval* step = list.at(i)->getAction(duration)) {
                steps.pushBack(step);
            }
        }
        if (!steps.empty()) {
            // Steps of one kind follow each other, while the kinds run side by side in the spawn
            // below; a move and a fade therefore overlap in time.
            sequences.pushBack(mirel2d::Sequence::create(steps));
        }
    }
    // The played action wraps the old spawn, so both are dropped together. If no kind has a step,
    // both stay null and playAction does nothing.
    if (action != nullptr) {
        action->release();
        action = nullptr;
    }
    if (actionSpawn != nullptr) {
        actionSpawn->release();
        actionSpawn = nullptr;
    }
    if (!sequences.empty()) {
        actionSpawn = mirel2d::Spawn::create(sequences);
        if (actionSpawn != nullptr) {
            // create gives an autoreleased object, which would be gone before a later playAction
            // without this reference.
            actionSpawn->retain();
        }
    }
}

void ActionNode::playAction() {
    if (getObject() == nullptr || actionSpawn == nullptr) {
        return;
    }
    if (action != nullptr) {
        action->release();
    }
    // Each play wraps the spawn in a new sequence, so isActionDoneOnce asks about the latest play
    // and not an earlier one.
    action = mirel2d::Sequence::create(actionSpawn);
    if (action != nullptr) {
        action->retain();
    }
    runOnTarget();
}

void ActionNode::runOnTarget() {
    if (mirel2d::Node* target = getTargetNode(); target != nullptr && action != nullptr) {
        target->runAction(action);
    }
}

void ActionNode::stopAction() {
    if (mirel2d::Node* target = getTargetNode(); target != nullptr && action != nullptr) {
        // The action stays held after the stop, so isActionDoneOnce still has it to ask.
        target->stopAction(action);
    }
}

bool ActionNode::isActionDoneOnce() {
    // A target that went away mid-play never finishes its action: count it done.
    if (action == nullptr || getObject() == nullptr) {
        return true;
    }
    return action->isDone();
}

void ActionNode::initTargetFromRoot(mirel2d::Ref* root) {
    if (auto* widget = dynamic_cast<mirel2d::ui::Widget*>(root)) {
        if (mirel2d::ui::Widget* found = mirel2d::ui::Helper::seekActionWidgetByActionTag(widget, actionTag)) {
            // If no widget has the tag, the present target is kept. The tag has to be set before
            // this runs, which is why both loaders call it last.
            setObject(found);
        }
    }
}

void ActionNode::easeToFrame(float duration, float progress, ActionFrame* sourceFrame, ActionFrame* destinationFrame) {
    mirel2d::ActionInterval* step = destinationFrame->getAction(duration, sourceFrame);
    mirel2d::Node* target = getTargetNode();
    if (step == nullptr || target == nullptr) {
        return;
    }
    // The step is driven by hand and never handed to the target to run: it is bound, moved once to
    // the progress and then left to the autorelease pool. A progress of 1 puts the target at the
    // frame's value.
    step->startWithTarget(target);
    step->update(progress);
}

bool ActionNode::updateActionToTimeLine(float time) {
    bool result = false;
    for (const auto& list : frameLists) {
        for (size_t i = 0; i < list.size(); ++i) {
            ActionFrame* frame = list.at(i);
            const float frameTime = static_cast<float>(frame->getFrameIndex()) * unitTime;
            // An exact float comparison, which matches when the caller computes the time as index
            // times unit time as well. A time slightly off is handled by the branch below with
            // nearly the same pose.
            if (frameTime == time) {
                easeToFrame(1.0f, 1.0f, nullptr, frame);
                result = true;
                break;
            }
            if (time < frameTime) {
                // Before its first frame a kind is held at that frame's value, and the result is
                // false. A time after the last frame meets neither test, so that kind leaves the
                // target alone.
                if (i == 0) {
                    easeToFrame(1.0f, 1.0f, nullptr, frame);
                    result = false;
                } else {
                    ActionFrame* previous = list.at(i - 1);
                    const float previousTime = static_cast<float>(previous->getFrameIndex()) * unitTime;
                    const float duration =
                        static_cast<float>(frame->getFrameIndex() - previous->getFrameIndex()) * unitTime;
                    // The previous frame is applied in full first, so that the target stands at
                    // the start value when the next step is bound to it. Swapping the two calls
                    // would blend from whatever pose was left before.
                    easeToFrame(duration, 1.0f, nullptr, previous);
                    // The previous frame lies strictly before the time and this one strictly after
                    // it, so the duration is not 0. Frames at 0 and 10 with a unit time of 0.1 and
                    // a time of 0.25 give a duration of 1.0 and a progress of 0.25.
                    easeToFrame(duration, (time - previousTime) / duration, previous, frame);
                    result = true;
                }
                break;
            }
        }
    }
    return result;
}

void ActionNode::initFromJson(const rapidjson::Value& dictionary, mirel2d::Ref* root) {
    const JsonValueHelper* h = JsonValueHelper::getInstance();
    setActionTag(h->getIntValue_json(dictionary, "ActionTag"));
    const int frameCount = h->getArrayCount_json(dictionary, "actionframelist");
    for (int i = 0; i < frameCount; ++i) {
        const rapidjson::Value& element = h->getDictionaryFromArray_json(dictionary, "actionframelist", i);
        const int frameIndex = h->getIntValue_json(element, "frameid");
        const int easingType = h->getIntValue_json(element, "tweenType");
        std::vector<float> parameters;
        const int parameterCount = h->getArrayCount_json(element, "tweenParameter");
        for (int p = 0; p < parameterCount; ++p) {
            parameters.push_back(h->getFloatValueFromArray_json(element, "tweenParameter", p));
        }
        // Hands the frame over: the list takes its own reference and the one from new is released,
        // so the frame must not be used after this call.
        auto file = [&](ActionFrame* frame) {
            addFrame(frame);
            frame->release();
        };
        // One element may carry several values and then gives one frame per kind, all with the
        // same index and easing. The first key of each group decides whether the frame is made;
        // its partners are read without a check.
        if (h->checkObjectExist_json(element, "positionx")) {
            auto* frame = makeFrame<ActionMoveFrame>(frameIndex, easingType, parameters);
            frame->setPosition(mirel2d::Vec2(h->getFloatValue_json(element, "positionx"),
                                             h->getFloatValue_json(element, "positiony")));
            file(frame);
        }
        if (h->checkObjectExist_json(element, "scalex")) {
            auto* frame = makeFrame<ActionScaleFrame>(frameIndex, easingType, parameters);
            frame->setScaleX(h->getFloatValue_json(element, "scalex"));
            frame->setScaleY(h->getFloatValue_json(element, "scaley"));
            file(frame);
        }
        if (h->checkObjectExist_json(element, "rotation")) {
            auto* frame = makeFrame<ActionRotationFrame>(frameIndex, easingType, parameters);
            frame->setRotation(h->getFloatValue_json(element, "rotation"));
            file(frame);
        }
        if (h->checkObjectExist_json(element, "opacity")) {
            auto* frame = makeFrame<ActionFadeFrame>(frameIndex, easingType, parameters);
            frame->setOpacity(h->getIntValue_json(element, "opacity"));
            file(frame);
        }
        if (h->checkObjectExist_json(element, "colorr")) {
            auto* frame = makeFrame<ActionTintFrame>(frameIndex, easingType, parameters);
            frame->setColor(mirel2d::Color3B(toByte(h->getIntValue_json(element, "colorr")),
                                             toByte(h->getIntValue_json(element, "colorg")),
                                             toByte(h->getIntValue_json(element, "colorb"))));
            file(frame);
        }
    }
    initTargetFromRoot(root);
}

void ActionNode::initFromBinary(BinaryTreeLoader* loader, const BinaryTreeNode* node, mirel2d::Ref* root) {
    const auto children = [loader](const BinaryTreeNode* parent) {
        const int count = parent != nullptr ? loader->getChildNum(parent) : 0;
        const BinaryTreeNode* first = count > 0 ? loader->getChildArray(parent) : nullptr;
        // A missing or childless node gives a count of 0, so the loops below need no null checks
        // of their own.
        return std::pair(first, first != nullptr ? count : 0);
    };
    const auto [nodeChildren, nodeCount] = children(node);
    // The frame index and easing carry over from one frame element to the next.
    int frameIndex = 0;
    int easingType = kLinear;
    for (int n = 0; n < nodeCount; ++n) {
        const BinaryTreeNode* child = nodeChildren + n;
        const std::string key = loader->getName(child);
        if (key == "ActionTag") {
            // The tag may stand before or after the frame list, as the target is looked up only at
            // the end.
            setActionTag(BinaryTreeLoader::valueToInt(loader->getValue(child)));
            continue;
        }
        if (key != "actionframelist") {
            continue;
        }
        const auto [elements, elementCount] = children(child);
        for (int e = 0; e < elementCount; ++e) {
            // The parameters and the half-read values start afresh for each element, unlike the
            // index and easing.
            std::vector<float> parameters;
            float positionX = 0.0f;
            float scaleX = 0.0f;
            int green = 255;
            int blue = 255;
            // Stamps the frame with the index, easing and parameters read so far, so those keys
            // have to stand before the value keys in an element; any that follow do not reach a
            // frame already filed.
            auto file = [&](ActionFrame* frame) {
                frame->setFrameIndex(frameIndex);
                frame->setEasingType(easingType);
                frame->setEasingParameter(parameters);
                addFrame(frame);
                frame->release();
            };
            const auto [values, valueCount] = children(elements + e);
            for (int v = 0; v < valueCount; ++v) {
                const BinaryTreeNode* value = values + v;
                const std::string name = loader->getName(value);
                const char* text = loader->getValue(value);
                if (name == "frameid") {
                    frameIndex = BinaryTreeLoader::valueToInt(text);
                } else if (name == "tweenType") {
                    easingType = BinaryTreeLoader::valueToInt(text);
                } else if (name == "tweenParameter") {
                    const auto [items, itemCount] = children(value);
                    for (int p = 0; p < itemCount; ++p) {
                        parameters.push_back(BinaryTreeLoader::valueToFloat(loader->getValue(items + p)));
                    }
                } else if (name == "positionx") {
                    // Only remembered here; the frame is made when "positiony" arrives. With the
                    // keys the other way round it would get 0 for x. Scale works the same way.
                    positionX = BinaryTreeLoader::valueToFloat(text);
                } else if (name == "positiony") {
                    auto* frame = new ActionMoveFrame();
                    frame->setPosition(mirel2d::Vec2(positionX, BinaryTreeLoader::valueToFloat(text)));
                    file(frame);
                } else if (name == "scalex") {
                    scaleX = BinaryTreeLoader::valueToFloat(text);
                } else if (name == "scaley") {
                    auto* frame = new ActionScaleFrame();
                    frame->setScaleX(scaleX);
                    frame->setScaleY(BinaryTreeLoader::valueToFloat(text));
                    file(frame);
                } else if (name == "rotation") {
                    auto* frame = new ActionRotationFrame();
                    frame->setRotation(BinaryTreeLoader::valueToFloat(text));
                    file(frame);
                } else if (name == "opacity") {
                    auto* frame = new ActionFadeFrame();
                    frame->setOpacity(BinaryTreeLoader::valueToInt(text));
                    file(frame);
                } else if (name == "colorb") {
                    blue = BinaryTreeLoader::valueToInt(text);
                } else if (name == "colorg") {
                    green = BinaryTreeLoader::valueToInt(text);
                } else if (name == "colorr") {
                    // Red closes the group, so blue and green have to come first and otherwise
                    // count as 255. Values of 10 for "colorb", 20 for "colorg" and then 30 for
                    // "colorr" give the color (30, 20, 10).
                    auto* frame = new ActionTintFrame();
                    frame->setColor(
                        mirel2d::Color3B(toByte(BinaryTreeLoader::valueToInt(text)), toByte(green), toByte(blue)));
                    file(frame);
                }
            }
        }
    }
    initTargetFromRoot(root);
}

}  // namespace mirelstudio
