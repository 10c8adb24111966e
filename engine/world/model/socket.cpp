/*
 * Reads a named socket tied to a bone from XML and manages the objects bound to it. Read takes the
 * basic attributes, then the track, then the bound objects, whose layout depends on the version;
 * the order matters, because an animation binding overwrites the mustShow value read earlier. An
 * entry keeps its path and active flag, and LoadObject fetches the object itself later. The entry
 * then owns one reference, which removing, detaching, reloading or destroying the socket gives
 * back.
 */
#include "engine/world/model/socket.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/audio/i_audio.h"
#include "engine/game/async_data.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_game.h"
#include "engine/python/i_python.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/model/i_track_reader.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

constexpr uint32_t kEffectResType = 35;
constexpr int32_t kEffectPreloadPriority = 1;
constexpr const char* kBindBonePrefix = "bindBone_";
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void PreloadEffect(const char* path) {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    if (loader == nullptr) {
        return;
    }
    // The loader takes the data over and releases it once it ran.
    if (common::AsyncData* data = loader->LoadRes(path, kEffectResType, kEffectPreloadPriority, nullptr, false)) {
        loader->Submit(data, kEffectPreloadPriority);
    }
}

// The template object of a bound-object file; null when it cannot be made.
common::AsyncData* CreateBoundObject(const char* path) {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    common::AsyncData* object = loader != nullptr ? loader->LoadResSync(path, 0) : nullptr;
    // An object that did not reach the loaded state is released here, so callers get either a
    // loaded template with its reference or null.
    if (object != nullptr && object->GetState() != common::AsyncData::kLoaded) {
        object->Release();
        return nullptr;
    }
    return object;
}

}  // namespace

void AnnounceSocketObjectLoaded(const char* path) {
    auto* python = GetEngineInterface<python::IPython>(EngineInterface::kPython);
    auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    if (python == nullptr) {
        return;
    }
    // Milliseconds become seconds: a tick count of 2500 is sent as 2.5. Without a game the script
    // still gets its call, with time 0.
    const double seconds = game != nullptr ? game->GetTickCount() / 1000.0 : 0.0;
    python->CallFunction("game", "on_socket_obj_loading_finish", "", nullptr, "(sf)", path, seconds);
}

Socket::Socket() : matrixToBone(new float[16]) { std::memcpy(matrixToBone.get(), kIdentity, sizeof(kIdentity)); }

Socket::~Socket() {
    for (const std::unique_ptr<Entry>& entry : entries) {
        if (entry->loaded != nullptr) {
            entry->loaded->Release();
        }
    }
}

void Socket::SetBoneName(const char* bone) {
    size_t i = 0;
    // Stops one short of the buffer's size, so a long name is cut and room for the terminator
    // remains; null acts as an empty name.
    for (; bone != nullptr && bone[i] != '\0' && i + 1 < sizeof(boneName); ++i) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        boneName[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(bone[i])));
    }
    // At least one byte is left to clear, so this also writes the terminator.
    std::memset(boneName + i, 0, sizeof(boneName) - i);
}

void Socket::ReadBasic(utils::IXmlDoc& node) {
    node.GetAttrString(nullptr, "Name", name, sizeof(name), "");
    node.GetAttrString(nullptr, "BoneName", boneName, sizeof(boneName), "");
    // Lower case as in SetBoneName, so the name has one form whichever way it was set.
    for (char& c : boneName) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    int32_t bind = 7;
    node.GetAttrInt(nullptr, "BindType", &bind, 7);
    // Only the low 16 bits are kept: 65543 would become 7.
    bindType = static_cast<uint16_t>(bind);
    ReadAttrFloats(node, nullptr, "MatrixToBone", matrixToBone.get(), 16, kIdentity);
    node.GetAttrBool(nullptr, "MustShow", &mustShow, true);
    node.GetAttrUInt(nullptr, "Flag", &flag, 0);
}

void Socket::ReadTrack(utils::IXmlDoc& node) {
    XmlView trackNode(node.GetNode("Track"));
    XmlView keys(trackNode != nullptr ? trackNode->GetNode("TrackKeys") : nullptr);
    ITrackReader* reader = GetTrackReader();
    // The reader must be registered before sockets are read; without it or without keys, the
    // track, syncToMorph and the loop setting in the file are passed over.
    if (keys == nullptr || reader == nullptr) {
        return;
    }
    const int count = keys->GetChildCount(nullptr);
    if (count <= 0) {
        return;
    }
    bool loop = true;
    trackNode->GetAttrBool(nullptr, "Loop", &loop, true);
    trackNode->GetAttrBool(nullptr, "SyncToMorph", &syncToMorph, false);
    // One time per key in child order, so times[i] belongs to child i of the keys element.
    std::vector<float> times(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        keys->GetChildAttrFloat(nullptr, i, "Time", &times[i], 0.0f);
    }
    track = reader->ReadSocketTrack(*keys, times, loop);
}

void Socket::ReadAnimationBinding(utils::IXmlDoc& boundObject) {
    boundObject.GetAttrString(nullptr, "AnimationName", animationName, sizeof(animationName), "");
    boundObject.GetAttrFloat(nullptr, "StartTime", &startTime, 0.0f);
    boundObject.GetAttrBool(nullptr, "HideOnAnimSwitch", &hideOnAnimSwitch, true);
    // Replaces the MustShow attribute: a socket with an animation name is not shown by default,
    // and LoadActiveObjects then skips it.
    mustShow = animationName[0] == '\0';
}

void Socket::AppendEntry(const char* path, bool active, uint16_t refSocket) {
    auto entry = std::make_unique<Entry>();
    std::strncpy(entry->path, path, sizeof(entry->path) - 1);
    // Hashes the stored copy, so a path cut to the buffer's size is hashed as cut.
    entry->pathHash = common::HashString(entry->path);
    entry->active = active;
    entry->refSocket = refSocket;
    entries.push_back(std::move(entry));
}

void Socket::Read(utils::IXmlDoc& node, uint32_t version) {
    ReadBasic(node);
    ReadTrack(node);
    ReadBoundObjects(node, version);
}

// Leaves name, bone, matrix and track alone. The flag is read as signed here, so -1 in the
// document becomes 0xFFFFFFFF.
void Socket::ReadFlagAndObjects(utils::IXmlDoc& node, uint32_t version) {
    int32_t value = 0;
    node.GetAttrInt(nullptr, "Flag", &value, 0);
    flag = static_cast<uint32_t>(value);
    ReadBoundObjects(node, version);
}

// A name longer than the buffer is cut and still terminated; null gives an empty name.
void Socket::SetName(const char* text) { std::snprintf(name, sizeof(name), "%s", text != nullptr ? text : ""); }

void Socket::ReadBoundObjects(utils::IXmlDoc& node, uint32_t version) {
    XmlView bound(node.GetNode("BoundObject"));
    if (bound == nullptr) {
        return;
    }
    // Below version 2 there is a single object, always active and without a reference socket. Its
    // animation binding is read only when a path is given, so otherwise mustShow stays as it was.
    if (version < 2) {
        char path[kPathSize] = {};
        bound->GetAttrString(nullptr, "ObjectFile", path, sizeof(path), "");
        if (path[0] != '\0') {
            AppendEntry(path, true, kNoSocket);
            ReadAnimationBinding(*bound);
        }
        return;
    }
    // Version 2 reads the binding even when the list is empty; from version 3 on, mustShow is left
    // alone here.
    if (version == 2) {
        ReadAnimationBinding(*bound);
    }
    const int count = bound->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        char path[kPathSize] = {};
        bound->GetChildAttrString(nullptr, i, "Name", path, sizeof(path), "");
        bool active = true;
        if (bound->HasChildAttribute(nullptr, i, "Active")) {
            bound->GetChildAttrBool(nullptr, i, "Active", &active, true);
        } else {
            // Without an Active attribute the flags decide. The comparison is unsigned, so any
            // value but 0 means active: -1 becomes 4294967295 and passes.
            int32_t flags = 1;
            bound->GetChildAttrInt(nullptr, i, "flags", &flags, 1);
            active = static_cast<uint32_t>(flags) > 0;
        }
        int32_t refSocket = -1;
        if (version >= 4) {
            bound->GetChildAttrInt(nullptr, i, "RefSocketIdx", &refSocket, -1);
        }
        // Children without a name are dropped, so entry numbers can fall behind child numbers: of
        // three children with the second unnamed, the third becomes entry 1.
        if (path[0] != '\0') {
            AppendEntry(path, active, static_cast<uint16_t>(refSocket));
        }
    }
}

// Entries are held by pointer, so the address survives growth of the list and ends with the
// removal of that entry.
Socket::Entry* Socket::GetObjectEntry(uint16_t index) {
    return index < entries.size() ? entries[index].get() : nullptr;
}

uint16_t Socket::GetObjectRefSocket(uint16_t index) const {
    return index < entries.size() ? entries[index]->refSocket : kNoSocket;
}

bool Socket::IsObjectActive(uint16_t index) const { return index < entries.size() && entries[index]->active; }

void Socket::SetObjectActive(uint16_t index, bool active) {
    if (index >= entries.size()) {
        return;
    }
    // Switching off keeps a loaded object in place. Switching on loads at once, without asking
    // mustShow.
    entries[index]->active = active;
    if (active) {
        LoadObject(index, false);
    }
}

void Socket::RemoveObject(uint16_t index) {
    if (index >= entries.size()) {
        return;
    }
    if (entries[index]->loaded != nullptr) {
        entries[index]->loaded->Release();
    }
    // Later entries move down by one, so stored indices go stale: after entry 1 is removed, the
    // former entry 2 answers to 1.
    entries.erase(entries.begin() + index);
}

// The returned pointer is borrowed, with no reference added for the caller. Detaching gives back
// the entry's reference and returns null, even though there was an object; the entry itself stays
// and can be loaded again.
common::AsyncData* Socket::GetSocketObject(uint16_t index, bool detach) {
    Entry* entry = GetObjectEntry(index);
    if (entry == nullptr || entry->loaded == nullptr) {
        return nullptr;
    }
    if (detach) {
        std::exchange(entry->loaded, nullptr)->Release();
        return nullptr;
    }
    return entry->loaded;
}

void Socket::LoadObject(uint16_t index, bool preloadEffects) {
    Entry* entry = GetObjectEntry(index);
    // Loading over an existing object would lose the reference the entry owns.
    if (entry == nullptr || entry->loaded != nullptr) {
        return;
    }
    // A colon marks an audio event: for "steps:run" the project "steps" is loaded. Nothing is
    // stored in the entry, so each later call asks the audio system again.
    if (const char* colon = std::strchr(entry->path, ':')) {
        if (auto* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio)) {
            audio->LoadEventProject(std::string(entry->path, static_cast<size_t>(colon - entry->path)).c_str());
        }
        return;
    }
    // The match is case-sensitive and finds ".sfx" anywhere in the path. The preload is an extra
    // request; the synchronous load below follows in either case.
    if (preloadEffects && std::strstr(entry->path, ".sfx") != nullptr) {
        PreloadEffect(entry->path);
    }
    entry->loaded = CreateBoundObject(entry->path);
    if (entry->loaded != nullptr && GetMeshWorldSettings().socketDebugLoading.load()) {
        AnnounceSocketObjectLoaded(entry->path);
    }
}

void Socket::ReloadObject(uint16_t index) {
    Entry* entry = GetObjectEntry(index);
    if (entry == nullptr) {
        return;
    }
    // Cleared first, since LoadObject returns early for an entry that still has an object. If the
    // new load fails, the entry is left empty.
    if (entry->loaded != nullptr) {
        std::exchange(entry->loaded, nullptr)->Release();
    }
    LoadObject(index, false);
}

void Socket::LoadActiveObjects() {
    if (!mustShow) {
        return;
    }
    for (uint16_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->active) {
            LoadObject(i, false);
        }
    }
}

bool Socket::GetBindBone(int16_t& bone) const {
    // The prefix is compared with its case, and a bone index of -1 counts as no bone. The output
    // is written only on success: "bindBone_head" with index 4 gives 4.
    if (std::strncmp(name, kBindBonePrefix, std::strlen(kBindBonePrefix)) != 0 || boneIndex == -1) {
        return false;
    }
    bone = boneIndex;
    return true;
}

size_t Socket::GetMemorySize() const {
    // Counts the entries and the track but not the loaded objects, which the entries merely refer
    // to.
    size_t size = sizeof(Socket) + 64 + entries.size() * sizeof(Entry);
    return size + (track != nullptr ? track->GetMemorySize() : 0);
}

}  // namespace zubo::world
