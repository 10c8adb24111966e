/*
 * Checks the model factory's bookkeeping: ids and names, the list of live models, the block pool
 * their memory comes from, and what Clear does with models left over. The last test covers the
 * manager that keeps models by name. The counters belong to the process and not to a test, so
 * tests compare with values read at their start, or run in a fresh process where the very first
 * numbers matter. An empty model takes a pool slot without entering the live list, which is why
 * the two counts are checked apart.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/utils/block_pool.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model_objects/model_mgr.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/fresh_process.h"

namespace zubo::world::testing {
namespace {

using ModelFactoryTest = ModelTest;

// The number at the end of a generated name.
int NameNumber(const std::string& name) { return std::stoi(name.substr(std::strlen("model_"))); }

TEST_F(ModelFactoryTest, TheFirstModelIsNumberOneAndModelZero) {
    // Any model made earlier in this process would have moved the counters on, so the exact first
    // values can be seen only in a new process.
    zubo::testing::ExpectInFreshProcess([] {
        Model* first = ModelFactory::Instance().CreateEmptyModel();
        Model* second = static_cast<Model*>(ModelFactory::Instance().CreateModel("", 0));
        EXPECT_EQ(first->GetUniqueId(), 1u);
        // Ids start at 1 and name numbers at 0, so here the name trails the id by one.
        EXPECT_EQ(first->GetName(), "model_0");
        EXPECT_EQ(second->GetUniqueId(), 2u);
        EXPECT_EQ(second->GetName(), "model_1");
        first->Release();
        second->Release();
    });
}

// An empty model has no meshes and is neither listed nor counted.
TEST_F(ModelFactoryTest, TheEmptyModel) {
    const int32_t live = ModelFactory::Instance().GetLiveCount();
    Model* model = ModelFactory::Instance().CreateEmptyModel();
    ASSERT_NE(model, nullptr);
    // With 0 as the position rfind tries only the start of the string, which makes this a test for
    // the prefix.
    EXPECT_EQ(model->GetName().rfind("model_", 0), 0u);
    EXPECT_EQ(model->GetSegmentCount(), 0u);
    EXPECT_EQ(model->GetSubMeshCount(), 0u);
    EXPECT_EQ(model->GetSocketCount(), 0u);
    EXPECT_EQ(model->GetFilename(), "");
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), live);
    // Read while the model exists, so its release must bring the count one below this value.
    const size_t pooled = ModelFactory::GetPooledCount();
    model->Release();
    EXPECT_EQ(ModelFactory::GetPooledCount(), pooled - 1);
}

TEST_F(ModelFactoryTest, AModelOfAFileIsListedCountedAndNamedInTurn) {
    Model* first = Create("body.gim");
    Model* second = Create("head.gim");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 2);
    EXPECT_EQ(second->GetUniqueId(), first->GetUniqueId() + 1);
    EXPECT_EQ(NameNumber(second->GetName()), NameNumber(first->GetName()) + 1);
    EXPECT_EQ(first->GetFilename(), "body.gim");
    EXPECT_EQ(first->GetSubMeshCount(), 2u);
    EXPECT_FALSE(first->IsAnimated());
    std::vector<Model*> listed;
    ModelFactory::Instance().ForEachLiveModel([&](Model& model) { listed.push_back(&model); });
    // The list runs from the newest model to the oldest.
    EXPECT_EQ(listed, (std::vector<Model*>{second, first}));
    first->Release();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 1);
    second->Release();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
    // A file that cannot be found gives nullptr.
    EXPECT_EQ(Create("missing.gim"), nullptr);
}

TEST_F(ModelFactoryTest, DataThatIsNotLoadedGivesNoModel) {
    MeshData* data = MeshDataMgr::Instance().LoadMeshData("body.gim", false);
    ASSERT_NE(data, nullptr);
    // Guards the precondition: the refusal can be tested only while the data is still unfinished.
    ASSERT_NE(data->GetState(), common::AsyncData::kLoaded);
    EXPECT_EQ(ModelFactory::Instance().CreateModel(data, false, true, 0), nullptr);
    // The message gives the state, here 0, and the number of parts still outstanding, read from
    // the same data.
    EXPECT_TRUE(files.log.Contains("MeshData [body.gim] is not loaded(0, " +
                                   std::to_string(data->GetOutstandingParts()) + ")."));
    EXPECT_EQ(ModelFactory::Instance().CreateModel(nullptr, false, true, 0), nullptr);
    // The refused creation did not take over the data, so the test gives back its own reference.
    data->Release();
}

// The 2049th model opens a second block; its release frees that block again.
TEST_F(ModelFactoryTest, TheModelPastABlockOpensOneAndItsReleaseFreesIt) {
    std::vector<Model*> models;
    // May be 0 or 1 here, depending on whether an earlier test left a block behind. The maximum
    // with 1 below covers both: filling one block ends at 1 either way, and the next model makes
    // it 2.
    const uint32_t blocks = ModelFactory::GetPoolBlockCount();
    for (uint32_t i = 0; i < ModelFactory::kModelsPerBlock; ++i)
        models.push_back(ModelFactory::Instance().CreateEmptyModel());
    EXPECT_EQ(ModelFactory::GetPoolBlockCount(), std::max(blocks, 1u));
    Model* past = ModelFactory::Instance().CreateEmptyModel();
    EXPECT_EQ(ModelFactory::GetPoolBlockCount(), std::max(blocks, 1u) + 1);
    past->Release();
    EXPECT_EQ(ModelFactory::GetPoolBlockCount(), std::max(blocks, 1u));
    for (Model* model : models)
        model->Release();
    // The last block stays when all its models are gone, so the count ends at 1 and not at 0.
    EXPECT_EQ(ModelFactory::GetPoolBlockCount(), 1u);
}

// A damaged trailer behind a model is refused with a log line and nothing else happens.
TEST_F(ModelFactoryTest, ADamagedTrailerIsRefused) {
    Model* model = ModelFactory::Instance().CreateEmptyModel();
    auto* bytes = reinterpret_cast<unsigned char*>(model);
    const uint32_t guard = BlockPoolCore::kGuardOver;
    // The guard word lies somewhere behind the object, perhaps after padding, so the search starts
    // at the object's end and moves on byte by byte. memcmp and memcpy keep the access valid at an
    // address that is not aligned.
    size_t at = sizeof(Model);
    while (std::memcmp(bytes + at, &guard, sizeof(guard)) != 0)
        ++at;
    const uint32_t broken = 0xDEADBEEF;
    std::memcpy(bytes + at, &broken, sizeof(broken));
    // The refusal has to come before any part of the model is torn down, because the same model is
    // destroyed properly below.
    ModelFactory::Instance().DestroyModel(model);
    EXPECT_TRUE(files.log.Contains("Fatal Error! invalid memory!"));
    // With the guard word back in place the second call is accepted and the slot returns to the
    // pool.
    std::memcpy(bytes + at, &guard, sizeof(guard));
    ModelFactory::Instance().DestroyModel(model);
}

// Loader threads make models at once: every model has its own number and name.
TEST_F(ModelFactoryTest, ModelsMadeOnLoaderThreadsAtOnceAreNumberedApart) {
    constexpr int kThreads = 4;
    constexpr int kEach = 40;
    // Sized before the threads start, so the outer vector never moves while they run. Each thread
    // appends only to its own inner vector, and no lock is needed.
    std::vector<std::vector<Model*>> made(kThreads);
    std::vector<std::thread> loaders;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value, since the loop changes it while the threads run. The
        // pointers are checked only later, on the main thread.
        loaders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                made[t].push_back(
                    ModelFactory::Instance().CreateModelFromFile(i % 2 == 0 ? "body.gim" : "head.gim", false));
        });
    }
    // The results may be read only after every thread has been joined.
    for (std::thread& loader : loaders)
        loader.join();
    // A set drops duplicates: two models with the same id or name would leave fewer than the 4 ×
    // 40 = 160 entries expected below.
    std::set<uint32_t> ids;
    std::set<std::string> names;
    for (const std::vector<Model*>& list : made) {
        for (Model* model : list) {
            ASSERT_NE(model, nullptr);
            ids.insert(model->GetUniqueId());
            names.insert(model->GetName());
        }
    }
    EXPECT_EQ(ids.size(), size_t{kThreads * kEach});
    EXPECT_EQ(names.size(), size_t{kThreads * kEach});
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), kThreads * kEach);
    for (const std::vector<Model*>& list : made) {
        for (Model* model : list)
            model->Release();
    }
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

// Models left at shut-down are reported and released, through their node when they hang on one.
TEST_F(ModelFactoryTest, ClearReleasesTheModelsLeft) {
    Model* loose = Create("body.gim");
    Model* placed = Create("head.gim");
    ASSERT_NE(loose, nullptr);
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(placed));
    // Takes the node along with the model placed on it, so neither the node nor the two models may
    // be used or released after this.
    ModelFactory::Instance().Clear();
    EXPECT_TRUE(files.log.Contains("model leak, count: 2"));
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
    int32_t listed = 0;
    // The list is walked as well as counted, since a stale entry could remain behind a correct
    // count.
    ModelFactory::Instance().ForEachLiveModel([&](Model&) { ++listed; });
    EXPECT_EQ(listed, 0);
}

// A node's release takes the models of its whole subtree, the newest and older ones alike; each goes
// once and every slot comes back.
TEST_F(ModelFactoryTest, ClearReleasesATreeOfPlacedModelsOnce) {
    // Taken before the first model is made, so an equal count at the end means that all three
    // slots came back.
    const size_t pooled = ModelFactory::GetPooledCount();
    // The root holds the newest model and its child the oldest, with the loose one made in
    // between. One release of the root thus removes both ends of the live list at once, and Clear
    // cannot rely on a neighbour it noted before that release.
    SpaceNode* root = SpaceNode::Create("root");
    Model* older = Create("body.gim");
    ASSERT_NE(older, nullptr);
    SpaceNode* child = SpaceNode::Create("child");
    ASSERT_TRUE(child->AttachObject(older));
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(child), false));
    Model* loose = Create("body.gim");
    Model* newest = Create("head.gim");
    ASSERT_NE(loose, nullptr);
    ASSERT_TRUE(root->AttachObject(newest));
    ModelFactory::Instance().Clear();
    EXPECT_TRUE(files.log.Contains("model leak, count: 3"));
    // A model destroyed twice must not show up as a refused block either.
    EXPECT_FALSE(files.log.Contains("Fatal Error! invalid memory!"));
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
    EXPECT_EQ(ModelFactory::GetPooledCount(), pooled);
}

TEST_F(ModelFactoryTest, TheMemorySummaryIsTheRagdollElement) {
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("World"));
    ModelFactory::Instance().DumpMemory(*document.Get());
    // Starts at -1, which is also the default passed in, so the 0 expected below must come from
    // the attribute itself.
    float size = -1.0f;
    EXPECT_TRUE(document->GetAttrFloat("Ragdoll", "mem_size", &size, -1.0f));
    EXPECT_EQ(size, 0.0f);
}

TEST_F(ModelFactoryTest, TheModelManagerTakesOnlyModelsAndKeepsSharedNames) {
    Journal journal;
    // An object of another kind, which the manager must turn away on Add and on Remove.
    RecordingObject light(journal, "lamp");
    ModelMgr* manager = new ModelMgr;
    Model* first = Create("body.gim");
    Model* second = Create("head.gim");
    // Both models now share one name, so the manager has to tell them apart by object.
    ASSERT_TRUE(second->SetName(first->GetName().c_str()));
    EXPECT_FALSE(manager->Add(&light));
    EXPECT_FALSE(manager->Add(nullptr));
    EXPECT_TRUE(manager->Add(first));
    EXPECT_TRUE(manager->Add(second));
    EXPECT_EQ(manager->GetCount(), 2);
    EXPECT_FALSE(manager->Remove(&light));
    EXPECT_TRUE(manager->Remove(second));
    // A model already taken out is reported as not found.
    EXPECT_FALSE(manager->Remove(second));
    // Removing the second model must leave the first one under the shared name.
    EXPECT_EQ(manager->FindByName(first->GetName().c_str()), first);
    // Put back so that the statistics below cover two models.
    EXPECT_TRUE(manager->Add(second));

    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Statistics"));
    manager->DumpStatistics(*document.Get());
    // The process id keeps test processes running side by side from writing to the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("model_statistics_" + std::to_string(::getpid()) + ".xml");
    ASSERT_TRUE(document->SaveFile(file.string().c_str()));
    // Joins four values with spaces: the manager's count, the number of ModelData elements, the
    // vertex total and the vertices of head.gim. The elements are looked up by file name, as the
    // model names are the same. The attribute names must match the written ones letter for letter.
    const std::string command =
        std::string(ZUBO_XMLLINT) +
        " --xpath 'concat(/Statistics/ModelMgr/@num,\" \",count(/Statistics/ModelMgr/ModelData),"
        "\" \",/Statistics/ModelMgr/@vertexTatalCount,\" \","
        "/Statistics/ModelMgr/ModelData[@name=\"head.gim\"]/@vertexCount)' " +
        file.string();
    const std::string answer = zubo::testing::CommandOutput(command);
    std::filesystem::remove(file);
    // Cuts the line end from the tool's output; empty output stays empty, because npos + 1 wraps
    // to 0. The total of 9 is 6 vertices of body.gim plus 3 of head.gim.
    EXPECT_EQ(answer.substr(0, answer.find_last_not_of('\n') + 1), "2 2 9 3");
    // The models outlive the manager that listed them and are released by the test afterwards.
    manager->Release();
    first->Release();
    second->Release();
}

}  // namespace
}  // namespace zubo::world::testing
