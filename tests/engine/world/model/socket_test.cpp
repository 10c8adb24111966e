/*
 * Reads sockets out of small fixture descriptions in four "Sockets" versions and checks the
 * fields, the object entries and the loading and releasing of bound objects. ReadSockets turns a
 * description into a list of owned sockets, which the tests then query or change directly. The
 * loading tests publish a local loader through the global engine interfaces, bind objects through
 * MeshDataMgr and watch its shared count. Sockets have to be gone before those interfaces are
 * cleared and before the count is expected to be 0, which is why the loading tests keep them in an
 * inner scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/python/python.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_res_loaders.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/socket.h"
#include "engine/world/model/xml_floats.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/model/mesh_test_support.h"
#include "tests/support/recording_audio/recording_audio.h"

namespace zubo::world::testing {
namespace {

// The sockets of a fixture description, read with its "Sockets" version.
std::vector<std::unique_ptr<Socket>> ReadSockets(const std::string& gim) {
    utils::XmlDocHandle doc;
    // An ASSERT would not compile in a function that returns a value, so a description that fails
    // to load marks the test as failed while the reading goes on.
    EXPECT_TRUE(LoadDescription(doc, gim.c_str())) << gim;
    std::vector<std::unique_ptr<Socket>> sockets;
    int32_t version = 1;
    doc->GetAttrInt("Sockets", "Version", &version, 1);
    for (int i = 0; i < doc->GetChildCount("Sockets"); ++i) {
        XmlView node(doc->GetChild("Sockets", i));
        // Each socket has its own heap allocation: the vector can grow without moving it, and a
        // test can later release a single one from its pointer.
        sockets.push_back(std::make_unique<Socket>());
        sockets.back()->Read(*node, static_cast<uint32_t>(version));
    }
    return sockets;
}

// GoogleTest builds a new fixture object for each test, so the log inside files holds nothing from
// an earlier test's object. The track reader is declared last and therefore goes first.
class SocketTest : public ::testing::Test {
protected:
    MeshFixtureFiles files;
    StandInTrackReader tracks;
};

TEST_F(SocketTest, VersionOneReadsItsSingleObject) {
    auto sockets = ReadSockets("sockets_v1.gim");
    ASSERT_EQ(sockets.size(), 3u);
    // An empty "ObjectFile" gives no entry and keeps the "MustShow" attribute.
    EXPECT_EQ(sockets[0]->GetObjectCount(), 0);
    EXPECT_FALSE(sockets[0]->GetMustShow());
    EXPECT_STREQ(sockets[0]->GetBoneName(), "hand_r");
    EXPECT_EQ(sockets[0]->GetBindType(), 3);
    EXPECT_EQ(sockets[1]->GetObjectCount(), 1);
    EXPECT_STREQ(sockets[1]->GetObjectEntry(0)->path, "static50000.gim");
    EXPECT_STREQ(sockets[1]->GetAnimationName(), "wave");
    EXPECT_FALSE(sockets[1]->GetMustShow());
    // 1.5 has an exact binary form, so plain equality is enough here; the same holds for the 0.5
    // and 2.25 of the track times further down.
    EXPECT_EQ(sockets[1]->GetStartTime(), 1.5f);
    EXPECT_FALSE(sockets[1]->GetHideOnAnimSwitch());
    EXPECT_EQ(sockets[1]->GetObjectRefSocket(0), Socket::kNoSocket);
    EXPECT_EQ(sockets[2]->GetFlag(), 9u);
    // Element 12 is the first of the fourth group of four. Socket 2 has 7 there, while socket 1
    // shows 0 at element 12 and 1 at element 15, as an identity matrix does.
    EXPECT_EQ(sockets[2]->GetMatrixToBone()[12], 7.0f);
    EXPECT_EQ(sockets[1]->GetMatrixToBone()[12], 0.0f);
    EXPECT_EQ(sockets[1]->GetMatrixToBone()[15], 1.0f);
}

// Texts longer than their fields are cut: 31 characters of names, 32 of the animation name, 255
// of a path.
TEST_F(SocketTest, LongTextsAreCut) {
    // Comparing with a string of exactly 31 characters checks both length and content, so a cut
    // one character early or late fails too.
    auto v1 = ReadSockets("sockets_v1.gim");
    EXPECT_EQ(std::string(v1[2]->GetName()), std::string(31, 'N'));
    EXPECT_EQ(std::string(v1[2]->GetBoneName()), std::string(31, 'n'));
    auto v2 = ReadSockets("sockets_v2.gim");
    EXPECT_EQ(std::string(v2[0]->GetAnimationName()), std::string(32, 'A'));
    auto v3 = ReadSockets("sockets_v3.gim");
    // Building the std::string stops at the first zero character, so the length of 255 also shows
    // that the cut path is still terminated.
    const std::string path = v3[0]->GetObjectEntry(1)->path;
    EXPECT_EQ(path.size(), 255u);
    EXPECT_EQ(path.substr(0, 3), "p/x");
}

// "Active" wins over "flags"; "flags" of 0 is inactive; entries without a name are skipped.
TEST_F(SocketTest, VersionTwoEntries) {
    auto sockets = ReadSockets("sockets_v2.gim");
    ASSERT_EQ(sockets.size(), 1u);
    Socket& socket = *sockets[0];
    ASSERT_EQ(socket.GetObjectCount(), 3);
    EXPECT_FALSE(socket.IsObjectActive(0));
    EXPECT_FALSE(socket.IsObjectActive(1));
    EXPECT_TRUE(socket.IsObjectActive(2));
    // Index 3 is one past the last of the three entries: it answers inactive, with no entry behind
    // it.
    EXPECT_FALSE(socket.IsObjectActive(3));
    // Version 2 takes must-show from the animation name.
    EXPECT_FALSE(socket.GetMustShow());
    // The stored hash is that of the complete path text, including the part before the colon.
    EXPECT_EQ(socket.GetObjectEntry(2)->pathHash, common::HashString("sound:event/boom"));
}

TEST_F(SocketTest, VersionThreeKeepsMustShowAndReadsTheTrack) {
    auto sockets = ReadSockets("sockets_v3.gim");
    ASSERT_EQ(sockets.size(), 2u);
    EXPECT_TRUE(sockets[0]->GetMustShow());
    EXPECT_STREQ(sockets[0]->GetAnimationName(), "");
    auto* track = static_cast<StandInTrack*>(sockets[1]->GetTrack());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->times, (std::vector<float>{0.5f, 2.25f}));
    EXPECT_FALSE(track->loop);
    EXPECT_TRUE(sockets[1]->GetSyncToMorph());
    EXPECT_EQ(sockets[0]->GetTrack(), nullptr);
    EXPECT_EQ(sockets[1]->GetBindType(), 8);
}

TEST_F(SocketTest, VersionFourReferenceSockets) {
    auto sockets = ReadSockets("sockets_v4.gim");
    Socket& socket = *sockets[0];
    // Entry 0 refers to socket 2, entry 1 refers to none, and index 7 lies past the three entries.
    // The last two give the same kNoSocket, so a caller can't tell "no reference" from "no such
    // entry" by this value.
    EXPECT_EQ(socket.GetObjectRefSocket(0), 2);
    EXPECT_EQ(socket.GetObjectRefSocket(1), Socket::kNoSocket);
    EXPECT_EQ(socket.GetObjectRefSocket(7), Socket::kNoSocket);
    socket.SetObjectRefSocket(1, 4);
    EXPECT_EQ(socket.GetObjectRefSocket(1), 4);
    // With three entries the valid indices are 0 to 2, and the first one past them gives null.
    EXPECT_EQ(socket.GetObjectEntry(3), nullptr);
}

TEST_F(SocketTest, BindBoneNeedsThePrefixAndALinkedBone) {
    auto v1 = ReadSockets("sockets_v1.gim");
    auto v4 = ReadSockets("sockets_v4.gim");
    struct Case {
        Socket* socket;
        int16_t bone;
        bool bound;
    };
    // The first two rows use the same socket and differ only in the linked bone. The loop sets the
    // bone anew for each row, so a row doesn't depend on the one before it.
    const Case cases[] = {
        {v1[1].get(), -1, false},  // "bindBone_head", not linked
        {v1[1].get(), 4, true},    // linked
        {v1[0].get(), 4, false},   // "weapon"
        {v4[0].get(), 4, false},   // "Bindbone_x": the prefix differs in case
    };
    for (const Case& c : cases) {
        c.socket->SetBoneIndex(c.bone);
        // -9 is neither a bone of the table nor its -1 for "not linked". Finding it unchanged
        // after a refusal shows that GetBindBone writes its output only when it returns true.
        int16_t bone = -9;
        EXPECT_EQ(c.socket->GetBindBone(bone), c.bound) << c.socket->GetName() << " " << c.bone;
        EXPECT_EQ(bone, c.bound ? c.bone : -9);
    }
}

TEST_F(SocketTest, RemoveObjectMovesLaterEntriesDown) {
    auto sockets = ReadSockets("sockets_v4.gim");
    Socket& socket = *sockets[0];
    // An index past the end removes nothing: the count is still 3 afterwards.
    socket.RemoveObject(9);
    ASSERT_EQ(socket.GetObjectCount(), 3);
    socket.RemoveObject(0);
    ASSERT_EQ(socket.GetObjectCount(), 2);
    EXPECT_STREQ(socket.GetObjectEntry(0)->path, "static50001.gim");
    // The reference socket has to move together with its path. Entry 0 referred to socket 2 and
    // entry 1 to none; after the removal index 0 must say none, and a 2 here would mean that only
    // the paths moved down.
    EXPECT_EQ(socket.GetObjectRefSocket(0), Socket::kNoSocket);
}

// Bound objects come from the loader's synchronous creation; event paths prepare their project.
TEST_F(SocketTest, BoundObjectsLoad) {
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    RegisterMeshResLoaders(loader);
    // The resource type is asked for by a sample .gim name, so the test needs no type number of
    // its own.
    loader.RegisterResLoader(loader.GetResType("any.gim"), &MeshDataMgr::Instance());
    std::vector<std::string> journal;
    zubo::testing::RecordingAudio audio(&journal);
    SetEngineInterface(EngineInterface::kAudio, &audio);
    {
        // The sockets live in this inner scope so that their destructors give the bound objects
        // back while the loader and the audio are still published.
        auto v2 = ReadSockets("sockets_v2.gim");
        v2[0]->LoadObject(2, false);
        EXPECT_EQ(v2[0]->GetObjectEntry(2)->loaded, nullptr);
        // The entry's path is "sound:event/boom"; the part before the colon arrives as the
        // project. Nothing is bound to the entry itself, whose loaded pointer stays null.
        EXPECT_NE(std::find(journal.begin(), journal.end(), "LoadEventProject sound"), journal.end());
        auto v4 = ReadSockets("sockets_v4.gim");
        Socket& socket = *v4[0];
        // Entries 0 and 1 are active and get their objects; entry 2 isn't and stays empty. The
        // objects are already in the loaded state when the call returns, although the loader was
        // never started.
        socket.LoadActiveObjects();
        ASSERT_NE(socket.GetObjectEntry(0)->loaded, nullptr);
        ASSERT_NE(socket.GetObjectEntry(1)->loaded, nullptr);
        EXPECT_EQ(socket.GetObjectEntry(2)->loaded, nullptr);
        EXPECT_EQ(socket.GetObjectEntry(0)->loaded->GetState(), common::AsyncData::kLoaded);
        // Becoming active loads; an effect path asks for its description ahead.
        socket.SetObjectActive(2, true);
        EXPECT_TRUE(files.log.Contains("[effects/fire.sfx]"));
        // The .sfx path ends in a log line and an empty entry; the socket stays usable, as the
        // reload below shows.
        socket.LoadObject(2, true);
        EXPECT_TRUE(files.log.Contains("Unknown res file type [35][effects/fire.sfx]"));
        EXPECT_EQ(socket.GetObjectEntry(2)->loaded, nullptr);
        // The template was the only holder: a reload makes it again.
        socket.ReloadObject(0);
        ASSERT_NE(socket.GetObjectEntry(0)->loaded, nullptr);
        EXPECT_EQ(socket.GetObjectEntry(0)->loaded->GetState(), common::AsyncData::kLoaded);
        // Two objects are shared, those of entries 0 and 1. The reload of entry 0 has neither left
        // its old object behind nor added a third.
        EXPECT_EQ(MeshDataMgr::Instance().GetSharedCount(), 2u);
    }
    SetEngineInterface(EngineInterface::kAudio, nullptr);
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    // MeshDataMgr is one instance for the whole process, so an object left over here would also
    // upset the exact counts of later tests.
    EXPECT_EQ(MeshDataMgr::Instance().GetSharedCount(), 0u);
}

// A socket hands out the objects bound to its entries, releases one on request, and releases the
// rest when it goes, also through its interface.
TEST_F(SocketTest, SocketObjectsAreHandedOutDetachedAndReleased) {
    game::AsyncLoader loader;
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    RegisterMeshResLoaders(loader);
    loader.RegisterResLoader(loader.GetResType("any.gim"), &MeshDataMgr::Instance());
    {
        auto v4 = ReadSockets("sockets_v4.gim");
        Socket& socket = *v4[0];
        socket.LoadActiveObjects();
        ASSERT_EQ(MeshDataMgr::Instance().GetSharedCount(), 2u);
        // With false the call lends the object: the pointer is the entry's own and the entry keeps
        // it. With true, as used below, the entry gives its object up.
        common::AsyncData* first = socket.GetSocketObject(0, false);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, socket.GetObjectEntry(0)->loaded);
        EXPECT_EQ(first->GetState(), common::AsyncData::kLoaded);
        // An entry without an object and an index past the end give none.
        EXPECT_EQ(socket.GetSocketObject(2, false), nullptr);
        EXPECT_EQ(socket.GetSocketObject(9, false), nullptr);
        EXPECT_EQ(socket.GetSocketObject(9, true), nullptr);
        // The detaching call returns null even though entry 1 had an object. The shared count
        // falls from 2 to 1, so the object is released and not handed to the caller.
        EXPECT_EQ(socket.GetSocketObject(1, true), nullptr);
        EXPECT_EQ(socket.GetObjectEntry(1)->loaded, nullptr);
        EXPECT_EQ(MeshDataMgr::Instance().GetSharedCount(), 1u);
        EXPECT_EQ(socket.GetSocketObject(1, false), nullptr);
        EXPECT_EQ(socket.GetSocketObject(0, false), first);
        // Ownership moves to a pointer to the interface and v4[0] is left empty. After the reset
        // the reference named socket refers to a destroyed object and must not be used. The count
        // reaches 0 only if deleting through ISocket runs the destructor of Socket.
        std::unique_ptr<ISocket> owned(v4[0].release());
        owned.reset();
        EXPECT_EQ(MeshDataMgr::Instance().GetSharedCount(), 0u);
    }
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
}

// With socket debug loading on, every loaded bound object reaches the script module "game" as
// (path, game time in seconds).
TEST(SocketScripts, LoadedObjectsReachTheGameModule) {
    // The harness is declared outside the inner scope, so the interpreter is running while objects
    // are loaded and is shut down only after the loader and the sockets are gone.
    python::testing::HostHarness harness;
    harness.files.Add("game.py",
                      "seen = []\n"
                      "def on_socket_obj_loading_finish(path, seconds):\n"
                      "    seen.append((type(path).__name__, path, type(seconds).__name__))\n");
    ASSERT_TRUE(harness.Start());
    {
        MeshFixtureFiles files;
        StandInTrackReader tracks;
        game::AsyncLoader loader;
        SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
        SetEngineInterface(EngineInterface::kPython, &python::Python::Instance());
        loader.RegisterResLoader(loader.GetResType("any.gim"), &MeshDataMgr::Instance());
        // The setting is global, so it is switched off again for later tests. Entry 0 loads with
        // it on and entry 1 with it off; a single record in the script's list shows that the
        // setting decides.
        GetMeshWorldSettings().socketDebugLoading = true;
        auto sockets = ReadSockets("sockets_v4.gim");
        sockets[0]->LoadObject(0, false);
        GetMeshWorldSettings().socketDebugLoading = false;
        sockets[0]->LoadObject(1, false);
        // The script stores the type of the time and not its value, which makes the expected text
        // the same on each run.
        EXPECT_EQ(python::testing::Eval("__import__('game').seen"), "[('str', 'static50000.gim', 'float')]");
        // The sockets would otherwise live until the end of the scope, after the interfaces below
        // have been cleared.
        sockets.clear();
        SetEngineInterface(EngineInterface::kPython, nullptr);
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    }
    harness.Shutdown();
}

}  // namespace
}  // namespace zubo::world::testing
