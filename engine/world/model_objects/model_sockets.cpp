// The sockets of all a model's meshes as one numbered list, and objects attached to them.
#include "engine/utils/frame_time_control.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/socket.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_reader.h"
#include "engine/world/sfx/track_sampled.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// The socket's bind type bit that attached nodes do not inherit.
constexpr uint32_t kWorldTranslationBit = 8;
// These bits are set on whatever the bind type and override give, so a caller's override can't
// switch them off.
constexpr uint32_t kInheritAlways = 0xF8;

}  // namespace

// Walks the segments in order, keeping a running total of the sockets passed, and turns the
// model-wide number into a segment and a number within it. With segments of 3 and 2 sockets, index
// 4 passes the first (4 >= 3), then 4 < 5 holds in the second and gives its local socket 1. An
// index past the end gives null and leaves segmentIndex unwritten, which is why the getters below
// test the socket before using it.
Socket* Model::SplitSocket(uint32_t index, uint32_t* segmentIndex) const {
    uint32_t total = 0;
    for (uint32_t s = 0; s < segments.size(); ++s) {
        const uint32_t count = segments[s]->GetSocketCount();
        if (index < total + count) {
            if (segmentIndex != nullptr)
                *segmentIndex = s;
            return segments[s]->GetSocket(static_cast<uint16_t>(index - total));
        }
        total += count;
    }
    return nullptr;
}

// The reverse of SplitSocket: the local number plus the segment's entry in socketBases. Those
// bases must hold the same running totals that SplitSocket counts, or names and numbers drift
// apart. When two segments have a socket of the same name, the earlier segment wins.
uint32_t Model::GetSocketIndex(const char* name) const {
    for (uint32_t s = 0; s < segments.size(); ++s) {
        const int32_t local = segments[s]->FindSocket(name);
        if (local >= 0)
            return socketBases[s] + static_cast<uint32_t>(local);
    }
    // No socket number reaches this value in practice, so passing it on to the getters that take
    // 32 bits gives their answer for a missing socket.
    return 0xFFFFFFFFu;
}

const char* Model::GetSocketName(uint32_t index) const {
    const Socket* socket = SplitSocket(index);
    return socket != nullptr ? socket->GetName() : nullptr;
}

uint32_t Model::GetSocketBindType(uint32_t index) const {
    const Socket* socket = SplitSocket(index);
    return socket != nullptr ? socket->GetBindType() : 0;
}

// 0xFF stands for no bone as well as for a missing socket; GetSocketMatrix tests for it before
// asking for a bone pose.
uint16_t Model::GetSocketBoneIndex(uint32_t index) const {
    const Socket* socket = SplitSocket(index);
    return socket != nullptr ? static_cast<uint16_t>(socket->GetBoneIndex()) : 0xFF;
}

bool Model::GetSocketMustShow(uint32_t index) const {
    const Socket* socket = SplitSocket(index);
    return socket != nullptr && socket->GetMustShow();
}

uint32_t Model::GetSocketObjCount(uint32_t index) const {
    const Socket* socket = SplitSocket(index);
    return socket != nullptr ? socket->GetObjectCount() : 0;
}

const char* Model::GetSocketObjFile(uint32_t index, uint16_t object) const {
    Socket* socket = SplitSocket(index);
    const Socket::Entry* entry = socket != nullptr ? socket->GetObjectEntry(object) : nullptr;
    return entry != nullptr ? entry->path : nullptr;
}

uint16_t Model::GetSocketObjRefSocket(uint32_t index, uint16_t object) const {
    const Socket* socket = SplitSocket(index);
    return socket != nullptr ? socket->GetObjectRefSocket(object) : Socket::kNoSocket;
}

bool Model::IsSocketObjActive(uint32_t index, uint16_t object) const {
    const Socket* socket = SplitSocket(index);
    return socket != nullptr && socket->IsObjectActive(object);
}

bool Model::GetSocketLocalMatrix(uint32_t index, Matrix& out) const {
    const Socket* socket = SplitSocket(index);
    if (socket == nullptr)
        return false;
    // A socket without a matrix of its own sits exactly on its bone, so identity is the starting
    // value. When the socket is missing, out has not been touched.
    out = Matrix::Identity();
    if (const float* matrix = socket->GetMatrixToBone())
        std::copy(matrix, matrix + 16, &out.m[0][0]);
    return true;
}

bool Model::GetSocketMatrix(uint16_t socket, Matrix& out) { return GetSocketMatrix(socket, out, kWorldSpace); }

void Model::ReleaseSocketTracks() {
    for (TrackBase* track : socketTracks) {
        if (track != nullptr)
            track->Release();
    }
    socketTracks.clear();
    socketTrackCount = 0;
}

// Makes a playing track for each socket whose data has one. The old tracks must be released first,
// because assign would overwrite their pointers and lose the references.
void Model::RebuildSocketTracks() {
    ReleaseSocketTracks();
    // The list has one slot per socket, with null where nothing plays, so a socket number indexes
    // it directly in GetSocketBoundObject.
    socketTracks.assign(GetSocketCount(), nullptr);
    for (uint32_t index = 0; index < socketTracks.size(); ++index) {
        const Socket* socket = SplitSocket(index);
        TrackData* data = socket != nullptr ? TrackReader::DataOf(socket->GetTrack()) : nullptr;
        if (data == nullptr)
            continue;
        auto* track = static_cast<TrackSampled*>(TrackFactory::Instance().CreateSampled());
        if (track == nullptr)
            continue;
        track->Init(data, 0);
        track->Play();
        socketTracks[index] = track;
        // Counts running tracks, not slots, so that Update can leave at once for a model whose
        // sockets have no track.
        ++socketTrackCount;
    }
}

void Model::Update() {
    if (socketTrackCount == 0)
        return;
    const auto frameMs = static_cast<float>(FrameTimeControl::Instance().GetFrameTime());
    for (TrackBase* track : socketTracks) {
        if (track != nullptr)
            track->Advance(frameMs);
    }
}

// The flag is written even for a missing socket, as false. The index is checked against the track
// list itself, since that list is empty until RebuildSocketTracks has run and again after
// ReleaseSocketTracks.
TrackBase* Model::GetSocketBoundObject(uint32_t index, bool* syncToMorph) const {
    const Socket* socket = SplitSocket(index);
    if (syncToMorph != nullptr)
        *syncToMorph = socket != nullptr && socket->GetSyncToMorph();
    return index < socketTracks.size() ? socketTracks[index] : nullptr;
}

common::AsyncData* Model::GetSocketObjTemplate(uint32_t index, uint16_t object, bool reload) {
    Socket* socket = SplitSocket(index);
    if (socket == nullptr)
        return nullptr;
    // The reload comes before the fetch, so the object returned is the one the socket holds
    // afterwards.
    if (reload)
        socket->ReloadObject(object);
    return socket->GetSocketObject(object, false);
}

// Builds the matrix from the inside out: socket to bone, bone to model, then model to the space
// asked for. The products run left to right in that order, so swapping the factors would change
// the result.
bool Model::GetSocketMatrix(uint16_t socket, Matrix& matrix, int32_t space) {
    Matrix local;
    if (!GetSocketLocalMatrix(socket, local))
        return false;
    // A socket that plays a track stands where the track is now.
    if (const TrackBase* track = GetSocketBoundObject(socket, nullptr))
        track->GetTransform(local, true);
    matrix = local;
    const uint16_t bone = GetSocketBoneIndex(socket);
    Matrix pose;
    // Without a bone, or when the pose can't be had, the socket's local matrix is taken as already
    // being in model space.
    if (bone != 0xFF && GetSocketBonePose(bone, pose))
        matrix = matrix * pose;
    if (space == kModelSpace)
        return true;
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr) {
        common::LogError(
            "Model::GetSocketMatrix failed: can not get WORLD/PARENT socket matrix when is has no space node");
        // The caller still gets true here, with the matrix left in model space.
        return true;
    }
    // A node without a parent uses its world matrix for the parent space too; the local matrix
    // serves when there is a parent and world space was not asked for.
    matrix = matrix *
             (space == kWorldSpace || node->GetParent() == nullptr ? node->GetWorldMatrix() : node->GetLocalMatrix());
    return true;
}

ISpaceNode* Model::FindSocketChild(uint16_t socket, uint16_t object) const {
    auto* node = dynamic_cast<SpaceNode*>(GetSpaceNode());
    return node != nullptr ? node->FindBoundChild(socket, object) : nullptr;
}

// Parents the object's node under the model's node and records the socket in the child's bind
// info, which FindSocketChild and LowerSocketChildren later rely on. Nodes are made on the way for
// a model or object that has none.
bool Model::AttachToSocket(ISpaceObject* object, uint16_t socket, int16_t objectIndex, uint32_t inheritOverride) {
    if (object == nullptr) {
        common::LogError("AttachToSocket failed: invalid child pointer!");
        return false;
    }
    if (GetSpaceNode() == nullptr) {
        common::LogInfo("auto create space node for model");
        SpaceNode::Create(nullptr)->AttachObject(this);
    }
    if (socket >= GetSocketCount()) {
        common::LogError("Model::AttachToSocket failed: Invalid socket index!");
        return false;
    }
    uint32_t inherit = GetSocketBindType(socket) & ~kWorldTranslationBit;
    // An override can clear the low three bits that came from the bind type but can't add to them,
    // while its bits 3 to 15 pass through. With bind type 0x3 and override 0x1, (0x3 | 0xFFF8) &
    // 0x1 leaves 0x1, and the child gets 0x1 | 0xF8 = 0xF9. An override of 0 means none was given.
    if (inheritOverride != 0)
        inherit = (inherit | 0xFFF8u) & inheritOverride;
    const auto entry = static_cast<uint16_t>(objectIndex);
    // An objectIndex of -1 is stored as 0xFFFF and skips this test, so several unnumbered objects
    // can share one socket. A numbered object may be there once.
    if (objectIndex != -1 && FindSocketChild(socket, entry) != nullptr) {
        common::LogError("AttachToSocket failed: it has obj_idx %d int socket_idx %d already!", objectIndex, socket);
        return false;
    }
    SpaceNode* made = nullptr;
    if (object->GetSpaceNode() == nullptr) {
        made = SpaceNode::Create(nullptr);
        made->AttachObject(object);
    }
    auto* child = dynamic_cast<SpaceNode*>(object->GetSpaceNode());
    if (child == nullptr)
        return false;
    // An object is not moved from one parent to another here; it has to be detached from the old
    // one first.
    if (ISpaceNode* parent = child->GetParent()) {
        const ISpaceObject* holder = parent->GetObject();
        common::LogError("object %s has parent %s already! it can't be attach to another parent!",
                         object->GetName().c_str(),
                         holder != nullptr ? holder->GetName().c_str() : parent->GetName().c_str());
        return false;
    }
    child->SetInheritFlag((inherit & 0xFFFFu) | kInheritAlways);
    // The inherit flags and bind info are in place before AddChild, so the node joins the tree
    // with its socket already recorded.
    child->SetBindInfo(this, &socket, &entry, SocketObjectMgr::kBindToSocket);
    if (!GetSpaceNode()->AddChild(static_cast<ISpaceNode*>(child), false)) {
        common::LogError("AttachToSocket failed!");
        // A node made here goes again; the object stays as it came.
        if (made != nullptr) {
            made->DetachObject();
            made->Release();
        }
        return false;
    }
    return true;
}

// Renumbers bound children when socket numbers shift down by count. With first 5 and count 2, a
// child on socket 7 moves to 5 and one on socket 4 stays. The count must not exceed first, or the
// 16-bit subtraction could wrap to a large number.
void Model::LowerSocketChildren(uint16_t first, uint16_t count) {
    ISpaceNode* node = GetSpaceNode();
    for (int32_t i = 0; node != nullptr && i < node->GetChildCount(); ++i) {
        auto* child = dynamic_cast<SpaceNode*>(node->GetChild(i));
        uint16_t socket = 0;
        IModel* model = nullptr;
        uint32_t type = 0;
        if (child == nullptr)
            continue;
        child->GetBindInfo(&socket, nullptr, &model, &type);
        // Children bound to another model are left alone, as are those bound to a bone, whose
        // number is not a socket number.
        if (model != static_cast<IModel*>(this) || type == kBindToBone || socket == kNoBinding || socket < first)
            continue;
        const auto lowered = static_cast<uint16_t>(socket - count);
        child->SetBindInfo(this, &lowered, nullptr, type);
    }
}

uint32_t Model::SetSocketObjectValue(uint16_t socket, uint16_t object, uint32_t value) {
    return socketObjects.SetValue(socket, object, value);
}

uint32_t Model::TakeSocketObjectValue(uint16_t socket, uint16_t object) {
    return socketObjects.TakeValue(socket, object);
}

}  // namespace zubo::world
