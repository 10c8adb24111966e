/*
 * Turns elapsed time into frame numbers and drives a set of tracks with them. startWithTarget
 * hands nodes to the tracks by action tag; after that step advances the clock and passes the frame
 * on through stepToFrame, while the goto methods set range and clock and jump the tracks through
 * gotoFrame. The tracks are held twice, in one flat list for playing and in a map by action tag
 * for finding their nodes, and addTimeline and removeTimeline keep the two in agreement. The time
 * and the current frame describe the same position, so methods that move one set the other too.
 */
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/truncation.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelstudio::timeline {
namespace {

// What one map entry costs beside its contents.
constexpr size_t kMapEntryOverhead = 48;

// Parents come before their children. The child list is walked directly, so the visitor must not
// add or remove children.
template <typename Visit>
void visitNodeAndDescendants(mirel2d::Node* node, const Visit& visit) {
    visit(node);
    for (mirel2d::Node* child : node->getChildren()) {
        visitNodeAndDescendants(child, visit);
    }
}

// Calls the track while it is held, so a callback removing it cannot free it under the call.
template <typename Call>
void eachTrack(const mirel2d::Vector<Timeline*>& tracks, const Call& call) {
    for (size_t i = 0; i < tracks.size(); ++i) {
        Timeline* track = tracks.at(i);
        track->retain();
        call(track);
        track->release();
    }
}

}  // namespace

ActionTimeline* ActionTimeline::create() {
    return mirel2d::autoreleasedIfInitialised(new ActionTimeline(),
                                              [](ActionTimeline* action) { return action->init(); });
}

ActionTimeline::~ActionTimeline() {
    for (Timeline* track : timelines) {
        // Tracks may live on if someone else holds them, so they must lose their pointer to this
        // action. The pointer is cleared first, because forgetOwner makes event frames read it
        // again.
        track->setActionTimeline(nullptr);
        forgetOwner(track);
    }
}

// Setting the same node again changes no target; it is done for its side effect, since
// EventFrame::setNode looks up the owning action anew.
void ActionTimeline::forgetOwner(Timeline* timeline) { timeline->setNode(timeline->getNode()); }

size_t ActionTimeline::GetMemSize() const {
    size_t size = sizeof(ActionTimeline) + timelines.capacity() * sizeof(Timeline*);
    for (const auto& [tag, tracks] : timelineMap) {
        size += kMapEntryOverhead + tracks.capacity() * sizeof(Timeline*);
    }
    for (const auto& [name, info] : animationInfo) {
        // The name is counted twice because the map key and the info each hold their own string.
        size += kMapEntryOverhead + name.capacity() + info.name.capacity();
    }
    return size;
}

double ActionTimeline::timeOfFrame(int frameIndex) const {
    // At 1/60 second a frame, frame 30 lies at about 0.5. The end test in step and the goto
    // methods both use this method, so they round alike.
    return static_cast<double>(static_cast<float>(frameIndex) * frameInternal);
}

void ActionTimeline::startWithTarget(mirel2d::Node* target) {
    Action::startWithTarget(target);
    if (target == nullptr) {
        return;
    }
    // InnerActionFrame finds a nested action by its node's tag, so the action has to carry the tag
    // of the node it runs on.
    setTag(target->getTag());
    visitNodeAndDescendants(target, [this](mirel2d::Node* node) {
        auto* data = dynamic_cast<ActionTimelineData*>(node->getUserObject());
        if (data == nullptr) {
            return;
        }
        auto entry = timelineMap.find(data->getActionTag());
        if (entry == timelineMap.end()) {
            return;
        }
        // The reference stays valid during the calls even if a track is removed, since
        // removeTimeline leaves the map entry in place, empty or not.
        const mirel2d::Vector<Timeline*>& tracks = entry->second;
        // If several nodes carry the same action tag, the tracks end up with the one visited last.
        eachTrack(tracks, [node](Timeline* track) { track->setNode(node); });
    });
}

void ActionTimeline::step(float delta) {
    if (!playing || timelineMap.empty() || duration == 0) {
        return;
    }
    time += static_cast<double>(delta * timeSpeed);
    const double endTime = timeOfFrame(endFrame);
    if (endTime > time) {
        // Truncation keeps a frame current until the next is reached: a time of 0.51 is 30.6
        // frames and gives 30.
        currentFrame = mirel2d::truncateToInt32(time / static_cast<double>(frameInternal));
        stepToFrame(currentFrame);
        return;
    }
    // The listener hears of the end before the end frame is applied or the loop starts over.
    if (lastFrameListener) {
        // The listener may replace itself.
        const std::function<void()> listener = lastFrameListener;
        listener();
    }
    playing = loop;
    if (!playing) {
        const double frames = time / static_cast<double>(frameInternal);
        // Logged only when the clock is past the end by a whole frame: with end frame 60, a time
        // of 1.05 gives 63 and logs, while 1.005 gives 60 and does not.
        if (mirel2d::truncateToInt32(frames) > endFrame) {
            mirel2d::logWithLevel(10,
                                  "_time >= _endFrame * _frameInternal, _time = %lf, delta = %f, _frameInterval = %f, "
                                  "dst_frame = %lf, end_frame = %d",
                                  time, static_cast<double>(delta), static_cast<double>(frameInternal), frames,
                                  endFrame);
        }
        // The clock is pulled back to the end, so an overshooting tick still shows exactly the end
        // frame and the time agrees with it.
        time = endTime;
        currentFrame = endFrame;
        stepToFrame(endFrame);
    } else {
        // The loop restarts exactly at the start frame; time run past the end is dropped, not
        // carried into the next round.
        gotoFrameAndPlay(startFrame, endFrame, true);
    }
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create();
    copy->setDuration(duration);
    copy->setTimeSpeed(timeSpeed);
    for (const auto& [tag, tracks] : timelineMap) {
        // The map is walked in ascending tag order, so tracks added with tags 7 and 3 stand as 3,
        // 7 in the copy's flat list.
        eachTrack(tracks, [copy](Timeline* track) { copy->addTimeline(track->clone()); });
    }
    for (const auto& [name, info] : animationInfo) {
        copy->addAnimationInfo(info);
    }
    return copy;
}

void ActionTimeline::play(std::string animationName, bool loopAnimation) {
    auto found = animationInfo.find(animationName);
    if (found == animationInfo.end()) {
        // An unknown name leaves the current playback running as it was.
        mirel2d::logWithLevel(0, "Can't find animation info for %s", animationName.c_str());
        return;
    }
    gotoFrameAndPlay(found->second.startIndex, found->second.endIndex, loopAnimation);
}

// The other gotoFrameAndPlay overloads end here. Range and clock are stored before the tracks
// jump, because an event frame entered by the jump checks itself against this range. Without a
// target the jump does nothing, but the state is kept for later steps.
void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loopRange) {
    startFrame = startIndex;
    endFrame = endIndex;
    loop = loopRange;
    currentFrame = currentFrameIndex;
    time = timeOfFrame(currentFrame);
    resume();
    gotoFrame(currentFrame);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loopRange) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loopRange);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loopRange) {
    // The duration is read now; a later setDuration does not move the end frame.
    gotoFrameAndPlay(startIndex, duration, loopRange);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    // The start of the range moves too, while the end and the loop flag stay: pausing a 0 to 60
    // range at 20 leaves 20 to 60, and a resumed loop restarts at 20.
    startFrame = currentFrame = startIndex;
    time = timeOfFrame(currentFrame);
    pause();
    gotoFrame(currentFrame);
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < startFrame || frameIndex > endFrame) {
        mirel2d::logWithLevel(0, "frame index is not between start frame and end frame");
        return;
    }
    currentFrame = frameIndex;
    time = timeOfFrame(currentFrame);
}

void ActionTimeline::addTimeline(Timeline* timeline) {
    if (timeline == nullptr) {
        return;
    }
    // The tag is read at this moment, and removeTimeline looks under the tag the track has then,
    // so it must not change while the track is held here. A track added after the start gets no
    // node until startWithTarget runs again.
    mirel2d::Vector<Timeline*>& entry = timelineMap[timeline->getActionTag()];
    if (!entry.contains(timeline)) {
        timelines.pushBack(timeline);
        entry.pushBack(timeline);
        timeline->setActionTimeline(this);
    }
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (timeline == nullptr) {
        return;
    }
    auto entry = timelineMap.find(timeline->getActionTag());
    if (entry == timelineMap.end() || !entry->second.contains(timeline)) {
        return;
    }
    // The two lists may hold the last references, and the track is still used after leaving them.
    timeline->retain();
    entry->second.eraseObject(timeline);
    timelines.eraseObject(timeline);
    timeline->setActionTimeline(nullptr);
    forgetOwner(timeline);
    timeline->release();
}

void ActionTimeline::layoutTimelines() {
    eachTrack(timelines, [](Timeline* track) { track->layoutFrames(); });
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    if (animationInfo.count(info.name) != 0) {
        mirel2d::logWithLevel(0, "Animation (%s) already exists.", info.name.c_str());
        return;
    }
    animationInfo.emplace(info.name, info);
}

void ActionTimeline::removeAnimationInfo(std::string animationName) {
    if (animationInfo.erase(animationName) == 0) {
        mirel2d::logWithLevel(0, "AnimationInfo (%s) not exists.", animationName.c_str());
    }
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& animationName) const {
    return animationInfo.count(animationName) != 0;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& animationName) const {
    auto found = animationInfo.find(animationName);
    return found != animationInfo.end() ? found->second : AnimationInfo();
}

void ActionTimeline::gotoFrame(int frameIndex) {
    if (target == nullptr) {
        return;
    }
    eachTrack(timelines, [frameIndex](Timeline* track) { track->gotoFrame(frameIndex); });
}

void ActionTimeline::stepToFrame(int frameIndex) {
    eachTrack(timelines, [frameIndex](Timeline* track) { track->stepToFrame(frameIndex); });
}

void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (frameEventListener) {
        // The copy lets the listener replace or clear itself while it runs.
        const std::function<void(Frame*)> listener = frameEventListener;
        listener(frame);
    }
}

}  // namespace mirelstudio::timeline
