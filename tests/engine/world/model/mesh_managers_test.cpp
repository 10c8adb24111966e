#include <murmurhash.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_res_loaders.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/mesh_vertex_data_mgr.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/skel_anims_data.h"
#include "engine/world/model/skel_anims_data_mgr.h"
#include "tests/engine/world/model/mesh_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::world::testing {
namespace {

// The key of a path as libmurmurhash computes it.
uint32_t ReferenceKey(const std::string& path) {
    // The third argument below is the seed, so the keys agree only while the engine hashes with
    // the same one. The length leaves out the terminating zero.
    uint32_t key = 0;
    lmmh_x86_32(path.data(), static_cast<unsigned>(path.size()), 0x9747b28c, &key);
    return key;
}

// Mesh data of skinned models as the skeletal-animation module would make them: it records its
// load and keeps what the manager gave it.
class RecordingSkeletalData final : public MeshData {
public:
    int32_t Load() override {
        ++loads;
        // Finishes a single part, which leaves the other one of a skinned model outstanding;
        // GimTypeConfigurationDecides counts on that.
        FinishPart();
        return 0;
    }
    int loads = 0;
};

// Skeletal animation data with fixed figures: the statistics test looks for 2048 and 12 in the
// text. Setting failLoad makes Load return -1, which CreateRes answers with null.
class RecordingSkelAnims final : public SkelAnimsData {
public:
    int32_t Load() override { return failLoad ? -1 : 0; }
    size_t GetMemorySize() override { return 2048; }
    uint32_t GetVersion() override { return 3; }
    uint32_t GetAnimationCount() override { return 12; }
    // Keeps the bare pointer for comparison; the argument stays the caller's.
    void Apply(void* argument) override { applied = argument; }
    bool SetTriggerKeyTime(const char*, const char*, float) override { return false; }
    bool failLoad = false;
    void* applied = nullptr;
};

class MeshManagersTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the fixture files and their log still exist while
    // the managers delete leftovers.
    void TearDown() override {
        MeshDataMgr::Instance().ClearAll();
        // A factory may hold references to locals of the test body, which has ended by now; left
        // in place, it would write through them in a later test.
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
        // For skeletal data the report also deletes what is left, whereas mesh data need ClearAll
        // for that.
        SkelAnimsDataMgr::Instance().ReportLeaks();
        SkelAnimsDataMgr::Instance().SetFactory(nullptr);
        // The loaders set here are locals of the tests, so the pointer must not survive into the
        // next one.
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    }

    // Gives the path in the form the mesh manager stores and hashes; a key computed from the raw
    // name would not have to match.
    std::string Normalised(const char* name) {
        std::string out;
        files.resFiles.NormalizePath(out, name);
        return out;
    }

    MeshFixtureFiles files;
    StandInTrackReader tracks;
    // Refers to the one shared instance, so objects a test forgets stay there until TearDown.
    MeshDataMgr& manager = MeshDataMgr::Instance();
};

// The same path gives the same object, counted once more, under the key libmurmurhash gives the
// normalised path.
TEST_F(MeshManagersTest, LoadsShareByPathHash) {
    MeshData* first = manager.LoadMeshData("static50000.gim", true);
    ASSERT_NE(first, nullptr);
    MeshData* second = manager.LoadMeshData("static50000.gim", true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    // The key is checked from two sides: libmurmurhash over the path normalised here, and the
    // engine's own hash over the name the object stores.
    EXPECT_EQ(first->GetNameHash(), ReferenceKey(Normalised("static50000.gim")));
    EXPECT_EQ(first->GetNameHash(), common::HashString(first->GetName().c_str()));
    // With true as second argument the data are loaded by the time the call returns, and no part
    // is pending.
    EXPECT_EQ(first->GetState(), common::AsyncData::kLoaded);
    EXPECT_EQ(first->GetOutstandingParts(), 0);
    // The count falls from 2 to 1, so the object stays in the manager; the release after it
    // reaches 0 and takes the entry out.
    second->Release();
    EXPECT_EQ(manager.GetSharedCount(), 1u);
    first->Release();
    EXPECT_EQ(manager.GetSharedCount(), 0u);
}

// With the loader's reuse switch off every load makes a new object.
TEST_F(MeshManagersTest, ReuseOffMakesNewObjects) {
    game::AsyncLoader loader;
    // The manager finds the reuse switch through the engine interface, so the loader has to be
    // installed before the first load.
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    loader.SetResObjectCache(false);
    MeshData* first = manager.LoadMeshData("static50000.gim", false);
    MeshData* second = manager.LoadMeshData("static50000.gim", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Passing false leaves the loading for later, hence the idle state right after the call.
    EXPECT_EQ(first->GetState(), common::AsyncData::kIdle);
    // Both objects have the same path, yet they count as two and need a release apiece.
    EXPECT_EQ(manager.GetSharedCount(), 2u);
    first->Release();
    second->Release();
    EXPECT_EQ(manager.GetSharedCount(), 0u);
}

// A missing model shows the world's invalid model, after both lines.
TEST_F(MeshManagersTest, MissingModelGivesTheInvalidModel) {
    MeshData* data = manager.CreateRes("absent.gim", true);
    ASSERT_NE(data, nullptr);
    // The object carries the invalid model's name, not the one asked for, so callers can't
    // recognise their request by name.
    EXPECT_EQ(data->GetName().c_str(), Normalised(MeshWorldSettings::kDefaultInvalidModel));
    EXPECT_TRUE(files.log.Contains("Gim file absent.gim is not found!"));
    EXPECT_TRUE(files.log.Contains("failed to open gim or mesh file: absent.gim"));
    data->Release();
    // With the replacement missing as well, the fallback ends in null instead of trying further.
    GetMeshWorldSettings().SetInvalidModelPath("also_absent.gim");
    EXPECT_EQ(manager.CreateRes("absent.gim", true), nullptr);
    // TearDown does not touch this path, so the default is put back here for the tests that
    // follow.
    GetMeshWorldSettings().SetInvalidModelPath(MeshWorldSettings::kDefaultInvalidModel);
}

// The ten bytes are the magic, a 32-bit word and a 16-bit mesh type, both stored low byte first:
// 02 00 05 01 reads as 0x01050002. The type decides whether the header is accepted and which gim
// type comes out.
TEST_F(MeshManagersTest, GimTypeOfTheMeshHeader) {
    struct Case {
        uint16_t meshType;
        bool accepted;
        uint32_t gimType;
    };
    // Mesh type 1 alone gives gim type 1; 0, 2 and even the larger 7 give 0, while 3 is refused.
    // The gimType in the refused row is never compared.
    const Case cases[] = {{0, true, 0}, {1, true, 1}, {2, true, 0}, {3, false, 0}, {7, true, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> header = {'M',
                                       'E',
                                       'S',
                                       'H',
                                       0x02,
                                       0x00,
                                       0x05,
                                       0x01,
                                       static_cast<uint8_t>(c.meshType),
                                       static_cast<uint8_t>(c.meshType >> 8)};
        MeshDataMgr::GimType type;
        EXPECT_EQ(MeshDataMgr::GetGimType(header.data(), header.size(), type), c.accepted) << c.meshType;
        if (c.accepted) {
            EXPECT_EQ(type.type, c.gimType) << c.meshType;
            EXPECT_EQ(type.headerWord, 0x01050002u) << c.meshType;
        }
    }
    MeshDataMgr::GimType type;
    // No bytes at all must be answered with false, without reading through the null pointer.
    EXPECT_FALSE(MeshDataMgr::GetGimType(nullptr, 0, type));
    // A load enters what it found.
    MeshData* data = manager.LoadMeshData("static50001.gim", false);
    ASSERT_NE(data, nullptr);
    // Entries are found by the hash of the normalised path, the same number the loaded object
    // reports as its name hash.
    ASSERT_TRUE(manager.FindGimType(data->GetNameHash(), type));
    EXPECT_EQ(type.type, 0u);
    EXPECT_EQ(type.headerWord, 0x50001u);
    data->Release();
}

// A configuration entry spares the header read: here it claims a skinned model for a static file.
TEST_F(MeshManagersTest, GimTypeConfigurationDecides) {
    manager.ReadGimHeader("");
    manager.ReadGimHeader("gimtype.xml");
    MeshDataMgr::GimType type;
    // The entry is there before the model was ever loaded, because reading the configuration fills
    // the table by itself.
    ASSERT_TRUE(manager.FindGimType(ReferenceKey(Normalised("named_mesh.gim")), type));
    EXPECT_EQ(type.type, 1u);
    EXPECT_EQ(type.headerWord, 0x01050002u);
    // The entry says skinned and no factory is set yet, so the load fails with a log line rather
    // than falling back to static data.
    EXPECT_EQ(manager.LoadMeshData("named_mesh.gim", true), nullptr);
    EXPECT_TRUE(files.log.Contains("skinned mesh data cannot be made"));
    RecordingSkeletalData* made = nullptr;
    // The lambda notes the object for the checks below; its lifetime is governed by the reference
    // count, so the test never deletes it directly.
    manager.SetSkeletalFactory([&made] { return made = new RecordingSkeletalData(); });
    MeshData* data = manager.LoadMeshData("named_mesh.gim", true);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, made);
    EXPECT_EQ(made->loads, 1);
    // Two parts were outstanding; the skeletal part is still to come.
    EXPECT_EQ(data->GetOutstandingParts(), 1);
    // The word comes from the configuration entry, as the model's own header was not consulted.
    EXPECT_EQ(data->GetHeaderWord(), 0x01050002u);
    data->Release();
}

// A manager look-up that finds an object while its last holder lets it go never meets a deleted
// object: either it keeps it alive or the object is gone from the map.
TEST_F(MeshManagersTest, LastReleaseRacingAFindIsSafe) {
    // The outcome depends on thread timing, so the race is repeated with a fresh object in each
    // round.
    for (int round = 0; round < 40; ++round) {
        MeshData* data = manager.LoadMeshData("static50000.gim", true);
        ASSERT_NE(data, nullptr);
        // Copied before the race starts, because data may already be deleted once this thread has
        // released it.
        const uint32_t hash = data->GetNameHash();
        std::atomic<bool> go{false};
        std::vector<std::thread> finders;
        for (int t = 0; t < 3; ++t) {
            finders.emplace_back([&] {
                // The finders spin until the flag is set, so that their look-ups overlap the
                // release below as closely as possible.
                while (!go.load()) {
                }
                for (int i = 0; i < 200; ++i) {
                    // FindShared hands out a counted reference, so a successful look-up must be
                    // matched by a release. That reference alone guarantees a count of at least 1
                    // here.
                    if (SharedObject* found = manager.FindShared(hash)) {
                        EXPECT_GE(found->GetReferenceCount(), 1);
                        found->Release();
                    }
                }
            });
        }
        go = true;
        // This need not be the last release: a finder holding a reference at this moment keeps the
        // object alive, and its own release then removes it.
        data->Release();
        for (std::thread& finder : finders) {
            finder.join();
        }
        // After the joins no reference is left, whichever thread let go last, so the entry must
        // have gone.
        EXPECT_EQ(manager.FindShared(hash), nullptr);
        EXPECT_EQ(manager.GetSharedCount(), 0u);
    }
}

// Loader threads load the same and different models at once while the scripts name a gim-type
// file: each path ends up as one shared object with every reference counted.
TEST_F(MeshManagersTest, MeshLoadThreadsShareOneObjectPerPath) {
    MeshVertexDataMgr vertexData;
    MeshVertexDataMgr::Set(&vertexData);
    const char* const names[] = {"static50000.gim", "static50001.gim", "aux.gim", "half50002.gim"};
    constexpr int kThreads = 4;
    constexpr int kRounds = 6;
    // Sized before the threads start, and each thread appends to its own list only, so the lists
    // need no lock.
    std::vector<std::vector<MeshData*>> loaded(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {
            }
            for (int round = 0; round < kRounds; ++round) {
                // The start is shifted by thread: thread 2 takes names 2, 3, 0, 1, 2, 3. Threads
                // thus meet on the same path as well as on different ones.
                loaded[t].push_back(manager.LoadMeshData(names[(t + round) % 4], true));
            }
        });
    }
    threads.emplace_back([&] {
        while (!go.load()) {
        }
        manager.ReadGimHeader("gimtype.xml");
    });
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    int references = 0;
    for (const std::vector<MeshData*>& list : loaded) {
        for (MeshData* data : list) {
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->GetState(), common::AsyncData::kLoaded);
            // Loading by the stored name must lead back to the same object, which costs one more
            // reference.
            EXPECT_EQ(manager.LoadMeshData(data->GetName().c_str(), false), data);
            // Gives back the look-up's reference. The one the loader thread took stays until the
            // last loop, so the four objects are still present for the counts below.
            data->Release();
            ++references;
        }
    }
    // Four threads of six rounds make 24 references, spread over four objects.
    EXPECT_EQ(references, kThreads * kRounds);
    EXPECT_EQ(manager.GetSharedCount(), 4u);
    EXPECT_EQ(vertexData.GetEntryCount(), 4u);
    // Each entry's look-up above took one reference more.
    for (const std::vector<MeshData*>& list : loaded) {
        for (MeshData* data : list) {
            data->Release();
        }
    }
    EXPECT_EQ(manager.GetSharedCount(), 0u);
    MeshVertexDataMgr::Set(nullptr);
}

// CreateObj gives its caller a reference but tells no waiter; AnnounceReady does that later,
// handing each waiter a reference of its own. The order of the calls below shows both halves
// separately.
TEST_F(MeshManagersTest, VertexDataAreSharedAndAnnounced) {
    MeshVertexDataMgr vertexData;
    MeshVertexDataMgr::Set(&vertexData);
    std::vector<MeshVertexData*> told;
    vertexData.AddWaiter("static50000.gim", [&](MeshVertexData* data) { told.push_back(data); });
    vertexData.AddWaiter("static50000.gim", [&](MeshVertexData* data) { told.push_back(data); });
    MeshVertexData* first = vertexData.CreateObj("static50000.gim", false, nullptr, nullptr, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    MeshVertexData* second = vertexData.CreateObj("static50000.gim", false, nullptr, nullptr, 0);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(told.empty());
    vertexData.AnnounceReady();
    ASSERT_EQ(told, (std::vector<MeshVertexData*>{first, first}));
    // Two references from CreateObj and two from the announcement, one per waiter, make 4.
    EXPECT_EQ(first->GetReferenceCount(), 4);
    // Waiters are told once: a second announcement leaves the list at two.
    vertexData.AnnounceReady();
    EXPECT_EQ(told.size(), 2u);
    for (MeshVertexData* data : told) {
        data->Release();
    }
    second->Release();
    EXPECT_EQ(vertexData.GetEntryCount(), 1u);
    first->Release();
    EXPECT_EQ(vertexData.GetEntryCount(), 0u);
    // A request for a name nobody waits on gives no reference; the manager keeps the data.
    MeshVertexData* requested = vertexData.CreateObj("static50001.gim", true, nullptr, nullptr, 0);
    ASSERT_NE(requested, nullptr);
    // The count of 0 means there is nothing for this test to release.
    EXPECT_EQ(requested->GetReferenceCount(), 0);
    EXPECT_EQ(vertexData.CreateObj("absent.gim", false, nullptr, nullptr, 0), nullptr);
    EXPECT_TRUE(files.log.Contains("zubo::world::MeshVertexDataMgr::CreateObj: load mesh failed - absent.gim"));
    MeshVertexDataMgr::Set(nullptr);
}

// Mesh data share their vertex data through the world's manager.
TEST_F(MeshManagersTest, MeshDataShareVertexData) {
    MeshVertexDataMgr vertexData;
    MeshVertexDataMgr::Set(&vertexData);
    MeshData* described = manager.LoadMeshData("described.gim", true);
    MeshData* plain = manager.LoadMeshData("static50000.gim", true);
    ASSERT_NE(described, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(described, plain);
    // Both name static50000.mesh, but the vertex data are keyed by description.
    EXPECT_EQ(vertexData.GetEntryCount(), 2u);
    described->Release();
    plain->Release();
    // Releasing the mesh data also released the vertex data they held, which emptied the manager.
    EXPECT_EQ(vertexData.GetEntryCount(), 0u);
    MeshVertexDataMgr::Set(nullptr);
}

// The statistics of the managers are well-formed XML with the figures of the objects.
TEST_F(MeshManagersTest, StatisticsDocumentPassesXmllint) {
    MeshVertexDataMgr vertexData;
    MeshVertexDataMgr::Set(&vertexData);
    RecordingSkelAnims* anims = nullptr;
    // Without a factory the skeletal manager makes nothing and CreateRes returns null.
    SkelAnimsDataMgr::Instance().SetFactory([&anims] { return anims = new RecordingSkelAnims(); });
    MeshData* data = manager.LoadMeshData("aux.gim", true);
    SkelAnimsData* skeleton = SkelAnimsDataMgr::Instance().CreateRes("hero.ags", true);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(skeleton, nullptr);
    utils::XmlDocHandle doc;
    ASSERT_TRUE(doc.NewDocument("Statistics"));
    // The five writers add to one document, so the check below also covers how their elements sit
    // together under the root.
    manager.WriteSummary(*doc.Get());
    manager.WriteDetails(*doc.Get());
    vertexData.WriteSummary(*doc.Get());
    SkelAnimsDataMgr::Instance().WriteSummary(*doc.Get());
    SkelAnimsDataMgr::Instance().WriteDetails(*doc.Get());
    const std::string text = doc->ToText();
    const std::string path = zubo::testing::TempPath("statistics.xml");
    // The stream is a temporary, destroyed at the end of this statement; that flushes and closes
    // the file before xmllint opens it.
    std::ofstream(path) << text;
    // With --noout xmllint prints no document, and its exit status is 0 when the text is
    // well-formed.
    const std::string command = std::string(ZUBO_XMLLINT) + " --noout " + path;
    EXPECT_EQ(std::system(command.c_str()), 0) << text;
    // The search text fixes the order of the attributes as well as their values, so reordering
    // them in WriteDetails breaks this check.
    EXPECT_NE(text.find("<MeshData name=\"aux.gim\" mem_size=\"420\" ref_count=\"1\" sub_count=\"2\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("anim_count=\"12\""), std::string::npos) << text;
    EXPECT_NE(text.find("total_mem_size=\"2048\""), std::string::npos) << text;
    EXPECT_NE(text.find("<MeshVertexDataMgr mem_size="), std::string::npos) << text;
    data->Release();
    skeleton->Release();
    MeshVertexDataMgr::Set(nullptr);
}

// Follows skeletal data from the missing factory through sharing, applying and a failed load to
// the leak report.
TEST_F(MeshManagersTest, SkeletalAnimationDataAreShared) {
    SkelAnimsDataMgr& anims = SkelAnimsDataMgr::Instance();
    EXPECT_EQ(anims.CreateRes("hero.ags", true), nullptr);
    std::vector<RecordingSkelAnims*> made;
    bool failNext = false;
    // The lambda captures by reference, so changing failNext later decides whether the next object
    // made fails to load.
    anims.SetFactory([&] {
        made.push_back(new RecordingSkelAnims());
        made.back()->failLoad = failNext;
        return made.back();
    });
    SkelAnimsData* first = anims.CreateRes("hero.ags", true);
    SkelAnimsData* second = anims.CreateRes("hero.ags", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(anims.GetDataId("hero.ags"), first->GetNameHash());
    // A path with no data loaded gives all bits set instead of a hash.
    EXPECT_EQ(anims.GetDataId("villain.ags"), 0xFFFFFFFFu);
    int argument = 0;
    anims.LoadAndApply("hero.ags", &argument);
    EXPECT_EQ(made[0]->applied, &argument);
    failNext = true;
    EXPECT_EQ(anims.CreateRes("villain.ags", true), nullptr);
    // The object whose load failed is not kept, so hero.ags is the one entry left.
    EXPECT_EQ(anims.GetSharedCount(), 1u);
    // One of the two references is held back on purpose, so that the report finds a leak. The
    // pointers must not be used after it.
    second->Release();
    anims.ReportLeaks();
    EXPECT_TRUE(files.log.Contains("SkelAnimsData leak: hero.ags"));
    // The leak report deleted it: the first reference is gone with it.
    EXPECT_EQ(anims.GetSharedCount(), 0u);
}

// The managers serve their types through the asynchronous loader once registered.
TEST_F(MeshManagersTest, RegisteredOnTheLoader) {
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    // Before registration the loader knows no manager for the type and returns null, naming the
    // type number and the path in the log.
    EXPECT_EQ(loader.LoadResSync("static50000.gim", MeshData::kResType), nullptr);
    EXPECT_TRUE(files.log.Contains("Unknown res file type [33][static50000.gim]"));
    RegisterMeshResLoaders(loader);
    common::AsyncData* data = loader.LoadResSync("static50000.gim", MeshData::kResType);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetState(), common::AsyncData::kLoaded);
    // The loader returns the base type, so the cast confirms that the mesh manager made the
    // object.
    EXPECT_NE(dynamic_cast<MeshData*>(data), nullptr);
    SkelAnimsDataMgr::Instance().SetFactory([] { return new RecordingSkelAnims(); });
    common::AsyncData* skeleton = loader.LoadResSync("hero.ags", SkelAnimsData::kResType);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetState(), common::AsyncData::kLoaded);
    data->Release();
    skeleton->Release();
}

// The leak report names what is left and frees its content; ClearAll deletes it.
TEST_F(MeshManagersTest, LeaksAreReported) {
    MeshData* data = manager.LoadMeshData("static50000.gim", true);
    ASSERT_NE(data, nullptr);
    // Makes sure there is content to free; otherwise the null after the report would prove
    // nothing.
    ASSERT_NE(data->GetVertexData(), nullptr);
    manager.ReportLeaks();
    EXPECT_TRUE(files.log.Contains("meshdata leak: static50000.gim"));
    // The object itself is still valid here, as the report emptied it without deleting it. After
    // ClearAll the pointer is dead.
    EXPECT_EQ(data->GetVertexData(), nullptr);
    manager.ClearAll();
    EXPECT_EQ(manager.GetSharedCount(), 0u);
    // Counts the living objects rather than the manager's entries, so it shows that ClearAll
    // deleted the object and did not merely forget it.
    EXPECT_EQ(MeshData::GetLiveCount(), 0);
}

}  // namespace
}  // namespace zubo::world::testing
