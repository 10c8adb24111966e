/*
 * Plays animations on a skeleton node. Initialisation reaches setUpSkeleton, which builds the
 * animation state over the skeleton's data; from then on each update advances the state, applies
 * it to the bones and recomputes their world transforms, and draw hands over to the base node.
 * Events of the state come back through its listener to onStateEvent and on to the node's own
 * listeners. The track methods use the skeleton and state unchecked, so they need a node whose
 * initialisation succeeded.
 */
#include "engine/mirel2d/spine/nodes/skeleton_animation.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/spine/animation_state_data.h"
#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/nodes/toolkit_attachment_loader.h"
#include "engine/mirel2d/spine/skeleton.h"

namespace spine {

namespace {

// Calling an empty std::function throws, so a listener nobody has set is passed over here.
template <typename... Arguments>
void tell(const std::function<void(Arguments...)>& listener, Arguments... arguments) {
    if (listener) {
        listener(arguments...);
    }
}

// Five of the listeners have the same type, so arguments in the wrong order would still compile:
// dispose comes before complete. Only kEvent passes the event on; the other kinds give their
// listener the entry alone.
void dispatch(EventType type, TrackEntry* entry, const Event* event, const std::function<void(TrackEntry*)>& start,
              const std::function<void(TrackEntry*)>& interrupt, const std::function<void(TrackEntry*)>& end,
              const std::function<void(TrackEntry*)>& dispose, const std::function<void(TrackEntry*)>& complete,
              const std::function<void(TrackEntry*, const Event*)>& fired) {
    switch (type) {
        case EventType::kStart:
            return tell(start, entry);
        case EventType::kInterrupt:
            return tell(interrupt, entry);
        case EventType::kEnd:
            return tell(end, entry);
        case EventType::kComplete:
            return tell(complete, entry);
        case EventType::kDispose:
            return tell(dispose, entry);
        case EventType::kEvent:
            return tell(fired, entry, event);
    }
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                     float scale) {
    return mirel2d::autoreleasedIfInitialised(new SkeletonAnimation(), [&](SkeletonAnimation* node) {
        return node->initFromJsonFile(skeletonDataFile, atlasFile, scale);
    });
}

SkeletonAnimation* SkeletonAnimation::createWithBinaryFile(const std::string& skeletonBinaryFile,
                                                           const std::string& atlasFile, float scale) {
    return mirel2d::autoreleasedIfInitialised(new SkeletonAnimation(), [&](SkeletonAnimation* node) {
        ToolkitTextureLoader textures;
        std::unique_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile, textures);
        if (atlas == nullptr) {
            mirel2d::log("Spine: cannot make a skeleton node over the atlas %s", atlasFile.c_str());
            return false;
        }
        // The node takes the atlas over at once, so it is freed with the node even if reading the
        // skeleton then fails.
        return node->initFromBinaryFile(skeletonBinaryFile, std::move(atlas), scale);
    });
}

// The base destructor runs after this body, so the skeleton and its data still exist while the
// state goes. After a failed initialisation the pointers are null and deleting them does nothing.
SkeletonAnimation::~SkeletonAnimation() {
    if (ownsAnimationStateData) {
        delete stateData;
    }
    delete state;
}

void SkeletonAnimation::setUpSkeleton() {
    // The base part comes first, so the skeleton stands in its setup pose with world transforms
    // before a state is built for it.
    SkeletonRenderer::setUpSkeleton();
    stateData = new AnimationStateData(skeleton->getData());
    ownsAnimationStateData = true;
    state = new AnimationState(*stateData);
    state->rendererObject = this;
    // Capturing this is enough because the node owns the state. The call is virtual, so a subclass
    // can take the events by overriding onStateEvent.
    state->listener = [this](AnimationState&, EventType type, TrackEntry* entry, const Event* event) {
        onStateEvent(entry, type, event);
    };
    firstUpdatePending = true;
}

void SkeletonAnimation::update(float dt) {
    // The base scales the time itself, so it gets dt and not step. With dt 0.1 and timeScale 0.5
    // both sides advance by 0.05; passing step would advance the skeleton by 0.025.
    SkeletonRenderer::update(dt);
    const float step = dt * timeScale;
    state->update(step);
    state->apply(*skeleton);
    // Must follow apply, which changes the pose the world transforms are computed from; the other
    // way round, drawing would lag one update behind.
    skeleton->updateWorldTransform();
}

void SkeletonAnimation::draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) {
    // Only this draw clears the flag, so the extra update runs even if a scheduled one came
    // earlier; with time 0 it moves no track forward.
    if (firstUpdatePending) {
        firstUpdatePending = false;
        update(0.0f);
    }
    SkeletonRenderer::draw(renderer, transform, flags);
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    Animation* animation = skeleton->getData().findAnimation(name);
    if (animation == nullptr) {
        mirel2d::log("Spine: Animation not found: %s", name.c_str());
        return nullptr;
    }
    return state->setAnimation(trackIndex, animation, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    Animation* animation = skeleton->getData().findAnimation(name);
    if (animation == nullptr) {
        mirel2d::log("Spine: Animation not found: %s", name.c_str());
        return nullptr;
    }
    return state->addAnimation(trackIndex, animation, loop, delay);
}

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {
    stateData->setMix(fromAnimation, toAnimation, duration);
}

void SkeletonAnimation::clearTrack(int trackIndex) { state->clearTrack(trackIndex); }

void SkeletonAnimation::clearTracks() { state->clearTracks(); }

void SkeletonAnimation::onStateEvent(TrackEntry* entry, EventType type, const Event* event) {
    dispatch(type, entry, event, startListener, interruptListener, endListener, disposeListener, completeListener,
             eventListener);
}

void SkeletonAnimation::onEntryEvent(TrackEntry* entry, EventType type, const Event* event) {
    // The cast is unchecked: whatever is stored as an entry's renderer object must be a
    // TrackEntryListeners or null.
    const auto* listeners = static_cast<const TrackEntryListeners*>(entry->rendererObject);
    if (listeners == nullptr) {
        return;
    }
    dispatch(type, entry, event, listeners->startListener, listeners->interruptListener, listeners->endListener,
             listeners->disposeListener, listeners->completeListener, listeners->eventListener);
}

}  // namespace spine
