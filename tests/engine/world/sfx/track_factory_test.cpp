/*
 * Checks how the factory makes, counts and releases tracks, and how the data manager shares track
 * data by name and key. Two recording kinds are registered with the factory in place of the
 * sampled and spline tracks, so a test can see which files reach a Load. Factory and manager are
 * single instances for the whole process, so counts are compared with a baseline taken at the
 * start, and each lookup that adds a reference is paired with a release. The last test does the
 * same work from four threads at once.
 */
#include "engine/world/sfx/track_factory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_data_mgr.h"
#include "engine/world/sfx/track_sampled.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world {
namespace {

// Stands for the sampled track: it takes the binary files named "sampled".
class RecordingSampled final : public TrackBase {
public:
    RecordingSampled() : TrackBase(kSampled) {}
    bool Load(const char* fileName) override {
        loaded.push_back(fileName);
        // The name decides the result, so a test chooses success or failure by the file it asks
        // for.
        return std::string(fileName).find("sampled") != std::string::npos;
    }
    // Static because the factory makes the objects and the test has none of its own to ask. The
    // list outlives each track, so SetUp clears it.
    static inline std::vector<std::string> loaded;
};

// Stands for the spline track: it reads any file and stands for a line.
class RecordingSpline final : public TrackBase {
public:
    RecordingSpline() : TrackBase(kSpline) {}
    bool Load(const char* fileName) override {
        loaded.push_back(fileName);
        return true;
    }
    // The factory hands out the converted track in place of the spline, which is why a spline file
    // is expected to give kLine below.
    TrackBase* Convert() override { return TrackFactory::Instance().CreateTrackOfType(kLine); }
    static inline std::vector<std::string> loaded;
};

class TrackFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        factory.RegisterCreator(TrackBase::kSampled, [] { return static_cast<TrackBase*>(new RecordingSampled); });
        factory.RegisterCreator(TrackBase::kSpline, [] { return static_cast<TrackBase*>(new RecordingSpline); });
        RecordingSampled::loaded.clear();
        RecordingSpline::loaded.clear();
        // Tracks that exist before the test are counted in, and TearDown compares with this number
        // to find one that was not released.
        baseline = factory.GetTrackCount();
    }
    void TearDown() override {
        // A null maker takes the registration back, so that later tests get the library's own
        // kinds again.
        factory.RegisterCreator(TrackBase::kSampled, nullptr);
        factory.RegisterCreator(TrackBase::kSpline, nullptr);
        EXPECT_EQ(factory.GetTrackCount(), baseline);
    }

    zubo::testing::ResFolderFiles files{ZUBO_SFX_FILES};
    TrackFactory& factory = TrackFactory::Instance();
    size_t baseline = 0;
};

TEST_F(TrackFactoryTest, EachTypeCodeMakesItsKind) {
    for (uint32_t type : {1u, 2u, 3u, 4u, 8u, 9u, 16u, 256u, 512u, 768u}) {
        TrackBase* track = factory.CreateTrackOfType(type);
        ASSERT_NE(track, nullptr) << type;
        EXPECT_EQ(track->GetType(), type);
        EXPECT_EQ(track->GetRefCount(), 1);
        EXPECT_EQ(factory.GetTrackCount(), baseline + 1);
        // Without this release the next pass would find baseline + 2 tracks and fail.
        track->Release();
    }
    // Codes next to valid ones, such as 5 after 4 and 257 after 256, must give no track and not
    // the nearest kind.
    for (uint32_t type : {0u, 5u, 7u, 257u, 769u}) {
        EXPECT_EQ(factory.CreateTrackOfType(type), nullptr) << type;
    }
    // Without a maker of its own the library's sampled kind is made.
    factory.RegisterCreator(TrackBase::kSampled, nullptr);
    TrackBase* sampled = factory.CreateSampled();
    ASSERT_NE(sampled, nullptr);
    // The type code would be the same for the recording kind, so the class itself is checked.
    EXPECT_NE(dynamic_cast<TrackSampled*>(sampled), nullptr);
    sampled->Release();
}

TEST_F(TrackFactoryTest, TrackFilesByTheirHeaders) {
    struct Case {
        const char* file;
        int32_t type;  // 0 for no track
        const char* line;
    };
    // A null line means that nothing may be logged, even where no track comes out: v2.ztrk and
    // kind1.ztrk are refused in silence.
    const Case cases[] = {
        {"tracks/missing.trk", 0, "Track file tracks/missing.trk is not found!"},
        {"tracks/v2.ztrk", 0, nullptr},
        {"tracks/sampled.ztrk", TrackBase::kSampled, nullptr},
        {"tracks/kind1.ztrk", 0, nullptr},
        {"tracks/spline.trk", TrackBase::kLine, nullptr},
        {"tracks/bad_mask.trk", 0, "tracks/bad_mask.trk is not a track file"},
        {"tracks/old_version.trk", 0, "wrong version"},
        {"tracks/no_track.trk", 0, "track file xml format error"},
        {"tracks/broken.trk", 0, "track file xml format error"},
    };
    for (const Case& c : cases) {
        files.log.Clear();
        ITrack* track = factory.CreateTrack(c.file);
        EXPECT_EQ(track != nullptr ? static_cast<int32_t>(track->GetType()) : 0, c.type) << c.file;
        if (c.line != nullptr)
            EXPECT_TRUE(files.log.Contains(c.line)) << c.file;
        else
            EXPECT_TRUE(files.log.Texts().empty()) << c.file;
        if (track != nullptr)
            track->Release();
        // For spline.trk this also shows that the spline was let go once its line had been made.
        EXPECT_EQ(factory.GetTrackCount(), baseline) << c.file;
    }
    // Exactly one file reached each Load, so the other files in the table were turned away before
    // one of these tracks was asked to read them.
    EXPECT_EQ(RecordingSampled::loaded, std::vector<std::string>{"tracks/sampled.ztrk"});
    EXPECT_EQ(RecordingSpline::loaded, std::vector<std::string>{"tracks/spline.trk"});
}

TEST_F(TrackFactoryTest, TheExitReleasesWhatIsLeftWithItsChains) {
    TrackBase* parent = factory.CreateTrackOfType(TrackBase::kRotate);
    TrackBase* child = factory.CreateTrackOfType(TrackBase::kLine);
    child->AttachTrack(parent, false);
    // Now both tracks have two references: the parent its own and the attachment's, the child its
    // own and this one. The exit has to take them down all the same.
    child->AddRef();
    const size_t left = factory.GetTrackCount() - baseline;
    files.log.Clear();
    factory.ReleaseRemaining();
    EXPECT_EQ(factory.GetTrackCount(), 0u);
    // The sum is the full number of tracks before the call, as left was counted from the baseline.
    EXPECT_TRUE(files.log.Contains("There're " + std::to_string(left + baseline) + " tracks still in the factory!"));
    // The tracks counted in the baseline are gone as well, so TearDown must now expect 0.
    baseline = 0;
}

TEST(TrackDataMgr, SharesDataByNameAndLetsItGo) {
    zubo::testing::ResFolderFiles files(ZUBO_SFX_FILES);
    TrackDataMgr& manager = TrackDataMgr::Instance();
    EXPECT_EQ(manager.GetTrackData(""), nullptr);
    EXPECT_EQ(manager.GetTrackData("tracks/missing.ztrk"), nullptr);
    EXPECT_EQ(manager.GetTrackData("tracks/v2.ztrk"), nullptr);
    TrackData* first = manager.GetTrackData("tracks/sampled.ztrk");
    ASSERT_NE(first, nullptr);
    TrackData* second = manager.GetTrackData("tracks/sampled.ztrk");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    // Find adds a reference too, which makes three with the two loads, and the loop below gives
    // back three.
    EXPECT_EQ(manager.Find("tracks/sampled.ztrk"), first);
    EXPECT_EQ(first->GetReferenceCount(), 3);
    EXPECT_EQ(first->version, TrackData::kLastVersion);
    for (int i = 0; i < 3; ++i)
        manager.ReleaseTrackData(first);
    // The last release took the data out of the manager, so from here it is looked up by name and
    // first is not touched.
    EXPECT_EQ(manager.Find("tracks/sampled.ztrk"), nullptr);
}

TEST(TrackDataMgr, EmptyDataAreNumberedAndALaterEntryKeepsItsKey) {
    zubo::testing::EngineWideLog log;
    TrackDataMgr& manager = TrackDataMgr::Instance();
    TrackData* a = manager.CreateEmpty();
    TrackData* b = manager.CreateEmpty();
    unsigned first = 0, second = 0;
    // The numbers are read back and compared with each other, since the counter may have moved
    // before this test. The second must be one higher.
    ASSERT_EQ(std::sscanf(a->GetName().c_str(), "<empty_track_%06u>", &first), 1);
    ASSERT_EQ(std::sscanf(b->GetName().c_str(), "<empty_track_%06u>", &second), 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(std::string(a->GetName().c_str()).size(), std::string("<empty_track_000000>").size());
    TrackData* again = manager.FindByKey(a->GetNameHash());
    EXPECT_EQ(again, a);
    // FindByKey added a reference, so a needs two releases to go.
    again->Release();
    a->Release();

    // A second data filed under the key takes the map's entry; the first one's end leaves it there.
    auto* older = new TrackData();
    older->SetName(common::SharedString("same"), 77);
    manager.Register(older);
    auto* newer = new TrackData();
    newer->SetName(common::SharedString("same"), 77);
    manager.Register(newer);
    manager.ReleaseTrackData(older);
    TrackData* found = manager.FindByKey(77);
    // Had the end of older removed the entry by key alone, newer would no longer be found here.
    EXPECT_EQ(found, newer);
    // This gives back the reference of the lookup; newer keeps its first one and stays filed for
    // the report.
    manager.ReleaseTrackData(found);

    utils::XmlDocHandle report;
    ASSERT_TRUE(report.NewDocument("Render"));
    manager.DumpMemInfo(*report.Get());
    manager.DumpMemDetail(*report.Get());
    float mebibytes = 0;
    EXPECT_TRUE(report->GetAttrFloat("TrackDataMgr", "mem_size", &mebibytes, -1));
    EXPECT_GT(mebibytes, 0.0f);
    // DumpMemInfo wrote the first child and DumpMemDetail the second, at index 1, so the two calls
    // above must keep their order.
    XmlView detail{report->GetChild("", 1)};
    ASSERT_NE(detail, nullptr);
    const size_t filed = manager.GetSharedCount();
    // What is left is b and newer: a was released twice and older has lost its entry.
    EXPECT_EQ(filed, 2u);
    EXPECT_EQ(static_cast<size_t>(detail->GetChildCount("")), filed);
    std::string name;
    int32_t references = 0;
    detail->GetChildAttrString("", 0, "name", &name, "");
    detail->GetChildAttrInt("", 0, "ref_count", &references, 0);
    EXPECT_FALSE(name.empty());
    EXPECT_GE(references, 1);

    // Copied into a string of the test's own, because b may not be read once ReleaseAll has run.
    const std::string leaked = b->GetName().c_str();
    manager.ReleaseAll();
    EXPECT_TRUE(log.Contains("TrackData leak: " + leaked));
    EXPECT_EQ(log.Count("TrackData leak: "), filed);
    EXPECT_EQ(manager.GetSharedCount(), 0u);
}

// Loader threads and the main thread share track data and make tracks at once.
TEST(TrackSharingThreads, DataAndTracksMadeAndReleasedFromSeveralThreads) {
    zubo::testing::ResFolderFiles files(ZUBO_SFX_FILES);
    TrackFactory& factory = TrackFactory::Instance();
    const size_t before = factory.GetTrackCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&factory] {
            for (int i = 0; i < 200; ++i) {
                // The count can fall to zero between two rounds, so the threads compete in loading
                // and dropping the data as well as in sharing them.
                TrackData* data = TrackDataMgr::Instance().GetTrackData("tracks/sampled.ztrk");
                // A failed assertion returns from this lambda only; the other threads run on and
                // are still joined.
                ASSERT_NE(data, nullptr);
                TrackBase* track = factory.CreateTrackOfType(i % 2 == 0 ? TrackBase::kLine : TrackBase::kCircle);
                track->Release();
                TrackDataMgr::Instance().ReleaseTrackData(data);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(factory.GetTrackCount(), before);
    EXPECT_EQ(TrackDataMgr::Instance().Find("tracks/sampled.ztrk"), nullptr);
}

}  // namespace
}  // namespace zubo::world
