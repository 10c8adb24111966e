#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/model/i_socket.h"

namespace zubo::common {
class AsyncData;
}
namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class ITrackData;

// A named attachment point of a mesh, usually on a bone, with the bound objects that belong on
// it. Texts are bounded copies; each entry keeps one loaded template object. Destroying the socket
// releases its track, its matrix and every entry's object.
// Tells the game script (`game.on_socket_obj_loading_finish`, with the game time in seconds) that an object
// of the file finished loading, for the socket-loading debug switch; any thread (the host takes the
// interpreter lock).
void AnnounceSocketObjectLoaded(const char* path);

class Socket : public ISocket {
public:
    static constexpr size_t kNameSize = 32;
    static constexpr size_t kAnimationNameSize = 33;
    static constexpr size_t kPathSize = 256;
    static constexpr uint16_t kNoSocket = 0xFFFF;

    struct Entry {
        char path[kPathSize] = {};
        uint32_t pathHash = 0;
        // One reference, released with the entry.
        common::AsyncData* loaded = nullptr;
        uint16_t refSocket = kNoSocket;
        bool active = true;
    };

    Socket();
    ~Socket() override;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    void Read(utils::IXmlDoc& node, uint32_t version);
    void ReadBasic(utils::IXmlDoc& node);
    // The "Flag" and the bound-object entries of another description of the same socket.
    void ReadFlagAndObjects(utils::IXmlDoc& node, uint32_t version);
    void SetName(const char* text);

    uint16_t GetObjectCount() const { return static_cast<uint16_t>(entries.size()); }
    Entry* GetObjectEntry(uint16_t index);
    uint16_t GetObjectRefSocket(uint16_t index) const;
    // The caller keeps the index in range.
    void SetObjectRefSocket(uint16_t index, uint16_t value) { entries[index]->refSocket = value; }
    bool IsObjectActive(uint16_t index) const;
    // Becoming active loads the entry.
    void SetObjectActive(uint16_t index, bool active);
    void RemoveObject(uint16_t index);
    // The object bound to the entry, null when the index is out of range or the entry holds none;
    // with detach the object is released first and null is answered.
    common::AsyncData* GetSocketObject(uint16_t index, bool detach);
    void LoadObject(uint16_t index, bool preloadEffects);
    void LoadActiveObjects();
    // The linked bone of a "bindBone_" socket.
    bool GetBindBone(int16_t& bone) const;
    // Drops the template and loads it again.
    void ReloadObject(uint16_t index);
    size_t GetMemorySize() const;

    const char* GetName() const { return name; }
    const char* GetBoneName() const { return boneName; }
    int16_t GetBoneIndex() const { return boneIndex; }
    void SetBoneIndex(int16_t index) { boneIndex = index; }
    // Cut to the name size and lower-cased.
    void SetBoneName(const char* bone);
    uint16_t GetBindType() const { return static_cast<uint16_t>(bindType); }
    uint32_t GetFlag() const { return flag; }
    const float* GetMatrixToBone() const { return matrixToBone.get(); }
    ITrackData* GetTrack() const { return track.get(); }
    bool GetSyncToMorph() const { return syncToMorph; }
    bool GetMustShow() const { return mustShow; }
    const char* GetAnimationName() const { return animationName; }
    float GetStartTime() const { return startTime; }
    bool GetHideOnAnimSwitch() const { return hideOnAnimSwitch; }

private:
    void ReadTrack(utils::IXmlDoc& node);
    void ReadAnimationBinding(utils::IXmlDoc& boundObject);
    void ReadBoundObjects(utils::IXmlDoc& node, uint32_t version);
    void AppendEntry(const char* path, bool active, uint16_t refSocket);

    uint32_t flag = 0;
    char name[kNameSize] = {};
    char boneName[kNameSize] = {};
    int16_t boneIndex = -1;
    uint32_t bindType = 7;
    std::unique_ptr<float[]> matrixToBone;
    std::unique_ptr<ITrackData> track;
    bool syncToMorph = false;
    std::vector<std::unique_ptr<Entry>> entries;
    bool mustShow = false;
    char animationName[kAnimationNameSize] = {};
    float startTime = 0.0f;
    bool hideOnAnimSwitch = true;
};

}  // namespace zubo::world
