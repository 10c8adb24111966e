/*
 * Loads track data by name, files it under the hash of its normalised path and serves later
 * requests from there. GetTrackData reads a file only when the key is not filed yet, while Find
 * and FindByKey never load. Start and Shutdown install and withdraw the track reader, and the dump
 * methods walk the filed data to report its memory.
 */
#include "engine/world/sfx/track_data_mgr.h"

#include <cstdio>
#include <string>

#include "engine/game/shared_object.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_reader.h"

namespace zubo::world {

TrackDataMgr& TrackDataMgr::Instance() {
    static TrackDataMgr manager;
    return manager;
}

bool TrackDataMgr::Start() {
    SetTrackReader(&TrackReader::Instance());
    return true;
}

void TrackDataMgr::Shutdown() {
    // Another reader installed since Start is left in place.
    if (GetTrackReader() == &TrackReader::Instance())
        SetTrackReader(nullptr);
}

TrackData* TrackDataMgr::GetTrackData(const char* name) {
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    const std::string path = NormalizeResPath(name);
    const uint32_t key = common::HashString(path.c_str());
    if (TrackData* found = FindByKey(key))
        return found;
    auto* data = new TrackData();
    // The name has to be set before Load, which opens the file that GetName gives.
    data->SetName(common::SharedString(path.c_str()), key);
    if (data->Load() < 0) {
        // The data is not filed yet and no one else holds it, so it is deleted directly.
        delete data;
        return nullptr;
    }
    Register(data);
    return data;
}

TrackData* TrackDataMgr::Find(const char* name) {
    if (name == nullptr)
        return nullptr;
    return FindByKey(common::HashString(NormalizeResPath(name).c_str()));
}

// The downcast holds because this manager registers nothing but TrackData.
TrackData* TrackDataMgr::FindByKey(uint32_t key) { return static_cast<TrackData*>(FindShared(key)); }

TrackData* TrackDataMgr::CreateEmpty() {
    char name[32];
    {
        // The lock covers the running number only and is let go before Register. The first name is
        // "<empty_track_000000>"; even a ten-digit number needs just 25 of the 32 bytes.
        common::ScopedLock guard(&lock);
        std::snprintf(name, sizeof name, "<empty_track_%06u>", emptyCount++);
    }
    auto* data = new TrackData();
    data->SetName(common::SharedString(name), common::HashString(name));
    Register(data);
    return data;
}

void TrackDataMgr::ReleaseTrackData(TrackData* data) {
    if (data != nullptr)
        data->Release();
}

// Deletes whatever the reference counts say, so pointers still held elsewhere dangle afterwards.
// Tracks that use the data must be gone by then.
void TrackDataMgr::ReleaseAll() {
    for (SharedObject* object : TakeAllShared()) {
        common::LogError("TrackData leak: %s", object->GetName().c_str());
        delete object;
    }
}

void TrackDataMgr::DumpMemInfo(utils::IXmlDoc& element) {
    double bytes = 0.0;
    // The sum is a double because a 32-bit total would wrap at 4 GiB.
    ForEachShared([&bytes](SharedObject& object) { bytes += static_cast<TrackData&>(object).GetMemSize(); });
    XmlView child{element.AddChild("TrackDataMgr")};
    if (child == nullptr)
        return;
    const float mebibytes = static_cast<float>(bytes / (1024.0 * 1024.0));
    child->SetAttrFloat("", "mem_size", &mebibytes);
}

void TrackDataMgr::DumpMemDetail(utils::IXmlDoc& element) {
    XmlView child{element.AddChild("TrackDataMgr")};
    if (child == nullptr)
        return;
    ForEachShared([&child](SharedObject& object) {
        auto& data = static_cast<TrackData&>(object);
        XmlView entry{child->AddChild("TrackData")};
        if (entry == nullptr)
            return;
        const uint32_t size = data.GetMemSize();
        const int32_t references = data.GetReferenceCount();
        const uint32_t version = data.version;
        entry->SetAttrString("", "name", data.GetName().c_str());
        entry->SetAttrUInt("", "mem_size", &size);
        entry->SetAttrInt("", "ref_count", &references);
        entry->SetAttrUInt("", "version", &version);
    });
}

}  // namespace zubo::world
