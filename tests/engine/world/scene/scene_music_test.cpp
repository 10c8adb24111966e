// A scene's music areas: the area test against shapely, the documents ElementTree writes (and xmllint
// accepts), and the tracks' events on the recording audio service as the listener walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/python/python.h"
#include "engine/world/scene/music_area.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_music.h"
#include "engine/world/space/world_services.h"
#include "scene_music_expectations.inc"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_audio/recording_audio.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

using Calls = std::vector<std::string>;

// Builds a rectangle whose box and polygon coincide in x and z, with the corners in order around
// the outline. It expects x0 < x1 and z0 < z1. The box spans only -1 to 1 in y, which lets a test
// show that height is ignored.
MusicArea Square(float x0, float z0, float x1, float z1) {
    MusicArea area;
    area.minCorner = {x0, -1.0f, z0};
    area.maxCorner = {x1, 1.0f, z1};
    area.polygon = {{x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}};
    return area;
}

TEST(MusicAreaTest, ContainsAgreesWithShapelyAwayFromTheEdges) {
    std::vector<MusicArea> areas;
    for (const auto& polygon : kMusicPolygons) {
        MusicArea& area = areas.emplace_back();
        // The box is far wider than needed so that the polygon alone decides. Box, polygon and
        // query points use the different heights 0, 5 and -30, so a test on y would show up as a
        // mismatch.
        area.minCorner = {-1000.0f, 0.0f, -1000.0f};
        area.maxCorner = {1000.0f, 0.0f, 1000.0f};
        for (int i = 0; i < polygon.count; ++i)
            area.polygon.push_back({polygon.points[i].x, 5.0f, polygon.points[i].z});
    }
    int inside = 0;
    for (const auto& row : kMusicContainsCases) {
        EXPECT_EQ(areas[static_cast<size_t>(row.polygon)].Contains({row.x, -30.0f, row.z}), row.inside)
            << row.polygon << " at " << row.x << ", " << row.z;
        inside += row.inside ? 1 : 0;
    }
    // Guards the table itself: with hardly any points inside, agreement would say little about the
    // polygon test.
    EXPECT_GT(inside, 100);
}

TEST(MusicAreaTest, EdgesAlongXAndUpperEndsAndTheBox) {
    // An edge counts at its lower z end but not at its upper one. At z = 0 both side edges count
    // and the point lies between them; at z = 10 neither does, so it is outside, while 9.999 is
    // still inside.
    const MusicArea square = Square(0.0f, 0.0f, 10.0f, 10.0f);
    // On the lower edge (equal z at both ends) the side edges decide: inside.
    EXPECT_TRUE(square.Contains({5.0f, 0.0f, 0.0f}));
    // Level with the side edges' upper ends: neither counts.
    EXPECT_FALSE(square.Contains({5.0f, 0.0f, 10.0f}));
    EXPECT_TRUE(square.Contains({5.0f, 0.0f, 9.999f}));
    // y plays no part; the box does.
    EXPECT_TRUE(square.Contains({5.0f, 500.0f, 5.0f}));
    MusicArea boxed = square;
    // The polygon still reaches x = 10 but the box now ends at 4. The box's own edge belongs to
    // it, so 4.0 is inside and 4.5 is not.
    boxed.maxCorner.x = 4.0f;
    EXPECT_TRUE(boxed.Contains({4.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(boxed.Contains({4.5f, 0.0f, 5.0f}));
    // Without points nothing is inside.
    MusicArea hollow = square;
    // The box still surrounds the point, so this shows that the box alone isn't enough.
    hollow.polygon.clear();
    EXPECT_FALSE(hollow.Contains({5.0f, 0.0f, 5.0f}));
}

class SceneMusicTest : public ::testing::Test {
public:
    // Writes the documents and registers the recording audio service before a test body loads any
    // music.
    SceneMusicTest() {
        for (const auto& document : kMusicDocuments) {
            const std::filesystem::path file = folder.Path() / document.file;
            // The documents sit in subfolders, which must exist before the stream can create a
            // file there.
            std::filesystem::create_directories(file.parent_path());
            // The temporary stream closes at the end of the statement, so the text is complete on
            // disk before anything reads it.
            std::ofstream(file) << document.text;
        }
        SetEngineInterface(EngineInterface::kAudio, static_cast<audio::IAudio*>(&audio));
        audio.LoadEventProject("sound/sample.fev");
    }
    // This body runs before the members are destroyed, so music goes away with no audio service
    // registered.
    ~SceneMusicTest() override { SetEngineInterface(EngineInterface::kAudio, nullptr); }

    // Twenty steps refresh each track once, wherever the shared step count stands.
    void RefreshBoth(float x, float z) {
        audio.listener = {x, 0.0f, z};
        for (int i = 0; i < 20; ++i)
            music.Update();
    }
    // Hands over the recorded calls and leaves the list empty. Called for its effect alone, it
    // discards what happened so far, so that later checks see only newer calls.
    Calls Take() {
        Calls taken;
        taken.swap(calls);
        return taken;
    }
    // Matches a whole recorded line, arguments included, and leaves the list as it is.
    bool Saw(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    // Track 0 is the music and track 1 the ambience. The downcast holds because the events come
    // from the recording service, and a track without an event gives null.
    zubo::testing::RecordingAudioEvent* Playing(int32_t track) const {
        return static_cast<zubo::testing::RecordingAudioEvent*>(music.GetPlayingEvent(track));
    }
    void LoadActive(const char* file) {
        music.Load(file);
        music.SetSceneActive(true);
        // Drops whatever loading and activating recorded, so a test starts from its first refresh.
        Take();
    }

    // The order of these members matters: files needs the folder's path, audio keeps the address
    // of calls, and music, declared last, is destroyed first while the others still exist.
    zubo::testing::ScratchFolder folder{"scene-music"};
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
    Calls calls;
    zubo::testing::RecordingAudio audio{&calls};
    SceneMusic music;
};

TEST_F(SceneMusicTest, TheWrittenDocumentsAreWellFormed) {
    for (const auto& document : kMusicDocuments) {
        // The tool's exit status adds "ok" only on success, and its error output is captured too.
        // The verdict therefore equals "ok" alone only if the document parsed without any message.
        const std::string verdict = zubo::testing::CommandOutput(
            std::string(ZUBO_XMLLINT) + " --noout " + (folder.Path() / document.file).string() + " 2>&1 && echo ok");
        EXPECT_EQ(verdict, "ok\n") << document.file;
    }
}

TEST_F(SceneMusicTest, TheFileGivesLevelsAreasAndDefaults) {
    music.Load("good/scnmusic.scn");
    ASSERT_TRUE(music.IsLoaded());
    EXPECT_EQ(music.GetDefaultNames()[0], "music:sample/world/town");
    EXPECT_EQ(music.GetDefaultNames()[1], "amb:sample/world/wind");
    ASSERT_EQ(music.GetLevels().size(), 2u);
    ASSERT_EQ(music.GetLevels()[0].areas.size(), 2u);
    ASSERT_EQ(music.GetLevels()[1].areas.size(), 1u);
    const MusicArea& plaza = music.GetLevels()[0].areas[1];
    EXPECT_EQ(plaza.name, "plaza");
    // A track the area doesn't name stays as an empty string. The lookup takes that as a sign to
    // go on to the next level.
    EXPECT_EQ(plaza.trackNames[0], "");
    EXPECT_EQ(plaza.trackNames[1], "amb:sample/world/fountain");
    EXPECT_FLOAT_EQ(plaza.minCorner.x, 20.0f);
    EXPECT_FLOAT_EQ(plaza.maxCorner.z, 10.0f);
    ASSERT_EQ(plaza.polygon.size(), 4u);
    EXPECT_FLOAT_EQ(plaza.polygon[2].x, 30.0f);
    EXPECT_FLOAT_EQ(plaza.polygon[2].z, 10.0f);
    EXPECT_EQ(music.GetLevels()[1].level, 1);

    // A missing file leaves the music unloaded, and a reload forgets the old one.
    music.Load("nowhere/scnmusic.scn");
    // The failed load must also clear the levels read before, or the old areas would keep playing.
    EXPECT_FALSE(music.IsLoaded());
    EXPECT_TRUE(music.GetLevels().empty());
}

TEST_F(SceneMusicTest, BrokenFilesLogTheirRefusalsAndStaySilent) {
    music.Load("broken/scnmusic.scn");
    // Refused entries are logged and skipped, but they don't make the load as a whole fail.
    ASSERT_TRUE(music.IsLoaded());
    const std::vector<std::string> texts = files.log.Texts();
    const auto logged = [&texts](const std::string& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    // Two levels have the indices 0 and 1, so -1 and 2 are the nearest values outside on either
    // side.
    EXPECT_TRUE(logged("area 0 of level -1 outside the 2 levels"));
    EXPECT_TRUE(logged("area 1 of level 2 outside the 2 levels"));
    EXPECT_TRUE(logged("event path longer than 255 characters"));
    EXPECT_TRUE(logged("track name without an event path: town"));
    ASSERT_EQ(music.GetLevels()[1].areas.size(), 1u);
    // The area without points is kept, unlike the refused ones, but with an empty polygon it can't
    // contain the listener.
    EXPECT_TRUE(music.GetLevels()[1].areas[0].polygon.empty());
    EXPECT_TRUE(music.GetLevels()[0].areas.empty());
    // Inside the hollow area's box: nothing holds the listener; both defaults play nothing.
    music.SetSceneActive(true);
    Take();
    RefreshBoth(5.0f, 5.0f);
    // Finding the prefix at position 0 means the line starts with it, so events of any name are
    // counted.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("CreateEvent", 0) == 0; }),
              0);
    EXPECT_EQ(music.GetCurrentArea(), "");

    // Too many levels are held to the 16-bit range.
    music.Load("huge/scnmusic.scn");
    // 0xFFFF is 65535. The levels exist up to that limit, and the check below shows them without
    // areas.
    EXPECT_EQ(music.GetLevels().size(), 0xFFFFu);
    EXPECT_TRUE(std::all_of(music.GetLevels().begin(), music.GetLevels().end(),
                            [](const MusicLevel& level) { return level.areas.empty(); }));
    // A document without "SceneMusic": no areas, no defaults.
    music.Load("nomusic/scnmusic.scn");
    EXPECT_TRUE(music.IsLoaded());
    EXPECT_TRUE(music.GetLevels().empty());
    Take();
    RefreshBoth(5.0f, 5.0f);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.rfind("CreateEvent", 0) == 0; }));
}

TEST_F(SceneMusicTest, TheLowerLevelWinsAndAnEmptyMusicFallsThrough) {
    LoadActive("good/scnmusic.scn");
    // Set before any event exists, so the value has to be remembered and applied once the market's
    // event is created.
    music.SetParam("night", 0.5f);
    RefreshBoth(5.0f, 5.0f);
    // The event is created by its path alone; the "music:" or "amb:" prefix of a track name is not
    // part of it.
    EXPECT_TRUE(Saw("CreateEvent sample/world/market 0 false"));
    EXPECT_TRUE(Saw("CreateEvent sample/world/crowd 0 false"));
    EXPECT_TRUE(Saw("IAudioEvent::SetParameter sample/world/market night 0.5"));
    EXPECT_EQ(music.GetCurrentArea(), "market");
    ASSERT_NE(Playing(0), nullptr);
    EXPECT_TRUE(Playing(0)->playing);
    EXPECT_FLOAT_EQ(Playing(0)->volume, 1.0f);

    // The plaza names no music: level 1's district plays while the area is the plaza.
    Take();
    // The plaza starts at x = 20, so the point lies in it. Only the ambience comes from there, as
    // its music name is empty.
    RefreshBoth(25.0f, 5.0f);
    EXPECT_TRUE(Saw("IAudioEvent::Stop sample/world/market"));
    EXPECT_TRUE(Saw("CreateEvent sample/world/district 0 false"));
    EXPECT_TRUE(Saw("CreateEvent sample/world/fountain 0 false"));
    EXPECT_EQ(Playing(0)->name, "sample/world/district");
    EXPECT_EQ(Playing(1)->name, "sample/world/fountain");
    EXPECT_EQ(music.GetCurrentArea(), "plaza");
    // The stopped events are kept until replaced.
    EXPECT_FALSE(Saw("IAudioEvent::Release sample/world/market"));

    // Leaving every area: the defaults play, the area stays.
    Take();
    // Outside the areas the tracks fall back to the defaults, but the current area keeps its last
    // name. Walking back into the plaza would therefore be no change of area.
    RefreshBoth(100.0f, 100.0f);
    EXPECT_EQ(Playing(0)->name, "sample/world/town");
    EXPECT_EQ(Playing(1)->name, "sample/world/wind");
    EXPECT_EQ(music.GetCurrentArea(), "plaza");
    // The market's event, kept since, goes when the district's takes its place.
    EXPECT_TRUE(Saw("IAudioEvent::Release sample/world/market"));
}

TEST_F(SceneMusicTest, SmallMovesRepeatTheLastLookupAndStoppedEventsStartAgain) {
    LoadActive("good/scnmusic.scn");
    // The lookup made here, at x = 9.5, is the reference for the moves that follow; the market
    // ends at x = 10.
    RefreshBoth(9.5f, 5.0f);
    ASSERT_EQ(Playing(0)->name, "sample/world/market");
    // One unit across the market's border: still the market.
    RefreshBoth(10.5f, 5.0f);
    EXPECT_EQ(Playing(0)->name, "sample/world/market");
    EXPECT_EQ(music.GetCurrentArea(), "market");
    // Further: the district.
    RefreshBoth(11.5f, 5.0f);
    // This is only one unit from the previous refresh but two from the last lookup at 9.5.
    // Distance must be measured from the lookup, otherwise a listener creeping along in small
    // steps would keep the market's music for good.
    EXPECT_EQ(Playing(0)->name, "sample/world/district");

    // The same event found again while it plays is left alone; stopped by itself, it starts again at
    // full volume with the parameters.
    Take();
    RefreshBoth(11.5f, 5.0f);
    EXPECT_FALSE(Saw("IAudioEvent::Start sample/world/district"));
    music.SetParam("rain", 2.0f);
    // No refresh lies between, so the parameter has to reach the playing event at once.
    EXPECT_TRUE(Saw("IAudioEvent::SetParameter sample/world/district rain 2"));
    // Imitates an event that ended on its own and was left at a low volume.
    Playing(0)->playing = false;
    Playing(0)->volume = 0.2f;
    Take();
    RefreshBoth(11.5f, 5.0f);
    // The whole list is compared: the existing event is started again rather than created anew,
    // its parameter follows the start, and the other track, still playing, makes no call.
    EXPECT_EQ(Take(), (Calls{"IAudioEvent::Start sample/world/district",
                             "IAudioEvent::SetParameter sample/world/district rain 2"}));
    EXPECT_FLOAT_EQ(Playing(0)->volume, 1.0f);
}

TEST_F(SceneMusicTest, SwitchingOffOrLeavingTheSceneStopsBothTracks) {
    for (const bool viaScene : {false, true}) {
        LoadActive("good/scnmusic.scn");
        // The first pass ends with the music disabled. Without this the second pass would stay
        // silent and couldn't test leaving the scene.
        music.SetEnabled(true);
        RefreshBoth(5.0f, 5.0f);
        ASSERT_NE(Playing(0), nullptr);
        Take();
        if (viaScene)
            music.SetSceneActive(false);
        else
            music.SetEnabled(false);
        EXPECT_TRUE(Saw("IAudioEvent::Stop sample/world/market"));
        EXPECT_TRUE(Saw("IAudioEvent::Release sample/world/market"));
        EXPECT_TRUE(Saw("IAudioEvent::Release sample/world/crowd"));
        // Switching off drops the events immediately, without waiting for a refresh.
        EXPECT_EQ(Playing(0), nullptr);
        EXPECT_EQ(Playing(1), nullptr);
        // Nothing more while off.
        Take();
        RefreshBoth(5.0f, 5.0f);
        EXPECT_TRUE(calls.empty());
    }
    // Without the audio service the refresh is skipped.
    SetEngineInterface(EngineInterface::kAudio, nullptr);
    // The music is enabled and the scene active again, so only the missing service can keep it
    // quiet. The area lookup is skipped as well, hence the empty name.
    LoadActive("good/scnmusic.scn");
    RefreshBoth(5.0f, 5.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(music.GetCurrentArea(), "");
}

TEST_F(SceneMusicTest, TheGameModuleHearsOfEachChangedAreaAndARaisingHandlerStopsNothing) {
    // The handler records the change before it raises, so the plaza still appears in the list it
    // leaves behind.
    python::testing::HostHarness harness;
    harness.files.Add("game.py",
                      "seen = []\n"
                      "def onScnAreaChanged(previous, name):\n"
                      "    seen.append((previous, name))\n"
                      "    if name == 'plaza':\n"
                      "        raise ValueError('no plaza')\n");
    ASSERT_TRUE(harness.Start());
    // The host's start publishes the engine interfaces of its own registry: ours again.
    SetEngineInterface(EngineInterface::kAudio, static_cast<audio::IAudio*>(&audio));
    // The documents are in this fixture's folder, so its file system has to be the registered one
    // before the load below.
    SetEngineInterface(EngineInterface::kResFileSystem, &files.resFiles);
    // Gives the music a way to reach the game module. It is cleared again before the harness shuts
    // the interpreter down.
    GetWorldServices().python = &python::Python::Instance();
    LoadActive("good/scnmusic.scn");
    RefreshBoth(5.0f, 5.0f);
    RefreshBoth(25.0f, 5.0f);
    // Outside the areas the plaza stays current, so this stop adds no entry and the last one reads
    // ('plaza', 'market').
    RefreshBoth(100.0f, 100.0f);
    RefreshBoth(5.0f, 5.0f);
    EXPECT_EQ(python::testing::Eval("__import__('game').seen"),
              "[('', 'market'), ('market', 'plaza'), ('plaza', 'market')]");
    // The error was printed, and the steps went on past it: the tracks followed the listener back.
    std::vector<std::string> printed = harness.log.Texts();
    for (const std::string& line : files.log.Texts())
        printed.push_back(line);
    EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const std::string& line) {
        return line.find("ValueError: no plaza") != std::string::npos;
    }));
    ASSERT_NE(Playing(0), nullptr);
    EXPECT_EQ(Playing(0)->name, "sample/world/market");
    GetWorldServices().python = nullptr;
    harness.Shutdown();
}

TEST_F(SceneMusicTest, TheSceneOwnsItsMusicAndReadsItWithItsContent) {
    auto scene = std::make_unique<Scene>(1, 2, 3);
    scene->SetContentPath("good");
    scene->LoadMusic();
    EXPECT_TRUE(scene->GetMusic().IsLoaded());
    scene->SetActive(true);
    scene->SetMusicParam("night", 1.0f);
    audio.listener = {5.0f, 0.0f, 5.0f};
    // RefreshBoth drives the fixture's own music, so the scene's is stepped here by hand, the same
    // twenty times.
    for (int i = 0; i < 20; ++i)
        scene->GetMusic().Update();
    EXPECT_EQ(scene->GetMusicArea(), "market");
    EXPECT_TRUE(Saw("IAudioEvent::SetParameter sample/world/market night 1"));
    scene->SetMusicEnabled(false);
    EXPECT_EQ(scene->GetMusic().GetPlayingEvent(0), nullptr);
    // Turned on again so that the scene has playing tracks to give up when it is destroyed.
    scene->SetMusicEnabled(true);
    for (int i = 0; i < 20; ++i)
        scene->GetMusic().Update();
    // Drops the stop and release recorded when the music was switched off above. Otherwise the
    // checks after the reset could pass without the destructor doing anything.
    Take();
    // Going, it stops and releases its tracks.
    scene.reset();
    EXPECT_TRUE(Saw("IAudioEvent::Stop sample/world/market"));
    EXPECT_TRUE(Saw("IAudioEvent::Release sample/world/market"));
    // An empty list means no event the scene created has been left behind, including the ambience
    // and any stopped event still kept.
    EXPECT_TRUE(audio.events.empty());
}

}  // namespace
}  // namespace zubo::world
