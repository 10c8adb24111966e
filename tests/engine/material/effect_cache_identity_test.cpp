/*
 * Drives the process-wide identity object through a list file in a scratch resource folder: the
 * list is read, its ids are compared with hashes of the files on disk, and the identity and cache
 * list files are written and inspected. Expected ids come from a separate Murmur library, and
 * written XML is judged by the xmllint program, so the engine's own code is not asked to confirm
 * itself. The identity object outlives each test, so the fixture clears it before laying out the
 * files. Within a test, ReadList comes first, since the checks and writes work on what it read.
 */
#include "engine/material/effect_cache_identity.h"

#include <gtest/gtest.h>
#include <murmurhash.h>

#include <string>

#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::ResFolder;
using material_test::RunCommand;
using material_test::XmllintXPath;

// Debian's libmurmurhash with the engine's name seed.
uint32_t Murmur(const std::string& bytes) {
    uint32_t hash = 0;
    lmmh_x86_32(bytes.data(), static_cast<unsigned>(bytes.size()), 0x9747b28c, &hash);
    return hash;
}

bool WellFormed(const std::string& file) {
    // xmllint exits with 0 only when the file parses; --noout keeps it from printing the document,
    // and the single quotes hold a path with spaces together as one argument.
    return RunCommand(std::string(ZUBO_XMLLINT) + " --noout '" + file + "' 2>&1").status == 0;
}

class EffectCacheIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        identity.Clear();
        res.folder.Write("fx/a.zfx", "effect a");
        res.folder.Write("fx/b.zfx", "effect b");
        res.folder.Write("common/inc.h", "include");
    }

    // A list of the three files; the include's expected id as given.
    void WriteList(uint32_t includeId) {
        // The second effect entry has an empty name and no id, and the readers of this list expect
        // two effects, so such an entry has to be skipped. Names are spelled with backslashes
        // although the files were written with slashes.
        res.folder.Write("list.xml",
                         "<List>"
                         "<Effects><e Name='fx\\a.zfx' Id='" +
                             std::to_string(Murmur("effect a")) + "'/><e Name=''/><e Name='fx\\b.zfx' Id='" +
                             std::to_string(Murmur("effect b")) +
                             "'/></Effects>"
                             "<Depends><d Name='common\\inc.h' Id='" +
                             std::to_string(includeId) +
                             "'/></Depends>"
                             "<Caches><c Name='1_2.fxo'/></Caches>"
                             "</List>");
        // Checked by the outside parser first, so that a failing ReadList points to the reader and
        // not to a slip in this text.
        ASSERT_TRUE(WellFormed(res.folder.File("list.xml")));
    }

    testing::EngineWideLog log;
    ResFolder res;
    EffectCacheIdentity& identity = EffectCacheIdentity::Instance();
};

TEST_F(EffectCacheIdentityTest, ListFileNamesEffectsDependenciesAndCaches) {
    WriteList(Murmur("include"));
    ASSERT_TRUE(identity.ReadList("list.xml"));
    EXPECT_EQ(identity.GetEffectFiles(), (std::vector<std::string>{"fx\\a.zfx", "fx\\b.zfx"}));
    EXPECT_EQ(identity.GetDependFiles(), (std::vector<std::string>{"common\\inc.h"}));
    EXPECT_EQ(identity.GetCacheNames(), (std::vector<std::string>{"1_2.fxo"}));
    EXPECT_FALSE(identity.ReadList("missing.xml"));
    // Both elements stay open, so this file exists but is not well-formed, unlike the missing one
    // above.
    res.folder.Write("broken.xml", "<List><Effects>");
    EXPECT_FALSE(identity.ReadList("broken.xml"));
}

TEST_F(EffectCacheIdentityTest, CurrentIdsAreTheMurmurHashOfTheFiles) {
    WriteList(Murmur("include"));
    ASSERT_TRUE(identity.ReadList("list.xml"));
    EXPECT_TRUE(identity.CheckDepends());
    // Effects and dependencies share one map, keyed by the name as the list spells it.
    const std::map<std::string, uint32_t> expected = {
        {"fx\\a.zfx", Murmur("effect a")}, {"fx\\b.zfx", Murmur("effect b")}, {"common\\inc.h", Murmur("include")}};
    EXPECT_EQ(identity.GetCurrentIds(), expected);
    EXPECT_EQ(log.Count("changed"), 0U);
}

TEST_F(EffectCacheIdentityTest, AChangedOrMissingDependencyDropsTheRecords) {
    // The file on disk still holds "include", so an id hashed from other text makes it look
    // changed since the list was made.
    WriteList(Murmur("include as it was"));
    ASSERT_TRUE(identity.ReadList("list.xml"));
    // Writing the cache list also fills the records, which gives the failing check below something
    // to drop.
    identity.WriteCacheList(res.folder.File("list_out.xml").c_str(), {Murmur("effect a")},
                            {{{Murmur("effect a"), 7}, "fx\\a.zfx"}});
    ASSERT_EQ(identity.GetCacheRecords().size(), 1U);
    EXPECT_FALSE(identity.CheckDepends());
    EXPECT_TRUE(log.Has(30, "effect cache file common\\inc.h changed"));
    EXPECT_TRUE(identity.GetCacheRecords().empty());

    WriteList(Murmur("include"));
    ASSERT_TRUE(identity.ReadList("list.xml"));
    // A listed effect counts as a dependency too, and a file that is gone is reported both as not
    // found and as changed.
    std::filesystem::remove(res.folder.File("fx/b.zfx"));
    EXPECT_FALSE(identity.CheckDepends());
    EXPECT_TRUE(log.Has(0, "Effect cache depend file fx\\b.zfx is not found!"));
    EXPECT_TRUE(log.Has(30, "effect cache file fx\\b.zfx changed"));
}

TEST_F(EffectCacheIdentityTest, IdentityFileListsFilesWithTheirIdsAndTheBuiltVariants) {
    WriteList(Murmur("include"));
    ASSERT_TRUE(identity.ReadList("list.xml"));
    identity.CheckDepends();
    const std::string path = res.folder.File("cache_identity");
    // Both halves of a variant are printed as signed 32-bit numbers: 0xFFFFFFFF becomes -1 and
    // 0x80000000 becomes -2147483648.
    ASSERT_TRUE(identity.WriteIdentity(path.c_str(), {{1, 2}, {0xFFFFFFFF, 0x80000000}}));
    ASSERT_TRUE(WellFormed(path));
    EXPECT_EQ(XmllintXPath(path, "name(/*)"), "Zubo");
    EXPECT_EQ(XmllintXPath(path, "string(/Zubo/Effects/file[1]/@Name)"), "fx\\a.zfx");
    EXPECT_EQ(XmllintXPath(path, "string(/Zubo/Effects/file[2]/@Id)"), std::to_string(Murmur("effect b")));
    EXPECT_EQ(XmllintXPath(path, "string(/Zubo/Depends/file/@Id)"), std::to_string(Murmur("include")));
    EXPECT_EQ(XmllintXPath(path, "string(/Zubo/Caches/file[1]/@Name)"), "1_2.fxo");
    EXPECT_EQ(XmllintXPath(path, "string(/Zubo/Caches/file[2]/@Name)"), "-1_-2147483648.fxo");
    // The list also named 1_2.fxo, yet the count stays at the two variants passed in.
    EXPECT_EQ(XmllintXPath(path, "count(/Zubo/Caches/file)"), "2");
}

TEST_F(EffectCacheIdentityTest, CacheListHoldsTheHeldEffectsOfListedFiles) {
    WriteList(Murmur("include"));
    ASSERT_TRUE(identity.ReadList("list.xml"));
    const std::string path = res.folder.File("cache_list.xml");
    // The variant with effect id 30 is neither among the held ids 10 and 20 nor from a listed
    // file, so it is left out. 4000000000 does not fit a signed 32-bit number and must come out
    // unsigned here, unlike the numbers in cache names.
    ASSERT_TRUE(identity.WriteCacheList(path.c_str(), {10, 20},
                                        {{{10, 1}, "fx\\a.zfx"}, {{20, 4000000000}, "fx\\b.zfx"}, {{30, 3}, "x.zfx"}}));
    ASSERT_TRUE(WellFormed(path));
    EXPECT_EQ(XmllintXPath(path, "count(/Zubo/Caches/file)"), "2");
    EXPECT_EQ(XmllintXPath(path, "string(/Zubo/Caches/file[2]/@EffectName)"), "fx\\b.zfx");
    EXPECT_EQ(XmllintXPath(path, "string(/Zubo/Caches/file[2]/@FileId)"), "20");
    EXPECT_EQ(XmllintXPath(path, "string(/Zubo/Caches/file[2]/@MacroId)"), "4000000000");
}

}  // namespace
}  // namespace zubo::render
