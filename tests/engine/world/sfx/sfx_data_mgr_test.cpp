/*
 * Drives the one SfxDataMgr through the life of an effect file: loading, sharing by path, release,
 * forgetting, leak reports, the fallback file and loading through the async loader. It then checks
 * how texture paths are swapped through an atlas file. A successful CreateRes hands the caller a
 * reference, and the tests give it back with Release, except where DeleteAll clears up. The
 * manager outlives each test, so the fixture resets it between them, and the shared count of 0 at
 * the end of a test shows that no entry stayed behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/utils/hashing.h"
#include "engine/utils/string_utils.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/support/command_output.h"

namespace zubo::world {
namespace {

const std::string kAtlas = std::string(ZUBO_SFX_FIXTURES) + "/sfx_atlas_config.xml";

class SfxDataMgrTest : public ::testing::Test {
protected:
    // A loader made inside a test body is already destroyed when this runs, so the interface slot
    // must be cleared or the next test would find a dangling pointer there. Entries and the atlas
    // switch live in the manager and would carry over too.
    void TearDown() override {
        manager.DeleteAll();
        manager.SetAtlasReplacement(false);
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    }

    testing::SfxFilesFolder folder;
    testing::RecordingSfxSettings settings;
    SfxDataMgr& manager = SfxDataMgr::Instance();
};

TEST_F(SfxDataMgrTest, OneLoadServesEveryRequestOfAPathWhileSharing) {
    SfxFileData* first = manager.CreateRes("fx/plain.sfx", SfxDataMgr::kLoadNow);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), common::AsyncData::kLoaded);
    EXPECT_EQ(first->GetRoot()->GetChildCount(), 2u);
    // The name keeps the normalised path in its own case, while the hash is taken from the
    // lower-cased one.
    const std::string path = folder.Normalised("fx/plain.sfx");
    EXPECT_EQ(first->GetName().c_str(), path);
    EXPECT_EQ(first->GetNameHash(), common::HashString(common::ToLowerCopy(path).c_str()));
    // The hash is of the lower-cased path, so another spelling finds the same data without a load.
    SfxFileData* second = manager.CreateRes("FX/Plain.SFX", SfxDataMgr::kLoadNow);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    // The total counts the file object as well as its tree, so it must be more than the tree
    // alone.
    EXPECT_GT(manager.GetDataMemSize(), first->GetRoot()->GetMemSize());
    second->Release();
    first->Release();
    EXPECT_EQ(manager.GetSharedCount(), 0u) << "the last release unfiles and deletes it";
}

TEST_F(SfxDataMgrTest, WithoutSharingEveryRequestLoadsAndALeaveTakesOnlyItsOwnEntry) {
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    // The cache switch on the registered loader decides whether requests share. With no loader
    // registered they do, as the test above shows.
    loader.SetResObjectCache(false);
    SfxFileData* older = manager.CreateRes("fx/plain.sfx", SfxDataMgr::kLoadNow);
    SfxFileData* newer = manager.CreateRes("fx/plain.sfx", SfxDataMgr::kLoadNow);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, older);
    // The newer load has taken over the entry for this path. The older object must notice on its
    // last release that the entry is not its own and leave it, or the next request would load a
    // third copy.
    older->Release();
    loader.SetResObjectCache(true);
    SfxFileData* found = manager.CreateRes("fx/plain.sfx", SfxDataMgr::kLoadNow);
    EXPECT_EQ(found, newer) << "the older one's release left the newer one's entry";
    // The shared request added a second reference to the newer object, so it takes two releases to
    // empty the manager.
    found->Release();
    newer->Release();
    EXPECT_EQ(manager.GetSharedCount(), 0u);
}

TEST_F(SfxDataMgrTest, AForgottenPathLoadsAnew) {
    SfxFileData* first = manager.CreateRes("fx/plain.sfx", SfxDataMgr::kLoadNow);
    manager.Forget("FX/PLAIN.sfx");
    EXPECT_EQ(manager.GetSharedCount(), 0u);
    SfxFileData* second = manager.CreateRes("fx/plain.sfx", SfxDataMgr::kLoadNow);
    // The first object is still held here, so its address can't have been reused and a different
    // pointer proves a new load.
    EXPECT_NE(second, first);
    EXPECT_EQ(first->GetReferenceCount(), 1) << "a forgotten object lives on for its holders";
    // The first object no longer has an entry, and its release must not remove the one that the
    // second now holds under the same path.
    first->Release();
    second->Release();
    EXPECT_EQ(manager.GetSharedCount(), 0u);
}

TEST_F(SfxDataMgrTest, LeaksAreNamedAndEveryTreeIsFreedOnce) {
    SfxFileData* kept = manager.CreateRes("fx/plain.sfx", SfxDataMgr::kLoadNow);
    SfxFileData* other = manager.CreateRes("fx/fallback.sfx", SfxDataMgr::kLoadNow);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(other, nullptr);
    // Reporting logs the path of each object still held and frees its tree, but leaves the object
    // itself alive and counted: the size below is two bare SfxFileData. DeleteAll then has to cope
    // with roots that are already null. The pointers are not used after it.
    manager.ReportLeaks();
    EXPECT_TRUE(folder.files.log.Contains("sfx_data leak: " + folder.Normalised("fx/plain.sfx")));
    EXPECT_TRUE(folder.files.log.Contains("sfx_data leak: " + folder.Normalised("fx/fallback.sfx")));
    EXPECT_EQ(kept->GetRoot(), nullptr);
    EXPECT_EQ(manager.GetDataMemSize(), 2 * sizeof(SfxFileData));
    manager.DeleteAll();
    EXPECT_EQ(manager.GetSharedCount(), 0u);
}

struct FallbackCase {
    const char* name;
    const char* fallback;
    const char* rootMember;  // null: no data
};

TEST_F(SfxDataMgrTest, TheFallbackIsTriedOnce) {
    // An unreadable file and an empty name both lead to the fallback. When the fallback is empty
    // or is the failed path itself, in whatever case, the result is null and the load is not
    // repeated.
    const FallbackCase cases[] = {
        {"fx/bad.sfx", "fx/fallback.sfx", "fallback member"},
        {"", "fx/fallback.sfx", "fallback member"},
        {"fx/bad.sfx", "", nullptr},
        {"fx/bad.sfx", "FX/BAD.sfx", nullptr},
        {"fx/bad.sfx", "fx/bad.sfx", nullptr},
    };
    for (const FallbackCase& row : cases) {
        settings.fallbackPath = row.fallback;
        SfxFileData* data = manager.CreateRes(row.name, SfxDataMgr::kLoadNow);
        if (row.rootMember == nullptr) {
            EXPECT_EQ(data, nullptr) << row.name << " / " << row.fallback;
            continue;
        }
        ASSERT_NE(data, nullptr) << row.name;
        // The first child's name tells which file was loaded, since the data comes from the
        // fallback and not from the path asked for.
        EXPECT_STREQ(data->GetRoot()->GetChild(0)->name, row.rootMember);
        data->Release();
    }
    // A failed load must leave no entry behind either.
    EXPECT_EQ(manager.GetSharedCount(), 0u);
}

TEST_F(SfxDataMgrTest, TheLoaderLoadsTypeThirtyFive) {
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    // The manager is itself the loader for this resource type, so a request to the AsyncLoader
    // ends in the manager and returns the same kind of object as CreateRes.
    loader.RegisterResLoader(SfxFileData::kResourceType, &manager);
    common::AsyncData* data = loader.LoadResSync("fx/plain.sfx", SfxFileData::kResourceType);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetState(), common::AsyncData::kLoaded);
    ASSERT_NE(dynamic_cast<SfxFileData*>(data), nullptr);
    EXPECT_EQ(static_cast<SfxFileData*>(data)->GetRoot()->GetChildCount(), 2u);
    data->Release();
}

// The field member is the capacity told to the manager, not the size of the real buffer, which is
// 256 bytes in every row. This lets a row play a small field.
struct AtlasCase {
    const char* path;
    size_t field;
    const char* after;
    bool replaced;
};

TEST_F(SfxDataMgrTest, TheAtlasReplacesTexturePathsThatFitTheirField) {
    // xmllint counts the entries the reader walks, whatever their element names.
    EXPECT_EQ(
        zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --xpath 'count(/Atlas/SubTextures/*)' " + kAtlas),
        "6\n");
    folder.Copy(kAtlas, "effect/atlas.xml");
    manager.SetAtlasReplacement(true);
    manager.LoadAtlas("effect/atlas.xml");
    EXPECT_TRUE(folder.files.log.Contains("Try to open atlas file effect/atlas.xml"));
    EXPECT_TRUE(manager.IsAtlasReplacementOn());
    // The long replacement has 63 characters and needs 64 bytes with its terminator, so it is
    // refused for a field of 32 and taken for 256. A refused path stays as it was and is not cut
    // short.
    const AtlasCase cases[] = {
        {"fx/tex/spark.dds", 256, "fx/atlas/sfx_atlas_2.dds", true},  // the later entry wins
        {"fx/tex/smoke.dds", 256, "fx/atlas/sfx_atlas_1.dds", true},
        {"fx/tex/ring.dds", 256, "fx/tex/ring.dds", false},  // empty replacement
        {"fx/tex/other.dds", 256, "fx/tex/other.dds", false},
        {"fx/tex/long.dds", 32, "fx/tex/long.dds", false},  // does not fit
        {"fx/tex/long.dds", 256, "fx/atlas/a_replacement_path_that_does_not_fit_a_small_field.dds", true},
        {"FX/TEX/SPARK.DDS", 256, "FX/TEX/SPARK.DDS", false},  // case-sensitive
    };
    for (const AtlasCase& row : cases) {
        // The path is rewritten in place, so every row starts with a zeroed buffer. Copying at
        // most 255 characters keeps the last byte as terminator.
        char field[256] = {};
        std::strncpy(field, row.path, sizeof(field) - 1);
        EXPECT_EQ(manager.ReplaceTexturePath(field, row.field), row.replaced) << row.path << " " << row.field;
        EXPECT_STREQ(field, row.after);
    }
    EXPECT_TRUE(folder.files.log.Contains("does not fit its texture field of 32 bytes"));
    manager.SetAtlasReplacement(false);
    // This path was replaced in the first row with the same atlas loaded, so the switch alone
    // accounts for the refusal.
    char field[256] = "fx/tex/spark.dds";
    EXPECT_FALSE(manager.ReplaceTexturePath(field, sizeof(field)));
}

TEST_F(SfxDataMgrTest, AMissingOrEmptyAtlasSwitchesTheReplacementOff) {
    folder.Copy(std::string(ZUBO_SFX_FIXTURES) + "/sfx_atlas_empty.xml", "effect/empty.xml");
    for (const char* path : {"effect/missing.xml", "effect/empty.xml"}) {
        // A failed load turns the switch off, so it is set again for each path; otherwise the
        // second check would pass on the state left by the first.
        manager.SetAtlasReplacement(true);
        manager.LoadAtlas(path);
        EXPECT_FALSE(manager.IsAtlasReplacementOn()) << path;
    }
    EXPECT_TRUE(folder.files.log.Contains("Unable to open atlas file effect/missing.xml"));
    manager.SetAtlasReplacement(true);
    manager.LoadAtlas("");
    EXPECT_TRUE(manager.IsAtlasReplacementOn()) << "no path reads nothing";
}

}  // namespace
}  // namespace zubo::world
