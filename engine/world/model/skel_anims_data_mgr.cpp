/*
 * Shares skeletal-animation data by the hash of its normalised path and makes new objects through
 * a factory set from outside. CreateRes looks for a registered object first, then makes, names and
 * optionally loads a new one before filing it. LoadAndApply uses it synchronously, while Create
 * hands the loader an object that is not loaded yet. Until a factory is set, a path that is not
 * registered already cannot be served.
 */
#include "engine/world/model/skel_anims_data_mgr.h"

#include <string>
#include <utility>

#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/manager_summary.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/skel_anims_data.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {

SkelAnimsDataMgr& SkelAnimsDataMgr::Instance() {
    static SkelAnimsDataMgr manager;
    return manager;
}

void SkelAnimsDataMgr::SetFactory(Factory value) {
    common::ScopedLock guard(&lock);
    factory = std::move(value);
}

SkelAnimsData* SkelAnimsDataMgr::Find(const char* normalisedName) {
    // With reuse off, CreateRes finds nothing here and goes on to make a new object.
    if (!IsReuseEnabled()) {
        return nullptr;
    }
    return static_cast<SkelAnimsData*>(FindShared(common::HashString(normalisedName)));
}

SkelAnimsData* SkelAnimsDataMgr::CreateRes(const char* name, bool loadNow) {
    const std::string path = NormalizeResPath(name);
    if (SkelAnimsData* found = Find(path.c_str())) {
        return found;
    }
    // Copied under the lock and called outside it, so the module's code does not run with the lock
    // held and a concurrent SetFactory cannot replace the function during the call.
    Factory make;
    {
        common::ScopedLock guard(&lock);
        make = factory;
    }
    SkelAnimsData* data = make ? make() : nullptr;
    if (data == nullptr) {
        common::LogError("skeletal-animation data cannot be made: %s", name);
        return nullptr;
    }
    // The hash is taken from the normalised path, as in Find and GetDataId, so spellings that
    // normalise alike share one entry.
    data->SetName(path.c_str(), common::HashString(path.c_str()));
    if (loadNow && !data->SyncLoad()) {
        // Not filed yet, so no other caller can have received it from the manager, and it is
        // deleted outright.
        delete data;
        return nullptr;
    }
    // Another thread may have made the same path meanwhile: one object serves the path.
    return static_cast<SkelAnimsData*>(FileNew(data));
}

uint32_t SkelAnimsDataMgr::GetDataId(const char* name) {
    const uint32_t hash = common::HashString(NormalizeResPath(name).c_str());
    SharedObject* found = FindShared(hash);
    if (found == nullptr) {
        return 0xFFFFFFFF;
    }
    // The lookup added a reference, which is given back at once: the caller gets a number that
    // does not keep the data alive. Unlike Find, this lookup ignores the reuse switch.
    found->Release();
    return hash;
}

void SkelAnimsDataMgr::LoadAndApply(const char* name, void* argument) {
    if (SkelAnimsData* data = CreateRes(name, true)) {
        data->Apply(argument);
        // Gives back the reference that CreateRes handed over.
        data->Release();
    }
}

void SkelAnimsDataMgr::ReportLeaks() {
    for (SharedObject* object : TakeAllShared()) {
        common::LogError("SkelAnimsData leak: %s", object->GetName().c_str());
        // Deletes whatever the reference count says, so this must run after the last user has let
        // go.
        delete object;
    }
}

void SkelAnimsDataMgr::WriteSummary(utils::IXmlDoc& parent) {
    size_t bytes = 0;
    // Takes in shared objects of any state, while WriteDetails counts loaded ones, so the two
    // totals can differ.
    ForEachShared([&](SharedObject& object) { bytes += object.GetLastMemorySize(); });
    WriteManagerSummary(parent, "SkelAnimsDataMgr", bytes);
}

void SkelAnimsDataMgr::WriteDetails(utils::IXmlDoc& parent) {
    XmlView node(parent.AddChild("SkelAnimsDataMgr"));
    if (node == nullptr) {
        return;
    }
    uint32_t total = 0;
    ForEachShared([&](SharedObject& object) {
        if (object.GetState() != common::AsyncData::kLoaded) {
            return;
        }
        auto& data = static_cast<SkelAnimsData&>(object);
        XmlView child(node->AddChild("SkelAnimsData"));
        if (child == nullptr) {
            // Leaves only the lambda: the walk goes on with the next object, and this one is
            // missing from the total.
            return;
        }
        const uint32_t memory = static_cast<uint32_t>(data.GetMemorySize());
        const int32_t references = data.GetReferenceCount();
        const uint32_t version = data.GetVersion();
        const std::string animations = std::to_string(data.GetAnimationCount());
        total += memory;
        child->SetAttrString(nullptr, "name", data.GetName().c_str());
        child->SetAttrUInt(nullptr, "mem_size", &memory);
        child->SetAttrInt(nullptr, "ref_count", &references);
        child->SetAttrUInt(nullptr, "version", &version);
        child->SetAttrString(nullptr, "anim_count", animations.c_str());
    });
    node->SetAttrUInt(nullptr, "total_mem_size", &total);
}

common::AsyncData* SkelAnimsDataMgr::Create(const char* name, uint32_t) { return CreateRes(name, false); }

}  // namespace zubo::world
