#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/shared_object.h"
#include "engine/world/model/i_track_reader.h"
#include "engine/world/model/mesh_picker.h"
#include "engine/world/model/mesh_sections.h"
#include "engine/world/model/model_files.h"

namespace zubo::common {
class ByteCursor;
}

namespace zubo::utils {
class IXmlDoc;
class XmlDocHandle;
}  // namespace zubo::utils

namespace zubo::world {

class ICollisionMesh;
class MeshVertexData;
class Socket;
struct PhysicsDescription;

// A named value of the description's "LogicProperties".
struct LogicProperty {
    enum Type : uint8_t { kBool = 0, kInt = 1, kText = 2 };
    uint8_t type = kBool;
    char value[260] = {};
};

// The shared resource (type 33) of one model description: bounds, level-of-detail files, logic
// properties, cut bones, sockets and physics from the description; the vertex data, sub-mesh
// tracks, section table and auxiliary meshes from the mesh file. Read-only for models once loaded.
class MeshData : public SharedObject {
public:
    static constexpr uint32_t kResType = 33;
    static constexpr uint32_t kNoUsageBlock = 0xFFFFFFFF;

    MeshData();
    ~MeshData() override;

    // On a loader thread or through a synchronous load: 0, or -1 with a log line.
    int32_t Load() override;

    // The manager hands over the description and the open mesh file; the load releases them.
    void TakeFiles(std::unique_ptr<utils::XmlDocHandle> doc, ResFile meshFile);
    void SetManagerLoadFlag(bool flag) { managerLoadFlag = flag; }
    void SetLoadBoundObjects(bool flag) { loadBoundObjects = flag; }

    size_t ComputeMemorySize();
    // A "MeshData" child with "name", "mem_size", "ref_count" and "sub_count".
    virtual void WriteStatistics(utils::IXmlDoc& parent);
    void FreeContent();

    bool GetLogicProperty(const char* name, LogicProperty& out) const;
    int32_t FindSocketIndex(const char* name) const;
    Socket* FindSocket(const char* name) const;
    Socket* GetSocket(uint32_t index) const;
    const char* GetSocketName(uint32_t index) const;
    const char* GetSocketBoneName(uint32_t index) const;
    // 7 for an index out of range.
    uint16_t GetSocketBindType(uint32_t index) const;
    uint32_t GetSocketCount() const { return static_cast<uint32_t>(sockets.size()); }
    uint32_t GetSocketVersion() const { return socketVersion; }

    // Main thread. The collision mesh of usage 0, made once; without one, and with
    // fromGeometry, that of the main geometry. Null without the collision module.
    ICollisionMesh* GetColliderMeshData(bool fromGeometry);

    void SetUsageBlock(uint32_t kind, uint16_t block);
    // kNoUsageBlock when the kind has none.
    uint32_t GetUsageBlock(uint32_t kind) const;
    const UsageMesh& GetUsageMesh(uint32_t kind) const { return sections.GetUsageMesh(kind); }
    const MeshSections& GetSections() const { return sections; }

    MeshVertexData* GetVertexData() const { return vertexData; }
    // The usage whose mesh is the picker geometry.
    static constexpr uint32_t kPickUsage = 3;
    // The picker geometry, null when the mesh has none.
    IMeshPicker* GetPicker() const { return picker.get(); }
    void SetPicker(std::unique_ptr<IMeshPicker> made) { picker = std::move(made); }
    uint32_t GetSubMeshCount() const { return subMeshCount; }
    uint32_t GetHalfPrecisionFlag() const { return halfPrecision; }
    uint16_t GetFrameCount() const { return frameCount; }
    uint32_t GetTrackCommonValue() const { return trackCommonValue; }
    const std::vector<std::unique_ptr<ITrackData>>& GetSubMeshTracks() const { return tracks; }
    const std::vector<uint32_t>& GetCutBones() const { return cutBones; }
    const std::vector<std::string>& GetFileList() const { return fileList; }
    const std::string& GetBoundingInfo() const { return boundingInfo; }
    const PhysicsDescription* GetPhysics() const { return physics.get(); }
    // The description's "PhysicsSound" element beside its physics, kept for the model's ragdoll; null
    // without one.
    utils::IXmlDoc* GetPhysicsSound() const;
    bool GetManagerLoadFlag() const { return managerLoadFlag; }

    // Live objects and the memory their accounting added, process-wide.
    static int32_t GetLiveCount();
    static int64_t GetTotalMemory();

protected:
    virtual bool ParseDescription(utils::IXmlDoc& root);
    virtual bool ReadMeshFile(const uint8_t* bytes, size_t size, utils::XmlDocHandle& doc);
    // Static data read mesh types 0 and 2.
    virtual bool IsOwnMeshType(uint16_t type) const;
    // What stands between the prelude and the section-table offset; false fails the read.
    virtual bool ReadSkeletonSection(common::ByteCursor& cursor);
    // The reader named by the read-failure line.
    virtual const char* GetReaderName() const { return "zubo::world::MeshData::ReadMeshFile"; }
    // Bytes a derived data adds to the accounted size.
    virtual size_t ComputeExtraMemorySize() const { return 0; }
    // Non-zero fails the load.
    virtual int32_t PostLoadCheck() { return 0; }
    // The "Sockets" of the document replace the mesh data's sockets.
    void ReadSockets(utils::IXmlDoc& root);
    // A socket of that name at the end of the list, for a description that adds sockets.
    Socket* AddSocket(const char* name);

private:
    void ReadHeader(utils::IXmlDoc& root);
    void ReadLogicProperties(utils::IXmlDoc& root);
    void ReadCutBones(utils::IXmlDoc& root);
    // The picker over usage 3's mesh, or none without one.
    void BuildPicker();
    MeshVertexData* CreateVertexData(utils::XmlDocHandle& doc, const uint8_t* bytes, size_t size);
    int32_t FailLoad();

    MeshVertexData* vertexData = nullptr;
    uint32_t halfPrecision = 0;
    uint32_t subMeshCount = 0;
    uint32_t socketVersion = 0;
    uint16_t frameCount = 1;
    bool loadBoundObjects = true;
    bool managerLoadFlag = false;
    std::string boundingInfo;
    std::vector<std::unique_ptr<Socket>> sockets;
    std::vector<uint32_t> cutBones;
    std::unique_ptr<PhysicsDescription> physics;
    std::unique_ptr<utils::XmlDocHandle> physicsSound;
    std::unique_ptr<IMeshPicker> picker;
    MeshSections sections;
    std::map<std::string, LogicProperty> logicProperties;
    std::vector<std::string> fileList;
    std::unique_ptr<utils::XmlDocHandle> doc;
    ResFile meshFile;
    uint32_t trackCommonValue = 0;
    std::vector<std::unique_ptr<ITrackData>> tracks;
    std::unique_ptr<ICollisionMesh> usageCollisionMesh;
    std::unique_ptr<ICollisionMesh> geometryCollisionMesh;
    size_t accountedMemory = 0;
};

}  // namespace zubo::world
