/*
 * Checks how a scene turns its audio description into calls on its speaker manager. LoadAudio
 * reads the Audio child of the given element or, when there is none, the music.scn of the content
 * folder; event projects reach a recording audio service and default sounds are noted as text.
 * Each description is read in text and in binary form. A separate test follows the on and off
 * switches a scene sends when it becomes current or stops being so.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/world/space/i_speaker_mgr.h"
#include "engine/world/scene/scene.h"
#include "tests/engine/world/scene_description_fixture.h"
#include "tests/support/recording_audio/recording_audio.h"
#include "tests/support/recording_log.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// The scene's speaker manager until speakers exist: projects go to the audio service, default
// sounds are noted.
class RecordingSpeakerMgr final : public ISpeakerMgr {
public:
    explicit RecordingSpeakerMgr(audio::IAudio& audio) : audio(audio) {}
    bool LoadEventProject(const char* path) override { return audio.LoadEventProject(path); }
    bool PlayDefaultSound(int32_t kind, const char* name, bool isEvent) override {
        // Written as kind, source and name: an event of kind 0 called town/day becomes "0 event
        // town/day".
        sounds.push_back(std::to_string(kind) + (isEvent ? " event " : " file ") + name);
        return true;
    }
    void SetEnabled(bool on) override { switches.push_back(on); }
    audio::IAudio& audio;
    std::vector<std::string> sounds;
    std::vector<bool> switches;
};

// The parameter picks the form of the description: false for text, true for binary.
class SceneAudioTest : public ::testing::TestWithParam<bool> {
protected:
    SceneAudioTest() { scene->SetSpeakerMgr(&speakers); }
    utils::IXmlDoc& Doc(const std::string& text) {
        EXPECT_TRUE(doc.Load(text, GetParam())) << text;
        return doc.Root();
    }

    std::vector<std::string> journal;
    zubo::testing::RecordingAudio audio{&journal};
    RecordingSpeakerMgr speakers{audio};
    testing::DescriptionDoc doc;
    // Declared last, so the scene is destroyed before the speaker manager it points to.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

INSTANTIATE_TEST_SUITE_P(Forms, SceneAudioTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST_P(SceneAudioTest, ProjectsAndDefaultSounds) {
    zubo::testing::EngineWideLog log;
    // DefaultMusic has an empty Path and a cue, so kind 0 plays as an event. The effect has both a
    // path and a cue, and the path wins, giving a file of kind 1.
    scene->LoadAudio(Doc(R"(<Scene><Audio><FMODProjects><p FilePath="sound/town.fev"/><p FilePath=""/></FMODProjects>)"
                         R"(<DefaultMusic Path="" CueName="town/day" EffectPath="sound/wind.ogg" EffectCueName="x"/>)"
                         R"(</Audio></Scene>)"));
    EXPECT_NE(audio.FindProject("sound/town.fev"), nullptr);
    const std::vector<std::string> expected = {"0 event town/day", "1 file sound/wind.ogg"};
    EXPECT_EQ(speakers.sounds, expected);
}

TEST_P(SceneAudioTest, WithoutAnAudioChildTheContentFoldersMusicScnIsRead) {
    zubo::testing::ScratchFolder folder("scene-audio");
    std::filesystem::create_directories(folder.Path() / "town");
    // The root element here is Music and not Scene; what counts is its Audio child.
    std::ofstream(folder.Path() / "town" / "music.scn")
        << R"(<Music><Audio><DefaultMusic Path="music/town.ogg"/></Audio></Music>)";
    std::filesystem::create_directories(folder.Path() / "broken");
    std::ofstream(folder.Path() / "broken" / "music.scn") << "<Music";
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    scene->SetContentPath("town");
    scene->LoadAudio(Doc("<Scene/>"));
    EXPECT_EQ(speakers.sounds, std::vector<std::string>{"0 file music/town.ogg"});

    // A missing music.scn is logged and plays nothing.
    scene->SetContentPath("nowhere");
    scene->LoadAudio(Doc("<Scene/>"));
    EXPECT_TRUE(files.log.Has(-20, "unable to open file nowhere/music.scn -.-#"));
    scene->SetContentPath("broken");
    scene->LoadAudio(Doc("<Scene/>"));
    // Still the one sound of the first load, so neither the missing nor the broken file added any.
    EXPECT_EQ(speakers.sounds.size(), 1u);
}

}  // namespace
}  // namespace zubo::world

namespace zubo::world {
namespace {

TEST(SceneSpeakerSwitchTest, TheSpeakersSoundOnlyWhileTheSceneIsCurrent) {
    zubo::testing::RecordingAudio audio{nullptr};
    RecordingSpeakerMgr speakers{audio};
    Scene scene(1, 2, 3);
    scene.SetSpeakerMgr(&speakers);
    // Only changes are passed on. The scene starts out not current, so this call sends nothing,
    // and neither does the second true below; the four calls leave one on and one off.
    scene.SetActive(false);
    scene.SetActive(true);
    scene.SetActive(true);
    scene.SetActive(false);
    EXPECT_EQ(speakers.switches, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace zubo::world
