/*
 * Exercises the material manager with fake techniques and a real loader: sharing of materials by
 * path, reference counts, global macro changes, shutdown, statistics and rebuild tasks. The
 * manager and its pools are process-wide, so the fixture empties the manager after each test, and
 * pool counts are compared with a value taken beforehand or expected to return to zero. The fake
 * renderer journals each technique it makes, which lets a test prove what was rebuilt, with which
 * macros and on which thread. Tests derived from the second fixture also start the loader's worker
 * and run the game's event queue by hand.
 */
#include "engine/material/material_mgr.h"

#include <gtest/gtest.h>
#include <murmurhash.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_event.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/event_queue.h"
#include "engine/game/game.h"
#include "engine/game/interface_mgr.h"
#include "engine/material/material.h"
#include "engine/material/material_group_data_mgr.h"
#include "engine/material/material_pools.h"
#include "engine/material/material_rebuild_async_data.h"
#include "engine/material/param_table.h"
#include "engine/render/mat_i_callback.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/statistics_listing.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// A counted technique whose effect declares the given macros.
class ManagedTechnique final : public testing::NullTechnique {
public:
    // Declares the given pairs in a macro set of its own, so a material made from this technique
    // sees exactly these macros as declared by the effect.
    ManagedTechnique(std::string fullName, const ShaderMacro::Pairs& declared)
        : fullName(std::move(fullName)), own(ShaderMacro::Create()), defaults(ParamTable::Create()) {
        for (const auto& [key, value] : declared) {
            own->DeclareMacro(key.c_str(), value.c_str());
        }
    }
    ~ManagedTechnique() override { defaults->Release(); }
    void AddRef() override { ++references; }
    // Only counts down and never deletes, because the renderer's deque owns the object. A test can
    // therefore still look at a technique after its last release.
    void Release() override { --references; }
    const char* GetName() override { return fullName.c_str(); }
    ShaderMacro* GetMacros() override { return own.get(); }
    ParamTable* GetParamTable() override { return defaults; }

    std::string fullName;
    // Starts at 1 for whoever asked for the technique. It is atomic because the loader's worker
    // and the test's thread may both touch it.
    std::atomic<int> references{1};

private:
    ShaderMacroPtr own;
    ParamTable* defaults;
};

// Makes every technique asked for (never a cached one) and journals "file::technique" with the
// declared pairs it was asked with and the thread that asked.
class ManagerTechniqueRenderer final : public testing::NullRenderer {
public:
    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro* macros, bool cachedOnly,
                                const char*) override {
        // A cache-only request is refused before anything is journalled, so the journal lists real
        // creations only.
        if (cachedOnly) {
            return nullptr;
        }
        ShaderMacro::Pairs pairs;
        if (macros != nullptr) {
            macros->GetMacroPairs(pairs);
            // `GetMacroPairs` ends its list with one extra entry that is no declared macro. It is
            // cut off here so that it reaches neither the journal nor the new technique.
            pairs.pop_back();
        }
        // File `fx\a.fx`, technique `T` and the pair FOG, TRUE give the line `fx\a.fx::T
        // FOG=TRUE`. Pairs keep the order in which the macro set returns them, and the expected
        // strings rely on that.
        std::string line = std::string(file) + "::" + technique;
        for (const auto& [key, value] : pairs) {
            line += " " + key + "=" + value;
        }
        // Calls arrive from the loader's worker as well as from the test. One lock covers all
        // three containers, so line n of the journal and thread n belong to the same call.
        std::lock_guard guard(mutex);
        made.push_back(line);
        threads.push_back(std::this_thread::get_id());
        return &techniques.emplace_back(std::string(file) + "::" + technique, pairs);
    }
    // An effect's technique the test holds.
    ManagedTechnique& Effect(const std::string& fullName, const ShaderMacro::Pairs& declared) {
        // Adds to the same deque but not to the journal, so effects a test sets up itself never
        // show among the techniques made.
        std::lock_guard guard(mutex);
        return techniques.emplace_back(fullName, declared);
    }
    std::vector<std::string> Made() {
        std::lock_guard guard(mutex);
        return made;
    }

    std::mutex mutex;
    // A deque keeps references to its elements valid when more are added at the end. Materials and
    // tests hold such pointers, which a growing vector would break.
    std::deque<ManagedTechnique> techniques;
    std::vector<std::string> made;
    std::vector<std::thread::id> threads;
};

class MaterialMgrTest : public ::testing::Test {
protected:
    // The interfaces are installed after the members exist and before any test asks the manager
    // for a material. Sharing is switched on explicitly, so a test that needs it off has to say
    // so.
    MaterialMgrTest() {
        SetEngineInterface(EngineInterface::kRenderer, static_cast<IRenderer*>(&renderer));
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
        loader.SetResObjectCache(true);
    }
    ~MaterialMgrTest() override {
        // Objects still registered are dropped while the renderer and loader can still be reached.
        // Only then are the interfaces cleared, since both point at members that are about to be
        // destroyed.
        manager.DestroyAll();
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
    }

    testing::EngineWideLog log;
    material_test::ResFolder res;
    ManagerTechniqueRenderer renderer;
    game::AsyncLoader loader;
    MaterialMgr& manager = MaterialMgr::Instance();
};

TEST_F(MaterialMgrTest, SharingOnGivesOneMaterialOfAPathWithTwoReferences) {
    Material* first = manager.CreateRes("m\\a.mtl", false);
    Material* second = manager.CreateRes("m\\a.mtl", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Each `CreateRes` call hands out a reference of its own, even when it returns a material that
    // already exists, so two calls need two releases.
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(first->GetResFlags() & MaterialMgr::kFileFlag, MaterialMgr::kFileFlag);
    EXPECT_EQ(manager.GetFileCount(), 1u);
    first->Release();
    second->Release();
    EXPECT_EQ(manager.GetFileCount(), 0u);
}

TEST_F(MaterialMgrTest, SharingOffMakesTwoAndReleasingTheFirstLeavesTheSecondRegistered) {
    loader.SetResObjectCache(false);
    Material* first = manager.CreateRes("m\\a.mtl", false);
    Material* second = manager.CreateRes("m\\a.mtl", false);
    ASSERT_NE(first, second);
    // With sharing off the lookup finds nothing, although a file is registered. The count is 1 for
    // two live materials because the second took over the entry of their common path.
    EXPECT_EQ(manager.FindMaterial("m\\a.mtl"), nullptr);
    EXPECT_EQ(manager.GetFileCount(), 1u);
    // The first material no longer owns the entry, so its release must leave it in place. If it
    // were removed by path alone, the lookup below would fail.
    first->Release();
    loader.SetResObjectCache(true);
    EXPECT_EQ(manager.FindMaterial("m\\a.mtl"), second);
    // One reference comes from the creation and one from `FindMaterial`, which adds its own; hence
    // the two releases.
    EXPECT_EQ(second->GetReferenceCount(), 2);
    second->Release();
    second->Release();
    EXPECT_EQ(manager.GetFileCount(), 0u);
}

TEST_F(MaterialMgrTest, TwoPathsOfOneHashStayApart) {
    // Debian's libmurmurhash stands behind the collision.
    const char* paths[] = {"m\\s35575.mtl", "m\\s175015.mtl"};
    uint32_t reference[2];
    for (int i = 0; i < 2; ++i) {
        std::string normalised;
        res.resFiles.NormalizePath(normalised, paths[i]);
        // Both paths must survive normalisation unchanged, or the manager would hash a different
        // text than the one hashed here and the collision would prove nothing.
        ASSERT_EQ(normalised, paths[i]);
        lmmh_x86_32(paths[i], static_cast<unsigned>(std::strlen(paths[i])), 0x9747b28c, &reference[i]);
        // Compares the engine's hash with the library's for the same bytes and seed, so the
        // equality asserted after the loop holds for the manager's keys too.
        EXPECT_EQ(common::HashString(paths[i]), reference[i]);
    }
    ASSERT_EQ(reference[0], reference[1]);
    Material* first = manager.CreateRes(paths[0], false);
    Material* second = manager.CreateRes(paths[1], false);
    ASSERT_NE(first, second);
    EXPECT_EQ(manager.GetFileCount(), 2u);
    EXPECT_EQ(first->GetResName(), paths[0]);
    EXPECT_EQ(second->GetResName(), paths[1]);
    EXPECT_EQ(manager.FindMaterial(paths[1]), second);
    // The second material holds two references, from its creation and its lookup. Once both are
    // gone, the first must still be found under the same hash, so removal has to compare the path
    // as well.
    second->Release();
    second->Release();
    EXPECT_EQ(manager.FindMaterial(paths[0]), first);
    first->Release();
    first->Release();
    EXPECT_EQ(manager.GetFileCount(), 0u);
}

TEST_F(MaterialMgrTest, AFailedLoadKeepsNothing) {
    // The pool outlives single tests, so the count is taken before the load and compared
    // afterwards instead of being expected to be zero.
    const size_t live = MaterialPool::Instance().GetLiveCount();
    EXPECT_EQ(manager.LoadMaterial("m\\none.mtl"), nullptr);
    EXPECT_TRUE(log.Contains("Material file m\\none.mtl is not found!"));
    EXPECT_EQ(manager.GetFileCount(), 0u);
    EXPECT_EQ(MaterialPool::Instance().GetLiveCount(), live);
    // A null path yields a null material from the lookup and from the creation alike.
    EXPECT_EQ(manager.FindMaterial(nullptr), nullptr);
    EXPECT_EQ(manager.CreateRes(nullptr, true), nullptr);
}

TEST_F(MaterialMgrTest, ASecondReleaseIsRefusedWithoutTouchingTheObject) {
    Material* material = manager.CreateEmptyMaterial();
    MaterialInstance* instance = manager.CreateInstance(material);
    // The instance goes first because it holds a reference to the material. After both releases
    // the manager knows neither object.
    instance->Release();
    material->Release();
    EXPECT_EQ(manager.GetObjectCount(), 0u);
    // What a second release hands over.
    manager.DestroyInstance(instance);
    manager.DestroyMaterial(material);
    // Both pointers are stale by now, so each call must be turned away by what the manager has on
    // record and not by reading the object. Two refused calls leave two log lines.
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 2u);
}

TEST_F(MaterialMgrTest, InstancesAnswerWithTheirMaterialAndHoldIt) {
    Material* material = manager.CreateEmptyMaterial();
    material->SetName("Stone");
    MaterialInstance* instance = manager.CreateInstance(material);
    ASSERT_NE(instance, nullptr);
    EXPECT_STREQ(instance->GetName(), "Stone");
    EXPECT_EQ(instance->GetReferenceCount(), 1);
    // One reference belongs to the test and one to the instance. That second one keeps the
    // material, and the name read through it, alive after the test lets go.
    EXPECT_EQ(material->GetReferenceCount(), 2);
    EXPECT_EQ(manager.GetObjectCount(), 2u);
    material->Release();
    EXPECT_STREQ(instance->GetName(), "Stone");
    instance->Release();
    EXPECT_EQ(manager.GetObjectCount(), 0u);
}

TEST_F(MaterialMgrTest, GlobalMacrosRebuildOnlyDeclarersWhoseValueChanged) {
    ManagedTechnique& shadowed = renderer.Effect("fx\\a.fx::T", {{"SHADOW_MAP_ENABLE", "FALSE"}, {"FOG", "TRUE"}});
    ManagedTechnique& plain = renderer.Effect("fx\\b.fx::T", {{"FOG", "TRUE"}});
    ManagedTechnique& already = renderer.Effect("fx\\c.fx::T", {{"SHADOW_MAP_ENABLE", "TRUE"}});
    Material* changing = manager.CreateMaterialFromTechnique(&shadowed);
    Material* undeclaring = manager.CreateMaterialFromTechnique(&plain);
    Material* unchanged = manager.CreateMaterialFromTechnique(&already);
    MaterialInstance* instance = manager.CreateInstance(changing);
    // Two values are set before one apply, and only the latter counts. Had FALSE been applied too,
    // the material already at TRUE would have been rebuilt as well.
    manager.SetGlobalMacro("SHADOW_MAP_ENABLE", "FALSE");
    manager.SetGlobalMacro("SHADOW_MAP_ENABLE", "TRUE");
    // The effect at FALSE differs from the new TRUE, so its material and instance are rebuilt. The
    // one already at TRUE is skipped, and so is the one that does not declare the macro.
    EXPECT_EQ(manager.ApplyGlobalMacros(), 2u) << "the material and its instance";
    EXPECT_EQ(renderer.Made(), (std::vector<std::string>{"fx\\a.fx::T SHADOW_MAP_ENABLE=TRUE FOG=TRUE",
                                                         "fx\\a.fx::T SHADOW_MAP_ENABLE=TRUE FOG=TRUE"}));
    EXPECT_STREQ(instance->GetMacros()->GetMacro("SHADOW_MAP_ENABLE"), "TRUE");
    // A global macro changes the value of a declared macro but does not add it to an effect that
    // lacks it.
    EXPECT_EQ(undeclaring->GetMacros()->GetMacro("SHADOW_MAP_ENABLE"), nullptr);
    // All declarers hold the current value by now, so a repeated apply makes nothing and the
    // journal stays at two lines.
    EXPECT_EQ(manager.ApplyGlobalMacros(), 0u);
    EXPECT_EQ(renderer.Made().size(), 2u);
    manager.SetGlobalMacro("SHADOW_MAP_ENABLE", "FALSE");
    // Now all three declarers are at TRUE and must change: the first material, its instance and
    // the material skipped before. With the two earlier lines that makes five.
    EXPECT_EQ(manager.ApplyGlobalMacros(), 3u);
    std::vector<std::string> remade = renderer.Made();
    ASSERT_EQ(remade.size(), 5u);
    // Objects are visited in no fixed order.
    remade.erase(remade.begin(), remade.begin() + 2);
    std::sort(remade.begin(), remade.end());
    EXPECT_EQ(remade, (std::vector<std::string>{"fx\\a.fx::T SHADOW_MAP_ENABLE=FALSE FOG=TRUE",
                                                "fx\\a.fx::T SHADOW_MAP_ENABLE=FALSE FOG=TRUE",
                                                "fx\\c.fx::T SHADOW_MAP_ENABLE=FALSE"}));
    for (IMaterial* object : std::initializer_list<IMaterial*>{instance, changing, undeclaring, unchanged}) {
        object->Release();
    }
}

// Two effect-quality switches before a frame is drawn: the materials end with the second level's technique.
TEST_F(MaterialMgrTest, TheLastQualitySwitchOfAFrameHolds) {
    ManagedTechnique& graded = renderer.Effect("fx\\q.fx::T", {{"SP_QUALITY_LEVEL", "2"}});
    Material* material = manager.CreateMaterialFromTechnique(&graded);
    // The effect starts at level 2, goes to 0 and back to 2. Both applies rebuild one material,
    // because the comparison is with the value it holds now and not with the one it was created
    // with.
    for (const char* level : {"0", "2"}) {
        manager.SetQualityLevel(std::atoi(level));
        manager.SetGlobalMacro("SP_QUALITY_LEVEL", level);
        EXPECT_EQ(manager.ApplyGlobalMacros(), 1u) << level;
    }
    EXPECT_EQ(renderer.Made(),
              (std::vector<std::string>{"fx\\q.fx::T SP_QUALITY_LEVEL=0", "fx\\q.fx::T SP_QUALITY_LEVEL=2"}));
    EXPECT_STREQ(material->GetMacros()->GetMacro("SP_QUALITY_LEVEL"), "2");
    EXPECT_EQ(manager.GetQualityLevel(), 2);
    material->Release();
}

TEST_F(MaterialMgrTest, TheNextUpdateIncludesAControllerSwitchedOn) {
    Material* material = manager.CreateEmptyMaterial();
    MaterialInstance* instance = manager.CreateInstance(material);
    Material* still = manager.CreateEmptyMaterial();
    // This update runs before any controller is enabled, so the next one has to pick up objects
    // that were not animated when it last ran.
    manager.UpdateAnimatedMaterials();
    for (MaterialTexTransController* controller :
         {&material->GetTexTransController(), &instance->GetTexTransController()}) {
        controller->SetEnabled(true);
        // Enabling alone marks the controller as changed. The following update clears the mark,
        // which is how the test sees that the object was visited.
        EXPECT_TRUE(controller->IsChanged());
    }
    // Asks for a stage without enabling the controller, so an object with a controller that is not
    // switched on is present during the update.
    still->GetTexTransController().GetStage(0);
    manager.UpdateAnimatedMaterials();
    EXPECT_FALSE(material->GetTexTransController().IsChanged());
    EXPECT_FALSE(instance->GetTexTransController().IsChanged());
    // A destroyed object leaves the list.
    instance->Release();
    // The material is marked again after its instance was destroyed. The update must still reach
    // it while no longer visiting the instance.
    material->GetTexTransController().MarkChanged();
    manager.UpdateAnimatedMaterials();
    EXPECT_FALSE(material->GetTexTransController().IsChanged());
    material->Release();
    still->Release();
    manager.UpdateAnimatedMaterials();
}

TEST_F(MaterialMgrTest, ShutDownWarnsOfHeldObjectsWhichStayUsableUntilReleased) {
    const size_t materials = MaterialPool::Instance().GetLiveCount();
    const size_t instances = MaterialInstancePool::Instance().GetLiveCount();
    Material* file = manager.CreateRes("m\\held.mtl", false);
    Material* named = manager.CreateEmptyMaterial();
    named->SetName("Named");
    MaterialInstance* instance = manager.CreateInstance(named);
    Material* dropped = manager.CreateEmptyMaterial();
    // Released before the shutdown, so it is no longer among the objects the manager has to warn
    // about.
    dropped->Release();
    manager.DestroyAll();
    // A material from a file is reported by its path, other objects by name. The named material
    // shows 2 because its instance holds it besides the test.
    EXPECT_TRUE(log.Contains("Material m\\held.mtl ref count is 1!"));
    EXPECT_TRUE(log.Contains("Material Named ref count is 2!"));
    EXPECT_TRUE(log.Contains("MaterialInstance Named ref count is 1!"));
    EXPECT_EQ(manager.GetFileCount(), 0u);
    EXPECT_EQ(manager.GetObjectCount(), 0u);
    EXPECT_EQ(file->GetResName(), "m\\held.mtl");
    EXPECT_STREQ(instance->GetName(), "Named");
    // The manager has forgotten these objects, yet releasing them must still work. The material
    // survives this call through the instance's reference and goes when the instance does.
    named->Release();
    EXPECT_STREQ(instance->GetName(), "Named");
    instance->Release();
    file->Release();
    // Both pools are back at their earlier counts, so the late releases really returned the
    // objects. The absent fatal line shows that none was refused as unknown.
    EXPECT_EQ(MaterialPool::Instance().GetLiveCount(), materials);
    EXPECT_EQ(MaterialInstancePool::Instance().GetLiveCount(), instances);
    EXPECT_FALSE(log.Contains("Fatal Error"));
}

TEST_F(MaterialMgrTest, StatisticsAndMemoryDocumentsListFilesAndObjects) {
    Material* file = manager.CreateRes("m\\s.mtl", false);
    file->SetName("Rock");
    ManagedTechnique& technique = renderer.Effect("fx\\a.fx::T", {});
    Material* made = manager.CreateMaterialFromTechnique(&technique);
    made->SetName("Made");
    MaterialInstance* instance = manager.CreateInstance(made);
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Renderer"));
    // Both reports go into the same document under the same root, and the listing below is
    // searched for the lines of each.
    manager.DumpStatistics(*document.Get());
    manager.ReportMemory(*document.Get());
    // Formats bytes as KiB with three decimals, as the document does: 1536 bytes become 1.500.
    const auto kib = [](uint32_t bytes) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.3f", static_cast<float>(bytes) / 1024.0f);
        return std::string(text);
    };
    // Sizes are read after the reports were written, so the comparison relies on nothing changing
    // in between.
    const uint32_t fileBytes = file->GetMemSize();
    const uint32_t madeBytes = made->GetMemSize();
    const uint32_t instanceBytes = instance->GetMemSize();
    // The reported total covers the pools' memory as well as the three objects. It is summed in
    // double and narrowed to float once, just before formatting.
    const double pools = static_cast<double>(MaterialPool::Instance().GetCore().GetTotalBytes()) +
                         static_cast<double>(MaterialGroupDataMgr::Instance().GetPoolBytes());
    char megabytes[32];
    std::snprintf(megabytes, sizeof(megabytes), "%.3f",
                  static_cast<float>((pools + fileBytes + madeBytes + instanceBytes) / 1048576.0));
    const std::string listing = material_test::ListStatistics(*document.Get());
    // An instance counts as an object next to its material, hence two objects and one file. The
    // search text stops before the objects' total size, whose value is not checked.
    EXPECT_NE(listing.find("Renderer/MaterialMgr file_count=1 file_mem_size=" + kib(fileBytes) +
                           " object_count=2 object_mem_size="),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Renderer/MaterialMgr/Files/MaterialFile filename=m\\s.mtl name=Rock technique= "
                           "ref_count=1 mem_size=" +
                           kib(fileBytes) + " param_count=0\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Renderer/MaterialMgr/Objects/MaterialObject name=Made technique=fx\\a.fx::T ref_count=2 "
                           "mem_size=" +
                           kib(madeBytes)),
              std::string::npos)
        << listing;
    // The instance is listed under its material's name and technique, so only the reference count
    // and the size tell it from the line searched for above.
    EXPECT_NE(listing.find("Renderer/MaterialMgr/Objects/MaterialObject name=Made technique=fx\\a.fx::T ref_count=1 "
                           "mem_size=" +
                           kib(instanceBytes)),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Renderer/MaterialMgr mem_size=" + std::string(megabytes) + "\n"), std::string::npos)
        << listing;
    instance->Release();
    made->Release();
    file->Release();
}

TEST_F(MaterialMgrTest, RebuildTaskBlocksAreFreedButTheLast) {
    std::vector<MaterialRebuildAsyncData*> tasks;
    // The `<=` is deliberate: it makes one task more than a block has slots, which forces the pool
    // to allocate a second block.
    for (uint32_t i = 0; i <= MaterialRebuildAsyncData::kSlotsPerBlock; ++i) {
        tasks.push_back(MaterialRebuildAsyncData::New(nullptr, "fx\\a.fx::T", nullptr, 2));
    }
    const size_t twoBlocks = MaterialRebuildAsyncData::GetPoolBytes();
    for (MaterialRebuildAsyncData* task : tasks) {
        task->Release();
    }
    // With every task released, one block is kept and the other freed, so twice the remaining
    // bytes equal the size measured with two blocks.
    EXPECT_EQ(MaterialRebuildAsyncData::GetPoolBytes() * 2, twoBlocks);
    EXPECT_EQ(MaterialRebuildAsyncData::GetLiveCount(), 0u);
}

TEST_F(MaterialMgrTest, ARebuildTaskRecordsTheInstanceAndACopyOfItsMacros) {
    ManagedTechnique& technique = renderer.Effect("fx\\a.fx::T", {{"SHADOW_MAP_ENABLE", "FALSE"}});
    Material* material = manager.CreateMaterialFromTechnique(&technique);
    MaterialInstance* instance = manager.CreateInstance(material);
    auto* task =
        static_cast<MaterialRebuildAsyncData*>(manager.NewRebuildTask(instance, MaterialInstance::kRebuildTaskKind));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetInstance(), instance);
    EXPECT_EQ(task->GetKind(), MaterialInstance::kRebuildTaskKind);
    EXPECT_EQ(task->GetTechniqueName(), "fx\\a.fx::T");
    EXPECT_EQ(task->GetProgress(), 1);
    ASSERT_NE(task->GetMacros(), nullptr);
    // The macro set must be a separate object with equal content. Were it shared, a macro changed
    // on the instance later would alter a task already under way.
    EXPECT_NE(task->GetMacros(), instance->GetMacros());
    EXPECT_STREQ(task->GetMacros()->GetMacro("SHADOW_MAP_ENABLE"), "FALSE");
    task->Release();
    instance->Release();
    material->Release();
    EXPECT_EQ(MaterialRebuildAsyncData::GetLiveCount(), 0u);
}

// The loader's worker makes the technique; the game's event, run on the test's thread, takes it.
class MaterialRebuildTaskTest : public MaterialMgrTest {
protected:
    MaterialRebuildTaskTest() {
        manager.SetEventSink(&game);
        loader.Start(nullptr);
    }
    // The worker is stopped first so that it can finish no more tasks, then the queue is shut
    // down, and the manager drops its pointer to the game last. The base destructor runs after
    // this and empties the manager with no worker active.
    ~MaterialRebuildTaskTest() override {
        loader.Stop();
        game.GetEventQueue().Shutdown();
        manager.SetEventSink(nullptr);
    }
    // Polls at most 500 times with 10 ms pauses, about five seconds, and returns whether or not
    // the condition came true. Callers therefore have to check the result themselves.
    template <typename Done>
    void RunEventsUntil(Done done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            game.GetEventQueue().ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Declared before the game, which is constructed with a reference to it and is destroyed
    // first.
    game::InterfaceMgr registry;
    game::Game game{registry};
};

// Runs as the posted event and notes the technique and the thread it ran on. Both pointers lead to
// locals of the test, so the event has to run before that test returns.
struct TakeRebuilt {
    void operator()(common::AsyncData* task) {
        *technique = static_cast<IMaterialRebuildTask*>(task)->TakeTechnique();
        *thread = std::this_thread::get_id();
    }
    ITechnique** technique;
    std::thread::id* thread;
};

TEST_F(MaterialRebuildTaskTest, TheWorkerMakesTheTechniqueAndThePostedEventTakesIt) {
    ShaderMacroPtr macros(ShaderMacro::Create());
    macros->DeclareMacro("SHADOW_MAP_ENABLE", "TRUE");
    MaterialRebuildAsyncData* task = MaterialRebuildAsyncData::New(nullptr, "fx\\a.fx::T", macros.get(), 2);
    // The task works on its own copy.
    macros->SetMacro("SHADOW_MAP_ENABLE", "FALSE");
    ITechnique* taken = nullptr;
    std::thread::id appliedOn;
    // The event is posted before the task starts, so it is already waiting in the queue when the
    // worker finishes.
    manager.PostEvent(new common::AsyncEvent<TakeRebuilt>(task, TakeRebuilt{&taken, &appliedOn}, true));
    task->Start();
    RunEventsUntil([&] { return taken != nullptr; });
    ASSERT_NE(taken, nullptr);
    EXPECT_STREQ(taken->GetName(), "fx\\a.fx::T");
    // The journal shows TRUE although the caller's set was changed to FALSE before the start,
    // which proves that the copy is made when the task is created.
    EXPECT_EQ(renderer.Made(), (std::vector<std::string>{"fx\\a.fx::T SHADOW_MAP_ENABLE=TRUE"}));
    // The two checks together pin down the split: creation happened on another thread, while the
    // event ran on the thread that processes the queue.
    EXPECT_NE(renderer.threads[0], std::this_thread::get_id());
    EXPECT_EQ(appliedOn, std::this_thread::get_id());
    // `TakeTechnique` handed the reference to the test, so it is the test that has to give it
    // back.
    taken->Release();
    // The event and the loader's entry both let go: the task goes back to its pool.
    RunEventsUntil([&] { return MaterialRebuildAsyncData::GetLiveCount() == 0; });
    EXPECT_EQ(MaterialRebuildAsyncData::GetLiveCount(), 0u);
}

// Sets a plain bool that the test polls between events. That is enough only as long as the
// callback runs on the polling thread.
class FlagOnDone final : public MatICallBack {
public:
    explicit FlagOnDone(bool& done) : done(done) {}
    void OnRebuildDone() override { done = true; }

private:
    bool& done;
};

TEST_F(MaterialRebuildTaskTest, AnInstanceRebuildsThroughItsManagerOnTheLoader) {
    ManagedTechnique& technique = renderer.Effect("fx\\a.fx::T", {{"SHADOW_MAP_ENABLE", "FALSE"}});
    Material* material = manager.CreateMaterialFromTechnique(&technique);
    MaterialInstance* instance = manager.CreateInstance(material);
    // The macro is changed on the instance alone, and the journal is later expected to hold a
    // single technique, so the material itself is not rebuilt.
    ASSERT_TRUE(instance->SetMacro("SHADOW_MAP_ENABLE", "TRUE"));
    bool done = false;
    instance->RebuildTechniquesAsync(new FlagOnDone(done));
    RunEventsUntil([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_EQ(renderer.Made(), (std::vector<std::string>{"fx\\a.fx::T SHADOW_MAP_ENABLE=TRUE"}));
    EXPECT_NE(renderer.threads[0], std::this_thread::get_id());
    // The last technique in the deque is the one the worker made; the effect set up at the start
    // of the test comes before it.
    EXPECT_EQ(instance->GetTechnique(), &renderer.techniques.back());
    // The callback can run before the task is let go, so the test keeps processing events until
    // the pool is empty, and only then expects the instance's count to be back at 1.
    RunEventsUntil([&] { return MaterialRebuildAsyncData::GetLiveCount() == 0; });
    EXPECT_EQ(MaterialRebuildAsyncData::GetLiveCount(), 0u);
    EXPECT_EQ(instance->GetReferenceCount(), 1);
    instance->Release();
    material->Release();
    EXPECT_EQ(manager.GetObjectCount(), 0u);
}

}  // namespace
}  // namespace zubo::render
