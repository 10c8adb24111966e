/*
 * Turns the animation records of a frame into trigger calls and effect starts and stops, and loads
 * the socket objects the triggers need in the background. Triggers are found by the hashes of clip
 * name and event name, registered effects by animation number and event hash. DispatchEvents takes
 * the animator's records, fires triggers, stops effects of ended or changed animations, fades the
 * playing ones and starts new ones last. A registration and the active list each hold their own
 * reference to an effect, so either can go first. RebuildTables must run before triggers can be
 * found, and ResetAll cancels loads before the tables go.
 */
#include "engine/world/model_objects/anim_event_dispatch.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

#include "engine/game/async_event.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_game.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/hashing.h"
#include "engine/world/model_objects/anim_trigger.h"
#include "engine/world/model_objects/load_bound_object_task.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/effects/sfx_cache.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/model_objects/trigger_ex.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/model/mesh_skeletal_data.h"

namespace zubo::world {
namespace {

// The inherit bits a caller of AddEventEffect decides; all other bits are forced on there.
constexpr uint32_t kScriptInherit = 0x107;
// The record kinds DispatchEvents acts on; a record with another value is passed over.
constexpr uint32_t kRecordEvent = 1;
constexpr uint32_t kRecordStopped = 2;
constexpr uint32_t kRecordChanged = 3;

// Brings a finished bound-object load to its dispatch; a cancelled one touches nothing but its task.
struct BoundObjectLoadingCallback {
    // A plain pointer that keeps nothing alive. The dispatch's destructor runs ResetAll, which
    // cancels each pending load, and a cancelled task never reaches this pointer.
    AnimEventDispatch* dispatch;

    void operator()(LoadBoundObjectTask* task) const {
        if (task == nullptr)
            return;
        // A cancelled load drops what it made here, on the main thread: the loader's reference,
        // released on its worker, may be the last.
        if (!task->IsCancelled())
            dispatch->OnBoundObjectLoaded(*task);
        else
            task->DropResult();
    }
};

bool LoadsOnDemand() { return GetWorldSwitches().onDemandBoundObject; }

// Counts the queued events of an object.
struct EventCount final : game::IEventQuery {
    bool Visit(common::IEvent*) override {
        ++count;
        return true;
    }
    size_t count = 0;
};

// A finished load whose completion event left the queue unrun (the game dropped its events) would hold
// its socket object's place for good.
bool CompletionDropped(game::IGame& game, LoadBoundObjectTask& task) {
    if (task.GetProgress() > 0)
        return false;
    EventCount events;
    game.QueryEvents(static_cast<common::AsyncData*>(&task), &events);
    return events.count == 0;
}

}  // namespace

AnimEventDispatch::AnimEventDispatch(ModelSkeletal& model) : model(model) {}

AnimEventDispatch::~AnimEventDispatch() {
    ResetAll();
    ClearAllEventEffects();
}

// Milliseconds, compared with kIdleUnloadMs. The game's tick count is preferred, the elapsed time
// stands in when there is no game.
double AnimEventDispatch::Now() const {
    game::IGame* game = GetWorldServices().game;
    return game != nullptr ? static_cast<double>(game->GetTickCount()) : common::GetElapsedTimeMs();
}

// Events without triggers are visited too, with an empty list, because effects may be registered
// on them. An event name listed twice in the clip is visited twice. Nothing is visited when the
// animation number does not split into a set and clip or the clip has no name.
template <typename Visit>
void AnimEventDispatch::ForEachEvent(uint16_t animation, Visit&& visit) {
    AnimationComponent* component = model.GetAnimation();
    if (component == nullptr)
        return;
    Animator& animator = component->GetAnimator();
    uint16_t set = 0;
    uint16_t local = 0;
    if (!animator.SplitClipId(animation, set, local))
        return;
    IAnimClipSet* clips = animator.GetSet(set);
    const char* clipName = clips != nullptr ? clips->GetClipName(local) : nullptr;
    if (clipName == nullptr)
        return;
    static const std::vector<AnimTrigger*> kNoTriggers;
    const uint32_t clipHash = common::HashString(clipName);
    // The clip set ends the walk by returning false; the bound keeps the 16-bit counter from
    // wrapping to 0 and starting over. An event without a name is skipped, not taken as the end.
    for (uint16_t i = 0; i < 0xFFFF; ++i) {
        const char* name = nullptr;
        const char* parameter = nullptr;
        if (!clips->GetEvent(local, i, name, parameter))
            break;
        if (name == nullptr)
            continue;
        const uint32_t eventHash = common::HashString(name);
        const auto found = triggerTable.find({clipHash, eventHash});
        visit(eventHash, found != triggerTable.end() ? found->second : kNoTriggers);
    }
}

// Tells the triggers only. Registered effects of the animation are stopped by DispatchEvents when
// it meets a stopped or changed record.
void AnimEventDispatch::OnAnimationLeft(uint16_t animation) {
    ForEachEvent(animation, [&](uint32_t, const std::vector<AnimTrigger*>& list) {
        for (AnimTrigger* trigger : list)
            trigger->OnAnimationChanged(model);
    });
}

void AnimEventDispatch::OnAnimationStopped(uint16_t animation) {
    ForEachEvent(animation, [&](uint32_t, const std::vector<AnimTrigger*>& list) {
        for (AnimTrigger* trigger : list)
            trigger->OnAnimationStopped(model);
    });
}

// The registrations are compared before Halt, which erases the list node that the iterator points
// to. A play-once effect may match no registration any more and is then just halted.
void AnimEventDispatch::Deactivate(std::list<TriggerEx*>::iterator at) {
    for (auto& [key, entry] : eventEffects) {
        if (entry.effect == *at)
            entry.state = 1;
    }
    Halt(at);
}

// The pointer is copied out first because the erase ends the iterator. Release gives back the
// active list's reference only and comes last, since it may be the final one.
void AnimEventDispatch::Halt(std::list<TriggerEx*>::iterator at) {
    TriggerEx* effect = *at;
    effect->Stop();
    activeEventEffects.erase(at);
    effect->Release();
}

void AnimEventDispatch::StopEventEffects() {
    if (activeEventEffects.empty())
        return;
    // A registration plays exactly while its effect is on the active list: as all of them stop, every
    // registration may start its effect again.
    for (auto& [key, entry] : eventEffects)
        entry.state = 1;
    while (!activeEventEffects.empty())
        Halt(activeEventEffects.begin());
}

// Several bones may have a registration on one event, so the whole range is walked. Deactivate
// changes states and the active list but never eventEffects, which keeps the range's iterators
// valid.
void AnimEventDispatch::StopEffectsOf(uint16_t animation, uint32_t eventHash) {
    const auto [first, last] = eventEffects.equal_range({animation, eventHash});
    for (auto it = first; it != last; ++it) {
        if (it->second.state != 2)
            continue;
        const auto active = std::find(activeEventEffects.begin(), activeEventEffects.end(), it->second.effect);
        if (active != activeEventEffects.end())
            Deactivate(active);
    }
}

// A registration already playing (state 2) is passed over, so an event that fires again does not
// start its effect twice. When Spawn fails the state stays 1 and the next event tries again,
// except for a play-once sound, which is dropped either way.
void AnimEventDispatch::StartEffectsOf(uint16_t animation, uint32_t eventHash) {
    auto [it, last] = eventEffects.equal_range({animation, eventHash});
    while (it != last) {
        EventEffect& entry = it->second;
        if (entry.state != 1) {
            ++it;
            continue;
        }
        const bool sound = (entry.flags & TriggerEx::kSound) != 0;
        const bool started = entry.effect->Spawn();
        if (started) {
            entry.state = 2;
            // The active list's own reference. It keeps a play-once effect alive after
            // ReleaseEntry below gives up the registration's.
            entry.effect->AddRef();
            activeEventEffects.push_back(entry.effect);
        }
        if ((entry.flags & TriggerEx::kPlayOnce) != 0 && (started || sound)) {
            ReleaseEntry(entry);
            it = eventEffects.erase(it);
        } else {
            ++it;
        }
    }
}

// Turns lasting conditions into one-frame signals by comparing with what the previous call saw. It
// has to run once per dispatch: a second call in the same frame would clear the signals just
// raised.
void AnimEventDispatch::NoteEnds(AnimationComponent& component) {
    const AnimChannel& current = component.GetAnimator().current;
    // Set number in the high half, clip number in the low half: set 1, clip 4 gives 0x10004. All
    // bits set stands for no clip.
    const uint32_t clip = current.HasClip() ? uint32_t{current.setNumber} << 16 | current.clipId : 0xFFFFFFFF;
    const int32_t loops = current.clock.LoopCount();
    // A new clip starts from its present loop count, so loops counted before it was first seen
    // here are not reported as an end.
    if (clip != endClip) {
        endClip = clip;
        endLoops = loops;
        endLatched = false;
    }
    const bool ended = current.HasClip() && !current.clock.Looping() && current.clock.Event() == utils::kTimeLineEnded;
    // A clip that does not loop reports its end on the first frame it stands ended, and again only
    // after it has left that state. A looping clip reports when its count grew: from 3 to 5 gives
    // one signal, and 5 on the next frame gives none.
    skeletalEnded = (ended && !endLatched) || (current.HasClip() && current.clock.Looping() && loops > endLoops);
    endLatched = ended;
    endLoops = loops;
    const bool finished = component.IsSequenceFinished();
    sequenceEnded = finished && !sequenceWasFinished;
    sequenceWasFinished = finished;
}

// The latches and loop count of NoteEnds are kept, so an end already reported is not reported
// again after this.
void AnimEventDispatch::ForgetFrame() {
    firedKeys.clear();
    skeletalEnded = false;
    sequenceEnded = false;
}

void AnimEventDispatch::DispatchEvents() {
    AnimationComponent* component = model.GetAnimation();
    if (component == nullptr)
        return;
    Animator& animator = component->GetAnimator();
    const AnimChannel& current = animator.current;
    // Without an animation tree, the stop of a clip that does not loop is recorded here, so that
    // it passes through the same loop as the animator's own records.
    if (!animator.HasAnimationTree() && current.HasClip() && !current.clock.Looping() &&
        current.clock.Event() == utils::kTimeLineEnded) {
        animator.eventRecords.push_back({current.clipId, current.setNumber, 0, 0, kRecordStopped, 0, {}});
    }
    NoteEnds(*component);
    // Triggers may play animations, which record events of their own for the next frame.
    std::vector<AnimEventRecord> records;
    // The swap leaves the animator an empty list to record into and keeps this loop's vector from
    // growing while it is walked.
    records.swap(animator.eventRecords);
    firedKeys.clear();
    // Filled completely before the first trigger fires, so a trigger that asks for the fired keys
    // sees all events of the frame, including those handled after it.
    for (const AnimEventRecord& record : records) {
        if (record.kind == kRecordEvent)
            firedKeys.push_back({animator.MakeAnimNumber(record.clipId, record.setNumber), record.eventName,
                                 record.eventNameHash, record.groupHash});
    }
    // Ignored kinds are held back from firing only. Their stop and change calls below still go
    // through.
    const std::set<uint16_t>& ignored = model.GetIgnoredTriggerKinds();
    for (const AnimEventRecord& record : records) {
        if (record.kind == kRecordEvent) {
            const auto found = triggerTable.find({record.clipNameHash, record.eventNameHash});
            if (found == triggerTable.end())
                continue;
            for (AnimTrigger* trigger : found->second) {
                if (ignored.count(trigger->kind) == 0)
                    trigger->Fire(model);
            }
            continue;
        }
        if (record.kind != kRecordStopped && record.kind != kRecordChanged)
            continue;
        const uint16_t animation = animator.MakeAnimNumber(record.clipId, record.setNumber);
        ForEachEvent(animation, [&](uint32_t eventHash, const std::vector<AnimTrigger*>& list) {
            for (AnimTrigger* trigger : list) {
                if (record.kind == kRecordStopped)
                    trigger->OnAnimationStopped(model);
                else
                    trigger->OnAnimationChanged(model);
            }
            StopEffectsOf(animation, eventHash);
        });
    }
    for (auto it = activeEventEffects.begin(); it != activeEventEffects.end();) {
        // Taken before Deactivate, which erases the current node; other nodes of a list stay
        // valid.
        auto next = std::next(it);
        if (!(*it)->Fade())
            Deactivate(it);
        it = next;
    }
    // Starts come after the stops and the fading: an effect started now is not stopped by a record
    // of the same batch and gets its first Fade call on the next dispatch.
    if ((animator.HasAnimationTree() || current.IsPlaying()) && !eventEffects.empty()) {
        for (const AnimEventRecord& record : records) {
            if (record.kind == kRecordEvent)
                StartEffectsOf(animator.MakeAnimNumber(record.clipId, record.setNumber), record.eventNameHash);
        }
    }
}

bool AnimEventDispatch::AddEventEffect(const char* path, uint16_t animation, const char* event, uint16_t bone,
                                       uint32_t flags, uint32_t inherit) {
    if (path == nullptr || event == nullptr || path[0] == '\0' || event[0] == '\0')
        return false;
    // A longer path would not fit the registration's field: refused rather than cut.
    if (std::strlen(path) > kMaxEffectPath)
        return false;
    std::string stored(path);
    std::replace(stored.begin(), stored.end(), '/', '\\');
    const std::pair<uint16_t, uint32_t> key{animation, common::HashString(event)};
    const auto [first, last] = eventEffects.equal_range(key);
    // One registration per animation, event and bone; another bone on the same event gets its own.
    // Events are kept by hash alone, so the name cannot be read back.
    auto reused = std::find_if(first, last, [bone](const auto& item) { return item.second.bone == bone; });
    const auto socket = bone == kNoBone ? TriggerEx::kModelNode : static_cast<int16_t>(bone);
    if (reused != last) {
        const auto active = std::find(activeEventEffects.begin(), activeEventEffects.end(), reused->second.effect);
        // Stopped before it is redefined, so the effect never plays on with the old settings while
        // its registration says it may start.
        if (active != activeEventEffects.end())
            Deactivate(active);
        reused->second.effect->Redefine(stored.c_str(), flags);
    } else {
        TriggerEx* made = TriggerEx::Create(model, SfxFactory::Instance(), stored.c_str(), flags, socket);
        // The registration takes over the reference Create returns; ReleaseEntry or
        // ClearAllEventEffects gives it back.
        reused = eventEffects.emplace(key, EventEffect{made, bone, flags, 1});
    }
    reused->second.flags = flags;
    reused->second.state = 1;
    // For example inherit 5 becomes 0xFFFFFEFD: the bits of 0x107 follow the caller (1 and 4 set,
    // 2 and 0x100 clear) and all the others are set.
    reused->second.effect->SetBindFlags((inherit & kScriptInherit) | ~kScriptInherit);
    // The description is at hand by the time the event fires.
    if ((flags & TriggerEx::kSpawn) != 0)
        SfxCache::Instance().Request(stored.c_str());
    return true;
}

// Gives up the registration's reference; the caller must erase the entry, whose effect is null
// afterwards. A playing play-once effect is left on the active list to finish, any other is
// stopped first.
void AnimEventDispatch::ReleaseEntry(EventEffect& entry) {
    const auto active = std::find(activeEventEffects.begin(), activeEventEffects.end(), entry.effect);
    if (active != activeEventEffects.end() && (entry.flags & TriggerEx::kPlayOnce) == 0)
        Deactivate(active);
    entry.effect->Release();
    entry.effect = nullptr;
}

// With an empty event the bone is not looked at. Otherwise bone -1 matches every registration of
// the event, while 0xFFFF matches only those made for the model itself with kNoBone.
void AnimEventDispatch::ClearEventEffects(uint16_t animation, const char* event, int32_t bone) {
    const bool everyEvent = event == nullptr || event[0] == '\0';
    const uint32_t hash = everyEvent ? 0 : common::HashString(event);
    for (auto it = eventEffects.begin(); it != eventEffects.end();) {
        const bool matches = it->first.first == animation &&
                             (everyEvent || (it->first.second == hash && (bone == -1 || it->second.bone == bone)));
        if (!matches) {
            ++it;
            continue;
        }
        // An explicit clear also stops play-once effects: without the flag, ReleaseEntry no longer
        // lets them play on.
        it->second.flags &= ~TriggerEx::kPlayOnce;
        ReleaseEntry(it->second);
        it = eventEffects.erase(it);
    }
}

void AnimEventDispatch::ClearAllEventEffects() {
    // Each registration's playing effect stops first, found in one index of the playing list.
    std::unordered_map<TriggerEx*, std::list<TriggerEx*>::iterator> playing;
    for (auto it = activeEventEffects.begin(); it != activeEventEffects.end(); ++it)
        playing.emplace(*it, it);
    for (auto& [key, entry] : eventEffects) {
        if (const auto found = playing.find(entry.effect); found != playing.end()) {
            Halt(found->second);
            playing.erase(found);
        }
        // Halt gave back the active list's reference; this is the registration's.
        entry.effect->Release();
        entry.effect = nullptr;
    }
    eventEffects.clear();
    // What is still playing are play-once effects whose registrations went earlier.
    StopEventEffects();
}

// Reaches the sounds of triggers; effects and sounds registered through AddEventEffect are not
// touched.
void AnimEventDispatch::PauseSounds(bool paused) {
    for (const auto& [key, list] : triggerTable) {
        for (AnimTrigger* trigger : list)
            trigger->PauseSound(model, paused);
    }
}

void AnimEventDispatch::DropTriggers() {
    // A creation still on its way names its trigger: the event goes with it.
    if (game::IGame* game = GetWorldServices().game) {
        for (const std::unique_ptr<AnimTrigger>& trigger : triggers)
            game->RemoveEventsFor(trigger.get());
    }
    // Both tables point into triggers, so they are emptied before the owners are destroyed.
    triggerTable.clear();
    boundObjectsByAnim.clear();
    triggers.clear();
}

// Each trigger made is owned once by triggers and listed twice, by event for firing and by
// animation for loading its socket object. An action that CreateTrigger makes nothing of is
// skipped, but its event keeps a list, perhaps an empty one.
void AnimEventDispatch::RebuildTables() {
    DropTriggers();
    const MeshSkeletalData* data = model.GetMainSkeletalData();
    if (data != nullptr) {
        for (const auto& [key, set] : data->GetTriggerSets().GetSets()) {
            std::vector<AnimTrigger*>& byAnim = boundObjectsByAnim[set.animation];
            std::vector<AnimTrigger*>& list = triggerTable[key];
            for (const AnimTriggerAction& action : set.actions) {
                std::unique_ptr<AnimTrigger> made = CreateTrigger(action);
                if (made == nullptr)
                    continue;
                list.push_back(made.get());
                byAnim.push_back(made.get());
                triggers.push_back(std::move(made));
            }
        }
    }
    if (AnimationComponent* component = model.GetAnimation()) {
        component->KeepAnimLoadLevels(
            [this](const std::string& animation) { return boundObjectsByAnim.count(animation) != 0; });
    }
    RecomputeBoundLevels();
}

// Levels only rise here, to the highest among the animations sharing an object: with levels 0 and
// 1 the object gets 1. Negative levels count as 0. They fall again only once boundObjectUse has
// been cleared. The time of last use is left alone.
void AnimEventDispatch::RecomputeBoundLevels() {
    AnimationComponent* component = model.GetAnimation();
    for (const auto& [animation, list] : boundObjectsByAnim) {
        const int32_t level = component != nullptr ? std::max(component->GetAnimLoadLevel(animation.c_str()), 0) : 0;
        for (const AnimTrigger* trigger : list) {
            auto [at, added] = boundObjectUse.try_emplace(BoundKey(trigger->socket, trigger->object), BoundUse{level});
            if (!added && at->second.level < level)
                at->second.level = level;
        }
    }
}

// The levels are brought up to date even when nothing is to be loaded, because they also decide
// what may be unloaded.
void AnimEventDispatch::RequestBoundObjects(const char* animation, int32_t level) {
    RecomputeBoundLevels();
    if (level <= 0 || animation == nullptr)
        return;
    AnimationComponent* component = model.GetAnimation();
    if (component != nullptr)
        RequestBoundObjects(component->FindAnimation(animation));
}

void AnimEventDispatch::RequestBoundObjects(uint16_t animation) {
    AnimationComponent* component = model.GetAnimation();
    game::IGame* game = GetWorldServices().game;
    if (!LoadsOnDemand() || component == nullptr || game == nullptr)
        return;
    const char* name = component->GetAnimator().GetAnimName(animation);
    const auto found = name != nullptr ? boundObjectsByAnim.find(name) : boundObjectsByAnim.end();
    if (found != boundObjectsByAnim.end()) {
        for (const AnimTrigger* trigger : found->second) {
            const uint32_t key = BoundKey(trigger->socket, trigger->object);
            const auto pending = pendingBoundLoads.find(key);
            // A dead load is removed first; its entry would otherwise make the check below skip
            // this object on every request.
            if (pending != pendingBoundLoads.end() && CompletionDropped(*game, *pending->second)) {
                pending->second->DropResult();
                pending->second->Release();
                pendingBoundLoads.erase(pending);
            }
            const char* file = model.GetSocketObjFile(trigger->socket, trigger->object);
            // Skipped when the socket names no file, when a load is already on its way or when the
            // object exists. Triggers sharing an object therefore start one load.
            if (file == nullptr || file[0] == '\0' || pendingBoundLoads.count(key) != 0 ||
                model.GetSocketObj(trigger->socket, trigger->object, false, nullptr) != nullptr) {
                continue;
            }
            auto* task = new LoadBoundObjectTask;
            task->Fill(file, trigger->socket, trigger->object);
            // The task is entered in the table and its event posted before it starts, so a load
            // that finishes at once already has both.
            pendingBoundLoads.emplace(key, task);
            game->PostEvent(new common::AsyncEventForRefTask<BoundObjectLoadingCallback, LoadBoundObjectTask>(
                task, BoundObjectLoadingCallback{this}, false));
            task->Start();
        }
    }
    // Also reached when the animation has no bound objects, so each animation start gives idle
    // objects a chance to go.
    UnloadIdleBoundObjects();
}

void AnimEventDispatch::OnBoundObjectLoaded(LoadBoundObjectTask& task) {
    const auto found = pendingBoundLoads.find(task.GetKey());
    // The entry may belong to a newer task for the same socket and object, so it goes only if it
    // is this one. The release gives back the table's reference; the task is still used below,
    // which relies on the event holding it.
    if (found != pendingBoundLoads.end() && found->second == &task) {
        pendingBoundLoads.erase(found);
        task.Release();
    }
    // Already there (a trigger made it meanwhile): the loaded data goes unused.
    if (model.GetSocketObj(task.GetSocket(), task.GetObject(), false, nullptr) != nullptr) {
        task.DropResult();
        return;
    }
    ISpaceObject* made = task.MakeObject();
    if (made == nullptr)
        return;
    // Hidden before it is attached, so an object loaded ahead of need does not show up on the
    // model.
    if (IVisibleObject* visible = made->AsVisibleObject())
        visible->SetVisible(false, false, false);
    if (!model.AttachToSocket(made, task.GetSocket(), static_cast<int16_t>(task.GetObject()), 0))
        model.RecycleSocketObject(*made, task.GetSocket(), task.GetObject());
}

void AnimEventDispatch::TouchBoundObject(uint16_t socket, uint16_t object) {
    const uint32_t key = BoundKey(socket, object);
    auto [at, added] = boundObjectUse.try_emplace(key);
    // A first touch outside the known pairs works out the level from all animations using the
    // object, so that UnloadIdleBoundObjects does not take it for unneeded. The entry starts at 0,
    // which the maximum keeps as the floor.
    if (added) {
        AnimationComponent* component = model.GetAnimation();
        for (const auto& [animation, list] : boundObjectsByAnim) {
            const bool uses = std::any_of(list.begin(), list.end(), [&](const AnimTrigger* trigger) {
                return BoundKey(trigger->socket, trigger->object) == key;
            });
            if (uses && component != nullptr)
                at->second.level = std::max(at->second.level, component->GetAnimLoadLevel(animation.c_str()));
        }
    }
    at->second.lastUse = Now();
}

void AnimEventDispatch::UnloadIdleBoundObjects() {
    if (!LoadsOnDemand())
        return;
    const double now = Now();
    for (uint32_t s = 0; s < model.GetSocketCount(); ++s) {
        for (uint32_t o = 0; o < model.GetSocketObjCount(s); ++o) {
            const auto found = boundObjectUse.find(BoundKey(static_cast<uint16_t>(s), static_cast<uint16_t>(o)));
            // An object never touched stays, as does one needed at level 1 or more. The limit
            // itself is still kept: last used at 5000, it stays at 15000 and goes at 15001.
            if (found == boundObjectUse.end() || found->second.lastUse <= 0.0 ||
                now - found->second.lastUse <= kIdleUnloadMs || found->second.level >= 1) {
                continue;
            }
            model.DestroySocketObject(static_cast<uint16_t>(s), static_cast<uint16_t>(o));
        }
    }
}

// Loads are cancelled before anything else, so that none completes into emptied tables. The
// pending table's references are given back here.
void AnimEventDispatch::ResetAll() {
    game::IAsyncLoader* loader = GetWorldServices().asyncLoader;
    for (auto& [key, task] : pendingBoundLoads) {
        // The worker may be making the object and scripts may hold the interpreter: no waiting. The
        // event keeps the task and drops what it made.
        const bool droppedUnrun = loader != nullptr && loader->RemoveTask(task);
        task->Cancel(droppedUnrun);
        task->Release();
    }
    pendingBoundLoads.clear();
    boundObjectUse.clear();
    StopEventEffects();
    ClearAllEventEffects();
    DropTriggers();
    if (AnimationComponent* component = model.GetAnimation())
        component->KeepAnimLoadLevels([](const std::string&) { return false; });
}

// Null when the pair is unknown. The list belongs to the table and is gone after the next
// RebuildTables or ResetAll.
const std::vector<AnimTrigger*>* AnimEventDispatch::FindTriggers(const char* animation, const char* event) const {
    const auto found = triggerTable.find({common::HashString(animation), common::HashString(event)});
    return found != triggerTable.end() ? &found->second : nullptr;
}

// The pointer is lent without a reference of its own; a caller that keeps it beyond the
// registration must add one.
TriggerEx* AnimEventDispatch::FindEventEffect(uint16_t animation, const char* event, uint16_t bone) const {
    const auto [first, last] = eventEffects.equal_range({animation, common::HashString(event)});
    for (auto it = first; it != last; ++it) {
        if (it->second.bone == bone)
            return it->second.effect;
    }
    return nullptr;
}

LoadBoundObjectTask* AnimEventDispatch::FindPendingLoad(uint16_t socket, uint16_t object) const {
    const auto found = pendingBoundLoads.find(BoundKey(socket, object));
    return found != pendingBoundLoads.end() ? found->second : nullptr;
}

// Both outputs are left unchanged when false is returned.
bool AnimEventDispatch::GetBoundObjectUse(uint16_t socket, uint16_t object, int32_t& level, double& lastUse) const {
    const auto found = boundObjectUse.find(BoundKey(socket, object));
    if (found == boundObjectUse.end())
        return false;
    level = found->second.level;
    lastUse = found->second.lastUse;
    return true;
}

}  // namespace zubo::world
