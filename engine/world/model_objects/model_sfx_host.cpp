/*
 * Lets sockets and bones be found and placed through signed 32-bit indices, with -1 as a name not
 * found.
 */
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {

int32_t Model::FindSocket(const char* name) {
    if (name == nullptr)
        return -1;
    for (uint32_t i = 0; i < GetSegmentCount(); ++i) {
        const int32_t index = GetSegment(i)->FindSocket(name);
        // The segment's own index is shifted by its base: base 10 and index 2 give 12. The first
        // segment with the name wins.
        if (index >= 0)
            return GetSocketBase(i) + index;
    }
    return -1;
}

bool Model::GetSocketWorldMatrix(int32_t socket, Matrix& out) {
    return socket >= 0 && socket <= 0xFFFF && GetSocketMatrix(static_cast<uint16_t>(socket), out);
}

bool Model::GetBoneWorldMatrix(int32_t bone, Matrix& out) {
    return bone >= 0 && bone <= 0xFFFF && GetBoneMatrix(static_cast<uint16_t>(bone), out);
}

}  // namespace zubo::world
