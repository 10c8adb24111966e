/*
 * Extends the base manager with merge buckets and path bounds for particle systems, which Add
 * fills and Remove undoes before the base class is called. Shutdown is reported later:
 * QueueShutdown stores a plain pointer, and Update takes it off the queue and tells the listener.
 * Remove also clears an effect's queue entry, so an effect must pass through it before it is
 * destroyed.
 */
#include "engine/world/effects/sfx_mgr.h"

#include <algorithm>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/effects/emitter.h"
#include "engine/world/effects/particle_merge_bucket.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/effects/sfx_base.h"

namespace zubo::world {
namespace {

// A null object gives null here, so Add and Remove answer false for it.
SfxBase* EffectOf(ISpaceObject* object) { return dynamic_cast<SfxBase*>(object); }

bool IsParticleSystem(const SfxBase& effect) { return effect.GetSfxType() == SfxBaseData::kParticlePoly; }

// Collects the manager's effects, so that acting on them cannot disturb the walk.
class EffectList final : public IObjectQuery {
public:
    bool Test(ISpaceObject* object) override {
        if (SfxBase* effect = EffectOf(object))
            effects.push_back(effect);
        return true;
    }
    std::vector<SfxBase*> effects;
};

}  // namespace

SfxMgr::SfxMgr() : SimpleMgr("Sfx") {}

SfxMgr::~SfxMgr() = default;

bool SfxMgr::Add(ISpaceObject* object) {
    SfxBase* effect = EffectOf(object);
    if (effect == nullptr)
        return false;
    if (IsParticleSystem(*effect)) {
        // operator[] leaves a null pointer for a name hash seen for the first time, which is
        // filled next.
        std::unique_ptr<ParticleMergeBucket>& bucket = buckets[effect->GetNameHash()];
        if (bucket == nullptr)
            bucket = std::make_unique<ParticleMergeBucket>();
        // Adding an effect again must not count its path bounds twice, since Remove takes them off
        // once.
        if (!bucket->Contains(effect)) {
            // The first effect of a data builds the box all effects of that data (and name) share.
            auto* emitter = dynamic_cast<Emitter*>(effect);
            const EmitterPathBounds* record = emitter != nullptr ? &pathBounds.Add(*emitter) : nullptr;
            if (record != nullptr && bucket->GetBounds() == nullptr)
                bucket->SetBounds(record->GetBounds());
            bucket->Add(effect);
            effect->ResetNodeBounds(bucket.get());
        }
    }
    return SimpleMgr::Add(object);
}

bool SfxMgr::Remove(ISpaceObject* object) {
    SfxBase* effect = EffectOf(object);
    if (effect == nullptr)
        return false;
    // An entry left in the queue would have Update call into an effect that may be gone.
    auto queued = std::find(shutdownQueue.begin(), shutdownQueue.end(), effect);
    if (queued != shutdownQueue.end())
        shutdownQueue.erase(queued);
    if (IsParticleSystem(*effect)) {
        auto found = buckets.find(effect->GetNameHash());
        if (found != buckets.end() && found->second->Contains(effect)) {
            found->second->Remove(effect);
            // The effect keeps no pointer into a bucket that may go.
            effect->ResetNodeBounds(nullptr);
            // Erasing destroys the bucket, so found must not be used after this.
            if (found->second->IsEmpty())
                buckets.erase(found);
            // Counted when it joined its bucket.
            if (auto* emitter = dynamic_cast<Emitter*>(effect)) {
                pathBounds.Remove(*emitter);
                emitter->SetPathBounds(nullptr);
            }
        }
    }
    return SimpleMgr::Remove(object);
}

void SfxMgr::QueueShutdown(SfxBase* effect) {
    if (effect != nullptr && !IsQueued(effect))
        shutdownQueue.push_back(effect);
}

bool SfxMgr::IsQueued(SfxBase* effect) const {
    return std::find(shutdownQueue.begin(), shutdownQueue.end(), effect) != shutdownQueue.end();
}

void SfxMgr::Update() {
    // A listener may queue, remove or release effects: each one is taken off before it is told.
    while (!shutdownQueue.empty()) {
        // With A and then B queued, B is told first. If B's listener removes A, Remove erases A
        // from the queue and the loop ends; an effect queued by a listener is told in this same
        // call.
        SfxBase* effect = shutdownQueue.back();
        shutdownQueue.pop_back();
        SfxBase::IListener* listener = effect->GetShutdownListener();
        if (listener == nullptr) {
            common::LogError("fatal internal error, unable to notify shutdown listener!");
            continue;
        }
        // Detaching comes before OnShutDown because the listener may release the effect there. The
        // local pointer still reaches the listener once the effect's own is cleared.
        if (listener->ShouldDetach())
            effect->SetShutdownListener(nullptr);
        listener->OnShutDown(effect);
    }
}

void SfxMgr::ShutdownAll() {
    EffectList list;
    ForEach(list, nullptr);
    for (SfxBase* effect : list.effects)
        effect->Shutdown(false);
}

ParticleMergeBucket* SfxMgr::GetBucket(uint32_t nameHash) const {
    // A lookup with find adds no empty bucket for an unknown name.
    auto found = buckets.find(nameHash);
    return found != buckets.end() ? found->second.get() : nullptr;
}

void SfxMgr::DumpDebugInfo(utils::IXmlDoc& parent) {
    utils::IXmlDoc* node = parent.AddChild("SfxMgr");
    if (node == nullptr)
        return;
    const int32_t count = GetCount();
    node->SetAttrInt("", "num", &count);
    EffectList list;
    ForEach(list, nullptr);
    for (SfxBase* effect : list.effects) {
        utils::IXmlDoc* data = node->AddChild("SfxData");
        // An entry that cannot be made is skipped, so "num" can exceed the number of "SfxData"
        // nodes.
        if (data == nullptr)
            continue;
        data->SetAttrString("", "name", effect->GetFilename().c_str());
        data->Release();
    }
    node->Release();
}

}  // namespace zubo::world
