// Removing meshes from a model, and hiding meshes and sub-meshes.
#include <algorithm>
#include <cstring>

#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/socket.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/space_object_creation_task.h"

namespace zubo::world {

// Old indices stay valid until the lists are erased: records, renderer part and socket objects go
// first, what stands behind moves down, and the segment is destroyed after that. With keepOne
// false the last mesh can go too, leaving the model empty.
bool Model::RemoveMesh(const char* gimFile, bool keepOne) {
    if (keepOne && segments.size() < 2) {
        common::LogError("too few mesh to remove (should have at least 2 meshes, and there's only %d)",
                         static_cast<int32_t>(segments.size()));
        return false;
    }
    const int32_t found = GetMeshByName(gimFile);
    if (found < 0) {
        common::LogWarning("RemoveMesh mesh with gim_file %s not found", gimFile != nullptr ? gimFile : "");
        return false;
    }
    const auto removed = static_cast<uint32_t>(found);
    const uint32_t selected = currentSegment;
    // Zero is in range while any mesh is left, so a call below that reads the selected segment
    // stays inside the list.
    currentSegment = 0;
    MeshSegment* segment = segments[removed];
    subMeshes.erase(std::remove_if(subMeshes.begin(), subMeshes.end(),
                                   [segment](SubMesh* record) { return record->GetSegment() == segment; }),
                    subMeshes.end());
    // A record's model index is its place in this list, so closing the gap means numbering the
    // records again.
    for (uint32_t i = 0; i < subMeshes.size(); ++i)
        subMeshes[i]->SetModelIndex(static_cast<int16_t>(i));
    renderer.RemoveSegment(removed);
    const auto sockets = static_cast<uint16_t>(segment->GetSocketCount());
    const uint16_t base = socketBases[removed];
    // The objects the mesh's sockets made of their entries go with it.
    for (uint16_t k = 0; k < sockets; ++k) {
        Socket* socket = segment->GetSocket(k);
        if (socket == nullptr || !socket->GetMustShow())
            continue;
        for (uint16_t e = 0; e < socket->GetObjectCount(); ++e) {
            const Socket::Entry* entry = socket->GetObjectEntry(e);
            if (entry == nullptr || std::strchr(entry->path, '.') == nullptr)
                continue;
            // Children are bound by model-wide number: socket 1 of a mesh whose base is 4 is
            // socket 5.
            if (ISpaceNode* child = FindSocketChild(static_cast<uint16_t>(base + k), e))
                child->RemoveFromParent();
        }
    }
    // This waits until the removed mesh's own children are off. With base 3 and 2 sockets,
    // children on socket 5 move to socket 3, where the loop above would have taken them for the
    // removed mesh's.
    if (removed + 1 < segments.size() && sockets != 0)
        LowerSocketChildren(static_cast<uint16_t>(base + sockets), sockets);
    socketObjects.RemoveSockets(base, sockets);
    // Background creations follow their sockets; those of the mesh's sockets go with it.
    std::erase_if(socketChildTasks, [&](SocketChildTask& pending) {
        // With base 3 and 2 sockets, a creation for socket 6 moves to socket 4, one for socket 2
        // stays, and those for 3 and 4 are cancelled.
        if (pending.socket >= base + sockets) {
            pending.socket = static_cast<uint16_t>(pending.socket - sockets);
            return false;
        }
        if (pending.socket < base)
            return false;
        pending.task->SetCancelled();
        pending.task->Release();
        return true;
    });
    // Bases 0, 3, 5 with the middle mesh of 2 sockets removed become 0, 3.
    for (uint32_t i = removed + 1; i < socketBases.size(); ++i)
        socketBases[i] = static_cast<uint16_t>(socketBases[i] - sockets);
    socketBases.erase(socketBases.begin() + removed);
    segments.erase(segments.begin() + removed);
    segmentWords.erase(segmentWords.begin() + removed);
    // The hook gets the old index after the lists have shrunk, while the segment still exists.
    OnSegmentRemoved(removed);
    segment->Destroy();
    RebuildSocketTracks();
    // A selection on or behind the removed mesh steps back by one: 2 becomes 1 when mesh 1 goes,
    // while 0 stays 0.
    currentSegment = selected >= removed && selected > 0 ? selected - 1 : selected;
    if (currentSegment >= segments.size())
        currentSegment = segments.empty() ? 0 : static_cast<uint32_t>(segments.size() - 1);
    // Words name segments: later ones move down, the removed one's first holder becomes −1 and its
    // other holders point at that first holder.
    int32_t firstHolder = -1;
    // Holders are counted after the erase above: words −1, 0, 0, 1 with mesh 0 removed are cut to
    // 0, 0, 1 and end as −1, 0, 0.
    for (size_t i = 0; i < segmentWords.size(); ++i) {
        int32_t& word = segmentWords[i];
        if (word > found) {
            --word;
        } else if (word == found) {
            if (firstHolder < 0) {
                firstHolder = static_cast<int32_t>(i);
                word = -1;
            } else {
                word = firstHolder;
            }
        }
    }
    Refresh();
    return true;
}

bool Model::SetMeshVisible(const char* gimFile, bool visible) {
    const int32_t found = GetMeshByName(gimFile);
    if (found < 0) {
        common::LogWarning("SetMeshVisible mesh with gim_file %s not found", gimFile != nullptr ? gimFile : "");
        return false;
    }
    MeshSegment* segment = segments[static_cast<uint32_t>(found)];
    for (uint32_t i = 0; i < segment->GetSubMeshCount(); ++i)
        segment->GetSubMesh(i)->SetVisible(visible);
    // A segment that draws the vertex data's own streams needs no copies while nothing of it shows.
    if (!segment->HasVisibleSubMesh() && segment->GetPrimaryStreams())
        segment->ReleaseVertexArrays();
    renderer.MarkDirty();
    Refresh();
    return true;
}

void Model::SetSubMeshVisible(int32_t index, bool visible) {
    SubMesh* record = index >= 0 ? GetSubMesh(static_cast<uint32_t>(index)) : nullptr;
    if (record == nullptr)
        return;
    // Asked before the record is shown, because afterwards the record itself would count as
    // visible.
    if (visible && std::none_of(subMeshes.begin(), subMeshes.end(), [](SubMesh* r) { return r->IsVisible(); }))
        allHiddenBefore = true;
    record->SetVisible(visible);
    renderer.MarkDirty();
    if (visible)
        prepared = false;
}

void Model::SetSubMeshHitMask(int32_t index, uint16_t mask) {
    if (SubMesh* record = index >= 0 ? GetSubMesh(static_cast<uint32_t>(index)) : nullptr)
        record->SetHitMask(mask);
}

void Model::SetSegmentParams(uint32_t first, uint32_t second) {
    for (MeshSegment* segment : segments)
        segment->SetSegmentParams(first, second);
}

}  // namespace zubo::world
