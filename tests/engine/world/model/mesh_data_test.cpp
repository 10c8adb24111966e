/*
 * Loads fixture meshes through the process-wide MeshDataMgr and checks what the resulting MeshData
 * reports: versions, description content, usage meshes, physics, memory, collision meshes and
 * sockets. A successful load hands the test a reference that it gives back with Release, while a
 * refused one gives null and is recognised by its log line. The manager, the world settings, the
 * memory counters and the collision maker are shared by the whole process, so tests put back what
 * they change. One separate test loads no mesh and runs xmllint over the fixture documents
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/world/model/i_collision_mesh_maker.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/physics_description.h"
#include "tests/engine/world/model/mesh_test_support.h"

namespace zubo::world::testing {
namespace {

class MeshDataTest : public ::testing::Test {
protected:
    // Runs before the members below are destroyed, so the manager is emptied while the fixture
    // files and the track reader still exist. It also runs after a failed ASSERT, which leaves a
    // test body early.
    void TearDown() override {
        MeshDataMgr::Instance().ClearAll();
        // DescriptionContent ends with this setting on; left so, later tests would load
        // level-of-detail files too.
        GetMeshWorldSettings().lowDetailList = false;
    }

    // Loaded now; null when the load fails.
    MeshData* Load(const char* name) { return MeshDataMgr::Instance().LoadMeshData(name, true); }

    MeshFixtureFiles files;
    StandInTrackReader tracks;
};

// Versions 0x50000 to 0x50003 load, the top byte being the half-precision flag.
TEST_F(MeshDataTest, HeaderWordVersions) {
    // A null line means that no log text is checked for the case.
    struct Case {
        const char* name;
        bool loads;
        uint32_t halfFlag;
        const char* line;
    };
    const Case cases[] = {
        {"static50000.gim", true, 0, nullptr},
        {"invalidres/model.gim", true, 0, nullptr},
        {"half50002.gim", true, 1, nullptr},
        {"too_new.gim", false, 0, "gim file version is too new"},
        {"too_old.gim", false, 0, "gim file version is too old"},
    };
    for (const Case& c : cases) {
        MeshData* data = Load(c.name);
        EXPECT_EQ(data != nullptr, c.loads) << c.name;
        if (data != nullptr) {
            EXPECT_EQ(data->GetHalfPrecisionFlag(), c.halfFlag) << c.name;
            // The flag is split off from the header word: half50002.gim reports flag 1, yet the
            // word it keeps has a zero top byte.
            EXPECT_EQ(data->GetHeaderWord() >> 24, 0u) << c.name;
            data->Release();
        }
        // The log gathers lines over all cases, so each refused case needs a text of its own to
        // prove anything.
        if (c.line != nullptr) {
            EXPECT_TRUE(files.log.Contains(c.line)) << c.name;
        }
    }
    // Loaded meshes leave the shared set with their last Release, and the refused ones must not
    // have left an entry behind.
    EXPECT_EQ(MeshDataMgr::Instance().GetSharedCount(), 0u);
}

// The load gives null, so there is nothing to release; the log line has to name the file.
TEST_F(MeshDataTest, DescriptionWithoutSubMeshesIsRefused) {
    EXPECT_EQ(Load("no_submesh.gim"), nullptr);
    EXPECT_TRUE(files.log.Contains("Can not read gim file no_submesh.gim!"));
}

// Logic properties by type, cut bones without the missing ones, and the level-of-detail files
// only while the world asks for them.
TEST_F(MeshDataTest, DescriptionContent) {
    for (bool lowDetail : {false, true}) {
        GetMeshWorldSettings().lowDetailList = lowDetail;
        MeshData* data = Load("described.gim");
        ASSERT_NE(data, nullptr);
        // The description's own name comes first in either case, followed by its level files in
        // order.
        const std::vector<std::string> expectedFiles =
            lowDetail ? std::vector<std::string>{"described.gim", "lod1.gim", "static50001.gim"}
                      : std::vector<std::string>{"described.gim"};
        EXPECT_EQ(data->GetFileList(), expectedFiles);
        // With level-of-detail files the geometry comes from the last of them.
        EXPECT_EQ(data->GetVertexData()->HasTangents(), lowDetail);
        EXPECT_EQ(data->GetCutBones(), (std::vector<uint32_t>{3, 7}));
        EXPECT_EQ(data->GetBoundingInfo(), "1 2 3 4 5 6");
        // One object serves all the lookups; each successful one overwrites its type and value, so
        // the checks must follow their own lookup.
        LogicProperty property;
        ASSERT_TRUE(data->GetLogicProperty("flag", property));
        EXPECT_EQ(property.type, LogicProperty::kBool);
        EXPECT_EQ(property.value[0], 1);
        ASSERT_TRUE(data->GetLogicProperty("count", property));
        int32_t count = 0;
        // The value is held as raw bytes, so the integer is copied out instead of read through a
        // cast pointer, which could break alignment and aliasing rules.
        std::memcpy(&count, property.value, sizeof(count));
        EXPECT_EQ(count, -12);
        ASSERT_TRUE(data->GetLogicProperty("label", property));
        EXPECT_STREQ(property.value, "tower");
        EXPECT_FALSE(data->GetLogicProperty("absent", property));
        data->Release();
        // Empties the manager so that nothing kept from the first pass can answer the second,
        // which must load under the other setting.
        MeshDataMgr::Instance().ClearAll();
    }
}

// Usage blocks: 0 the main geometry, k the auxiliary block k - 1, 0xFFFF nothing, and a block
// the file does not have gives no mesh.
TEST_F(MeshDataTest, UsageMeshes) {
    MeshData* data = Load("aux.gim");
    ASSERT_NE(data, nullptr);
    const MeshVertexData& main = *data->GetVertexData();
    const UsageMesh& collision = data->GetUsageMesh(0);
    EXPECT_EQ(collision.source, UsageMesh::kAuxiliary);
    EXPECT_EQ(collision.vertexCount, 4u);
    EXPECT_EQ(collision.indexCount, 6u);
    ASSERT_NE(collision.colours, nullptr);
    EXPECT_EQ(collision.colours[3], 0xFF0000FFu);
    EXPECT_EQ(data->GetUsageMesh(1).source, UsageMesh::kMainGeometry);
    // The same address, not merely equal values: a usage mesh on the main geometry points into the
    // vertex data and holds no copy, so it depends on that data staying alive.
    EXPECT_EQ(data->GetUsageMesh(1).positions, main.GetPositions().data());
    EXPECT_EQ(data->GetUsageMesh(1).indexCount, main.GetTriangleCount() * 3);
    EXPECT_EQ(data->GetUsageMesh(2).source, UsageMesh::kAbsent);
    EXPECT_EQ(data->GetUsageBlock(2), MeshData::kNoUsageBlock);
    const UsageMesh& picking = data->GetUsageMesh(3);
    EXPECT_EQ(picking.source, UsageMesh::kAuxiliary);
    ASSERT_NE(picking.boneIndices, nullptr);
    EXPECT_EQ(picking.boneIndices[0], 1);
    EXPECT_EQ(picking.weights[0], 1.0f);
    EXPECT_EQ(data->GetSections().GetAuxiliaryMeshes().size(), 2u);
    // Assigning a block takes effect after loading: usage 0 moves from its auxiliary block to the
    // main geometry. The result is read through a new GetUsageMesh call, not through the
    // references taken above.
    data->SetUsageBlock(0, 0);
    EXPECT_EQ(data->GetUsageMesh(0).source, UsageMesh::kMainGeometry);
    EXPECT_EQ(data->GetUsageBlock(0), 0u);
    // Usage 2 had no mesh until now. Block 2 means auxiliary block 2 - 1 = 1, the second of the
    // two in the file, which has 3 vertices.
    data->SetUsageBlock(2, 2);
    EXPECT_EQ(data->GetUsageMesh(2).vertexCount, 3u);
    data->Release();

    MeshData* missing = Load("aux_missing.gim");
    ASSERT_NE(missing, nullptr);
    // The block number from the file stays readable even though no such block exists; only the
    // mesh is reported as absent.
    EXPECT_EQ(missing->GetUsageBlock(0), 9u);
    EXPECT_EQ(missing->GetUsageMesh(0).source, UsageMesh::kAbsent);
    EXPECT_EQ(missing->GetUsageMesh(3).source, UsageMesh::kMainGeometry);
    EXPECT_EQ(missing->GetUsageMesh(3).boneIndices, nullptr);
    missing->Release();
}

// The section table stands behind the morph block, the tracks and, before 0x50002, the legacy
// keys; the vertex data read the same file.
TEST_F(MeshDataTest, TracksAndMorphBlocksAreSteppedOver) {
    // The two versions lie on either side of 0x50002, so the first has the legacy keys to step
    // over and the second does not.
    for (const char* name : {"tracks50001.gim", "tracks50003.gim"}) {
        MeshData* data = Load(name);
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(data->GetFrameCount(), 3u) << name;
        EXPECT_EQ(data->GetSubMeshTracks().size(), 2u) << name;
        EXPECT_EQ(data->GetTrackCommonValue(), 7u) << name;
        // A wrong step over the earlier blocks would misplace the section table, and this mesh is
        // found through that table.
        EXPECT_EQ(data->GetUsageMesh(0).vertexCount, 3u) << name;
        EXPECT_EQ(data->GetVertexData()->GetVertexCount(), 7u) << name;
        EXPECT_TRUE(files.log.Contains("we do not support morph anymore!!!!"));
        data->Release();
    }
}

TEST_F(MeshDataTest, PhysicsDescription) {
    MeshData* data = Load("physics.gim");
    ASSERT_NE(data, nullptr);
    const PhysicsDescription* physics = data->GetPhysics();
    ASSERT_NE(physics, nullptr);
    ASSERT_EQ(physics->shapes.size(), 2u);
    EXPECT_EQ(physics->shapes[0].type, "box");
    EXPECT_EQ(physics->shapes[0].position[2], 6.0f);
    // A negative size keeps the defaults for the rest of the shape.
    EXPECT_EQ(physics->shapes[1].position[0], 0.0f);
    ASSERT_EQ(physics->bodies.size(), 3u);
    EXPECT_EQ(physics->bodies[0].boneName, "spine");
    EXPECT_EQ(physics->bodies[0].mass, 4.0f);
    EXPECT_EQ(physics->bodies[0].damping[0], 0.7f);
    // "PForce" lands where "Restitution" did, and stays.
    EXPECT_EQ(physics->bodies[0].restitution, 1.0f);
    EXPECT_EQ(physics->bodies[1].restitution, 2.5f);
    EXPECT_EQ(physics->bodies[2].friction, 0.5f);
    ASSERT_EQ(physics->constraints.size(), 2u);
    EXPECT_TRUE(physics->constraints[0].complete);
    EXPECT_EQ(physics->constraints[0].limit[1], 2.0f);
    // Pi is compared with the small tolerance of EXPECT_FLOAT_EQ, while the neighbouring values
    // must match exactly.
    EXPECT_FLOAT_EQ(physics->constraints[0].targetVelocity[2], 3.14159265f);
    // An incomplete constraint stays in the list with its limit at zero, so code that walks the
    // list has to look at the flag and cannot rely on the count.
    EXPECT_FALSE(physics->constraints[1].complete);
    EXPECT_EQ(physics->constraints[1].limit[0], 0.0f);
    // The sounds beside it are kept for the ragdoll, attributes and children.
    utils::IXmlDoc* sounds = data->GetPhysicsSound();
    ASSERT_NE(sounds, nullptr);
    std::string text;
    EXPECT_TRUE(sounds->GetAttrString(nullptr, "ActiveSound", &text, ""));
    EXPECT_EQ(text, "sound/fall.fev:event/start");
    EXPECT_EQ(sounds->GetChildCount("RigidBodys"), 2);
    EXPECT_TRUE(sounds->GetChildAttrString("RigidBodys", 0, "Sound", &text, ""));
    EXPECT_EQ(text, "thump");
    EXPECT_TRUE(files.log.Contains("CreateRagdoll failed! invalid constraint!"));
    EXPECT_TRUE(files.log.Contains("Invalid rigid body size!"));
    // This sound belongs to the physics description and is separate from the ActiveSound attribute
    // read above, which comes from the sound document; the two differ here on purpose of the
    // check.
    EXPECT_EQ(physics->activeSound, "thud");
    data->Release();
}

// What was read before the stop is kept: the broken file still gives a description with its one
// body, while the constraints that come later stay empty.
TEST_F(MeshDataTest, PhysicsReadingStops) {
    MeshData* broken = Load("physics_broken.gim");
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(broken->GetPhysics(), nullptr);
    EXPECT_EQ(broken->GetPhysics()->bodies.size(), 1u);
    EXPECT_TRUE(broken->GetPhysics()->constraints.empty());
    EXPECT_EQ(broken->GetPhysics()->activeSound, "");
    broken->Release();
    MeshData* empty = Load("physics_empty.gim");
    ASSERT_NE(empty, nullptr);
    // A description without bodies is still handed out with its shape, so a non-null result does
    // not mean that a ragdoll can be built.
    EXPECT_EQ(empty->GetPhysics()->shapes.size(), 1u);
    EXPECT_TRUE(empty->GetPhysics()->bodies.empty());
    EXPECT_TRUE(files.log.Contains("CreateRagdoll() failed, no rigid body is in config file!"));
    empty->Release();
    MeshData* none = Load("static50000.gim");
    // Null is kept for a mesh that has no physics description at all, unlike the two cases above.
    EXPECT_EQ(none->GetPhysics(), nullptr);
    none->Release();
}

// The memory accounting follows the objects and the formula of their parts.
TEST_F(MeshDataTest, MemoryStatistics) {
    // The total is a static counter for the whole process, so the test measures the difference
    // from this starting value.
    const int64_t before = MeshData::GetTotalMemory();
    MeshData* plain = Load("static50000.gim");
    MeshData* aux = Load("aux.gim");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(aux, nullptr);
    EXPECT_EQ(plain->GetLastMemorySize(), 252u);
    // 20 + 16 per vertex + 2 per index for the collision mesh, 40 for the pair, 32 for picking.
    EXPECT_EQ(aux->GetLastMemorySize(), 252u + 20 + 16 * 4 + 2 * 6 + 40 + 32);
    // For aux.gim the parts are 20 + 64 + 12 = 96 for the collision mesh, then 40 and 32, which
    // makes 168 on top of 252, or 420.
    EXPECT_EQ(MeshData::GetTotalMemory() - before, 252 + 420);
    // Unlike the total, this count is compared with no starting value, so it also relies on
    // earlier tests having left no MeshData alive.
    EXPECT_EQ(MeshData::GetLiveCount(), 2);
    plain->Release();
    aux->Release();
    EXPECT_EQ(MeshData::GetTotalMemory(), before);
    EXPECT_EQ(MeshData::GetLiveCount(), 0);
}

// The collision module's stand-in: records what each mesh was made from.
class RecordingCollisionMeshes final : public ICollisionMeshMaker {
public:
    struct Mesh final : ICollisionMesh {
        bool HadWarnings() override { return warnings; }
        bool warnings = false;
    };
    // Registers itself for as long as it lives, so making one inside a test switches collision on
    // from that point, and leaving the scope switches it off. The registration is a plain pointer,
    // so two of these must not overlap.
    RecordingCollisionMeshes() { SetCollisionMeshMaker(this); }
    ~RecordingCollisionMeshes() override { SetCollisionMeshMaker(nullptr); }
    std::unique_ptr<ICollisionMesh> CreateMesh(const float* positions, uint32_t indexCount, uint32_t vertexCount,
                                               const uint16_t*, const uint32_t* colours) override {
        // Keeps the address of the positions and not their content; the tests compare it but do
        // not read through it.
        made.push_back({positions, indexCount, vertexCount, colours != nullptr});
        auto mesh = std::make_unique<Mesh>();
        // The setting is copied when the mesh is made, so a test has to set warn before it asks
        // for the collider.
        mesh->warnings = warn;
        return mesh;
    }
    struct Made {
        const float* positions;
        uint32_t indexCount;
        uint32_t vertexCount;
        bool coloured;
    };
    std::vector<Made> made;
    bool warn = false;
};

// The usage-0 mesh serves collision when it is complete; otherwise, when asked, the main
// geometry does. Each is made once.
TEST_F(MeshDataTest, ColliderMeshes) {
    MeshData* aux = Load("aux.gim");
    MeshData* plain = Load("static50000.gim");
    ASSERT_NE(aux, nullptr);
    ASSERT_NE(plain, nullptr);
    // No maker is installed yet, so even the fallback gives null. That result must not be
    // remembered, since the same mesh gets its collider once a maker exists.
    EXPECT_EQ(aux->GetColliderMeshData(true), nullptr);
    RecordingCollisionMeshes collision;
    collision.warn = true;
    ICollisionMesh* fromUsage = aux->GetColliderMeshData(false);
    ASSERT_NE(fromUsage, nullptr);
    // Allowing the fallback changes nothing once a collider exists: the same object comes back and
    // the maker is not called again, as the count below shows.
    EXPECT_EQ(aux->GetColliderMeshData(true), fromUsage);
    ASSERT_EQ(collision.made.size(), 1u);
    EXPECT_EQ(collision.made[0].vertexCount, 4u);
    EXPECT_EQ(collision.made[0].indexCount, 6u);
    EXPECT_TRUE(collision.made[0].coloured);
    EXPECT_TRUE(files.log.Contains("GetColliderMeshData with warnings: aux.gim"));
    // Without a usage-0 mesh and without leave to use the main geometry there is no collider. The
    // maker is not called either, or the count of 2 below would be 3.
    EXPECT_EQ(plain->GetColliderMeshData(false), nullptr);
    ICollisionMesh* fromGeometry = plain->GetColliderMeshData(true);
    ASSERT_NE(fromGeometry, nullptr);
    EXPECT_EQ(plain->GetColliderMeshData(true), fromGeometry);
    ASSERT_EQ(collision.made.size(), 2u);
    EXPECT_EQ(collision.made[1].positions, plain->GetVertexData()->GetPositions().data());
    // Three triangles of three indices each.
    EXPECT_EQ(collision.made[1].indexCount, 9u);
    EXPECT_FALSE(collision.made[1].coloured);
    aux->Release();
    plain->Release();
}

// The descriptions the fixture writer made are well-formed for libxml2 too.
TEST(MeshFixtureDocuments, DescriptionsPassXmllint) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZUBO_MESH_FIXTURES)) {
        const auto extension = entry.path().extension();
        // Only the XML documents are checked; other fixtures, such as the binary .mesh files,
        // would fail as XML.
        if (extension != ".gim" && extension != ".xml" && extension != ".ags") {
            continue;
        }
        const std::string command = std::string(ZUBO_XMLLINT) + " --noout " + entry.path().string();
        // xmllint exits with 0 for a well-formed document. EXPECT lets the walk go on, so one run
        // names every bad file.
        EXPECT_EQ(std::system(command.c_str()), 0) << entry.path();
        ++checked;
    }
    // Guards against a pass with nothing checked, as when the fixture directory holds too few
    // documents.
    EXPECT_GT(checked, 30);
}

TEST_F(MeshDataTest, SocketsOfTheDescription) {
    MeshData* data = Load("sockets_v1.gim");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetSocketCount(), 3u);
    EXPECT_EQ(data->GetSocketVersion(), 1u);
    EXPECT_EQ(data->FindSocketIndex("bindBone_head"), 1);
    EXPECT_EQ(data->FindSocketIndex("absent"), -1);
    EXPECT_NE(data->FindSocket("weapon"), nullptr);
    EXPECT_STREQ(data->GetSocketName(0), "weapon");
    EXPECT_STREQ(data->GetSocketBoneName(0), "hand_r");
    EXPECT_EQ(data->GetSocketBindType(0), 3);
    // Index 9 is past the three sockets: the bind type falls back to 7 and the name to null, so
    // callers must be ready for a null name.
    EXPECT_EQ(data->GetSocketBindType(9), 7);
    EXPECT_EQ(data->GetSocketName(9), nullptr);
    data->Release();
}

}  // namespace
}  // namespace zubo::world::testing
