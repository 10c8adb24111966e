/*
 * Makes material-group data in a block pool, files finished objects in a locked set and takes them
 * back at their last release. The creating calls share one shape: take a pooled object, fill it,
 * then file it or hand it back, so a failed load is not met by the walks over the set. Destruction
 * runs the other way, out of the set under the lock and into the pool after it. Shut-down destroys
 * what nobody holds and moves the rest to a second set, where their last release still finds them.
 */
#include "engine/material/material_group_data_mgr.h"

#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/material/material_group_data.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

using DataPool = BlockPool<MaterialGroupData, MaterialGroupDataMgr::kSlotsPerBlock>;

}  // namespace

MaterialGroupDataMgr& MaterialGroupDataMgr::Instance() {
    // The pool is made first, so that it outlives the manager.
    DataPool::Instance();
    static MaterialGroupDataMgr manager;
    return manager;
}

// The data keeps a reference to the renderer, so nothing can be made before one is published. A
// null name becomes an empty one.
MaterialGroupData* MaterialGroupDataMgr::NewData(const char* name) {
    auto* renderer = GetEngineInterface<IRenderer>(EngineInterface::kRenderer);
    if (renderer == nullptr) {
        return nullptr;
    }
    return DataPool::Instance().New(name != nullptr ? name : "", *renderer);
}

void MaterialGroupDataMgr::Discard(MaterialGroupData* data) { DataPool::Instance().Delete(data); }

MaterialGroupData* MaterialGroupDataMgr::Register(MaterialGroupData* data) {
    common::ScopedLock guard(&lock);
    objects.insert(data);
    return data;
}

MaterialGroupData* MaterialGroupDataMgr::CreateRes(const char* path, bool loadNow) {
    MaterialGroupData* data = NewData(path);
    if (data == nullptr) {
        return nullptr;
    }
    // The load comes before the filing, so a failure needs no removal from the set. Without
    // loadNow the object is filed unloaded.
    if (loadNow && !data->AsResource().SyncLoad()) {
        Discard(data);
        return nullptr;
    }
    return Register(data);
}

MaterialGroupData* MaterialGroupDataMgr::LoadGroupData(const char* path) {
    MaterialGroupData* data = NewData(path);
    if (data == nullptr) {
        return nullptr;
    }
    // The words go in before the load, so they are in place while the file is read.
    if (auto* renderer = GetEngineInterface<IRenderer>(EngineInterface::kRenderer)) {
        data->SetExtraWords(renderer->GetSceneContextExtra());
    }
    if (!data->AsResource().SyncLoad()) {
        Discard(data);
        return nullptr;
    }
    return Register(data);
}

// The returned face is a member of the data object and lives exactly as long as it does.
common::AsyncData* MaterialGroupDataMgr::Create(const char* name, uint32_t) {
    MaterialGroupData* data = CreateRes(name, false);
    return data != nullptr ? &data->AsResource() : nullptr;
}

MaterialGroupData* MaterialGroupDataMgr::CreateFromBuffer(const void* bytes, size_t size) {
    MaterialGroupData* data = NewData("");
    if (data == nullptr) {
        return nullptr;
    }
    XmlSerializer serializer;
    bool loaded = false;
    // The serializer takes a 32-bit size. A larger buffer is refused here instead of being cut to
    // its low half, where 0x100000010 bytes would pass as 16.
    if (size <= UINT32_MAX && serializer.Open(bytes, static_cast<uint32_t>(size))) {
        loaded = data->Load(serializer);
        serializer.Close();
    }
    if (!loaded) {
        Discard(data);
        return nullptr;
    }
    return Register(data);
}

MaterialGroupData* MaterialGroupDataMgr::CreateCopy(MaterialGroupData& source) {
    // The copy takes the source's file name here; the group's own name comes over in CopyFrom.
    MaterialGroupData* data = NewData(source.GetFileName());
    if (data == nullptr) {
        return nullptr;
    }
    if (!data->CopyFrom(source)) {
        Discard(data);
        return nullptr;
    }
    return Register(data);
}

MaterialGroupData* MaterialGroupDataMgr::CreateEmpty() {
    MaterialGroupData* data = NewData("");
    return data != nullptr ? Register(data) : nullptr;
}

void MaterialGroupDataMgr::Destroy(MaterialGroupData* data) {
    {
        // Look-up, count check and removal are one step under the lock, so two threads releasing
        // the same object cannot both get through to Discard.
        common::ScopedLock guard(&lock);
        if (objects.count(data) == 0 && unfiled.count(data) == 0) {
            // Released before, or never the manager's: its memory is not read.
            common::LogError("Fatal Error! invalid memory!");
            return;
        }
        // Somebody took a reference since the last release.
        if (data->GetReferenceCount() != 0) {
            return;
        }
        objects.erase(data);
        unfiled.erase(data);
    }
    // Outside the lock, so the object's destructor does not run while the set is held.
    Discard(data);
}

void MaterialGroupDataMgr::DestroyAll() {
    std::vector<MaterialGroupData*> unused;
    {
        common::ScopedLock guard(&lock);
        for (MaterialGroupData* data : objects) {
            if (const int32_t count = data->GetReferenceCount(); count != 0) {
                common::LogWarning("MaterialGroup %s ref count is %d!", data->GetFileName(), count);
                // The renderer goes before its holders let it go.
                data->Orphan();
                // Destroy accepts members of this set too; without the entry the holder's last
                // release would be refused as an unknown pointer.
                unfiled.insert(data);
            } else {
                unused.push_back(data);
            }
        }
        objects.clear();
    }
    for (MaterialGroupData* data : unused) {
        Discard(data);
    }
}

void MaterialGroupDataMgr::OnRenderQualityChanged(int32_t quality) {
    common::ScopedLock guard(&lock);
    for (MaterialGroupData* data : objects) {
        data->OnRenderQualityChanged(static_cast<char>(quality));
    }
    // The renderer's start sets its first quality before any group exists: nothing to tell then.
    if (!objects.empty())
        common::LogInfo("render quality %d: %zu material groups reload", static_cast<int>(quality), objects.size());
}

bool MaterialGroupDataMgr::ReloadChanged() {
    common::ScopedLock guard(&lock);
    bool reloaded = false;
    for (MaterialGroupData* data : objects) {
        // The call stands left of the ||: turned round, the first reload would short-circuit the
        // others and leave their changed files unread.
        reloaded = data->ReloadIfChanged() || reloaded;
    }
    return reloaded;
}

void MaterialGroupDataMgr::DumpStatistics(utils::IXmlDoc& parent) {
    utils::IXmlDoc* node = parent.AddChild("MaterialGroupDataMgr");
    if (node == nullptr) {
        return;
    }
    common::ScopedLock guard(&lock);
    for (MaterialGroupData* data : objects) {
        utils::IXmlDoc* child = node->AddChild("MaterialGroupData");
        if (child == nullptr) {
            continue;
        }
        const int32_t references = data->GetReferenceCount();
        const uint32_t materials = data->GetMaterialCount();
        child->SetAttrString(nullptr, "name", data->GetFileName());
        child->SetAttrInt(nullptr, "ref_count", &references);
        child->SetAttrUInt(nullptr, "mtl_count", &materials);
        // AddChild hands out a reference, given back once the attributes are set. A child that
        // could not be added is skipped and the walk goes on.
        child->Release();
    }
    node->Release();
}

size_t MaterialGroupDataMgr::GetPoolBytes() { return DataPool::Instance().GetCore().GetTotalBytes(); }

// Objects that shut-down moved aside are not counted.
size_t MaterialGroupDataMgr::GetCount() {
    common::ScopedLock guard(&lock);
    return objects.size();
}

}  // namespace zubo::render
