// A scene world's collision files: its triangle-mesh objects written out, and files read back into it
// through the registry of loaded mesh data.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/collision/bullet/col_mesh.h"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/bullet/collision_file.h"
#include "engine/collision/bullet/mesh_file_registry.h"
#include "engine/collision/bullet/scene_col.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

// Collision files are a run of records, each led by its kind. Save writes a mesh record for each
// object with triangle data, adding rotation and position records just when they differ from
// identity and origin by more than this tolerance. Load first asks the registry for mesh data
// entered under the path's hash and makes new objects over it. Otherwise it parses the resource
// file, applying each placement record to the mesh read last, and enters the meshes in the
// registry for the next load.
constexpr float kPlacementTolerance = 0.0001f;

bool IsIdentity(const math3d::Matrix3& rotation) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Elements are judged one by one: 0.99995 on the diagonal is within the tolerance,
            // 0.9998 is not.
            if (std::fabs(rotation.m[i][j] - (i == j ? 1.0f : 0.0f)) > kPlacementTolerance)
                return false;
        }
    }
    return true;
}

bool IsAtOrigin(const Vector3& position) {
    return std::fabs(position.x) <= kPlacementTolerance && std::fabs(position.y) <= kPlacementTolerance &&
           std::fabs(position.z) <= kPlacementTolerance;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    uint8_t buffer[65536];
    size_t read = 0;
    // Bytes are appended, so anything already in the output stays in front.
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        out.insert(out.end(), buffer, buffer + read);
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart and has
    // to be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// The whole content goes to a file beside the target, which then replaces it: a failure leaves the target
// as it was.
bool ReplaceFile(const char* path, const std::vector<uint8_t>& content) {
    const std::string temporary = std::string(path) + ".saving";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // Closing flushes buffered bytes, so a write error may first show here. It is a statement of
    // its own so that the file is closed after a short write too.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadResourceFile(const char* path, std::vector<uint8_t>& out) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = files != nullptr ? files->Open(path, false) : nullptr;
    if (file == nullptr)
        return false;
    out.resize(file->GetSize());
    // An empty file counts as read without a Read call; otherwise fewer bytes than the stated size
    // is a failure.
    const bool read = out.empty() || file->Read(out.data(), uint32_t(out.size())) == out.size();
    file->Release();
    return read;
}

}  // namespace

bool SceneCol::Save(const char* path, bool append) {
    // An empty world succeeds before the path is looked at, and leaves an existing file untouched.
    if (objects.empty())
        return true;
    if (path == nullptr || *path == '\0')
        return false;
    std::vector<uint8_t> content;
    if (append) {
        FILE* existing = std::fopen(path, "rb");
        if (existing != nullptr) {
            std::fclose(existing);
            // A missing file just starts the content empty, but one that opens and cannot be read
            // stops the save; going on would replace its old records with the new ones alone.
            if (!ReadWholeFile(path, content))
                return false;
        }
    }
    for (ColObject* object : objects) {
        const MeshData* data = object->GetType() == ColUserData::kMeshType ? object->GetTriangleData() : nullptr;
        if (data == nullptr)
            continue;
        if (!WriteMeshRecord(*data, content))
            return false;
        const math3d::Matrix3 rotation = object->GetRotationMatrix();
        // Placement records carry no object id. They must directly follow their mesh record, since
        // Load gives them to the last mesh it made.
        if (!IsIdentity(rotation))
            WriteRotationRecord(rotation.ToMatrix4(), content);
        const Vector3 position = object->GetPosition();
        if (!IsAtOrigin(position))
            WritePositionRecord(position, content);
    }
    return ReplaceFile(path, content);
}

void SceneCol::Load(const char* path, const Vector3& offset) {
    if (path == nullptr || *path == '\0')
        return;
    const uint32_t key = common::HashString(path);
    if (const std::vector<MeshData*>* loaded = MeshFileRegistry::Instance().Find(key)) {
        // The list may change while objects are made over it.
        const std::vector<MeshData*> shared = *loaded;
        for (MeshData* data : shared) {
            IColObject* object = system.CreateMeshObject(0.0f, data);
            if (object == nullptr)
                return;
            // The recorded position is the one from the file, without any offset: recorded x 3
            // loaded with offset x 10 puts this object at 13, and another load of the same data
            // can use a different offset.
            object->SetPosition(data->GetFileRecord()->position + offset);
            if (data->GetFileRecord()->rotation.has_value())
                object->SetRotationMatrix(*data->GetFileRecord()->rotation);
            const bool added = AddObject(object);
            object->Release();
            if (!added)
                return;
        }
        return;
    }
    std::vector<uint8_t> bytes;
    if (!ReadResourceFile(path, bytes))
        return;
    RecordReader reader(bytes.data(), bytes.size());
    std::vector<MeshData*> read;
    ColMesh* last = nullptr;
    int32_t kind = 0;
    while (reader.ReadInt(kind)) {
        if (kind == int32_t(CollisionRecord::kMeshObject)) {
            StoredMesh stored;
            if (!ReadMeshBlock(reader, stored, path))
                break;
            auto* mesh = static_cast<ColMesh*>(system.CreateColMesh(0.0f));
            if (!mesh->GetMeshData().AdoptStored(std::move(stored.vertices), std::move(stored.indices),
                                                 std::move(stored.colours)) ||
                !mesh->Build()) {
                mesh->Release();
                break;
            }
            const bool added = AddObject(mesh);
            mesh->Release();
            // A refused mesh must not be touched from here on, as the reference just released may
            // have been its last.
            if (!added)
                break;
            // The place of a mesh with no position record, which is how Save stores one at the
            // origin; a position record that follows overrides it.
            mesh->SetPosition(offset);
            mesh->GetMeshData().SetFileRecord({.key = key, .position = {}, .rotation = {}});
            read.push_back(&mesh->GetMeshData());
            last = mesh;
        } else if (kind == int32_t(CollisionRecord::kPosition)) {
            float xyz[3];
            if (last == nullptr || !reader.ReadFloats(xyz, 3))
                break;
            const Vector3 position(xyz[0], xyz[1], xyz[2]);
            // The bare file position is recorded, while the object gets the offset added, so that
            // later loads from the registry do not inherit this load's offset.
            last->GetMeshData().SetRecordedPosition(position);
            last->SetPosition(offset + position);
        } else if (kind == int32_t(CollisionRecord::kRotation)) {
            Matrix matrix;
            if (last == nullptr || !reader.ReadFloats(&matrix.m[0][0], 16))
                break;
            const math3d::Matrix3 rotation = math3d::Matrix3::FromMatrix4(matrix);
            last->GetMeshData().SetRecordedRotation(rotation);
            last->SetRotationMatrix(rotation);
        }
    }
    // Reached after a broken record as well: meshes added before it stay in the world and are
    // entered here.
    MeshFileRegistry::Instance().Enter(key, std::move(read));
}

}  // namespace zubo::collision
