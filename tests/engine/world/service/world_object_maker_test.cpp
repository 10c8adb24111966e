// The world's maker of socket objects: models and effects from their files or from data loaded before
// (as a bound object's load does on the loader's worker), speakers of sound events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/game/async_data.h"
#include "engine/game/engine_interfaces.h"
#include "engine/world/space/i_speaker.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/space/space_node.h"
#include "engine/world/objects/speaker_factory.h"
#include "engine/world/service/world_object_maker.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/support/recording_audio/recording_audio.h"

namespace zubo::world::testing {
namespace {

// The object goes with its node when it has one.
void Drop(ISpaceObject* object) {
    // Null is accepted and ignored, so a test may hand over whatever a maker returned.
    if (object == nullptr)
        return;
    // Exactly one of the two is released. The node takes its object along, so releasing the object
    // as well would give it up twice.
    if (ISpaceNode* node = object->GetSpaceNode())
        node->Release();
    else
        object->Release();
}

// Puts a recording audio system in the engine's audio slot for the length of a test, so that sound
// calls land in audioJournal as text, and offers a maker that has a speaker factory.
class WorldModelObjectsTest : public ModelTest {
protected:
    void SetUp() override { SetEngineInterface(EngineInterface::kAudio, &audio); }
    void TearDown() override {
        // The slot holds a pointer to a member of this fixture, so it is emptied before that
        // member dies.
        SetEngineInterface(EngineInterface::kAudio, nullptr);
        ModelTest::TearDown();
    }

    // Matches a whole entry, not a part of one, and says nothing of the order or of how often the
    // entry came.
    bool Noted(const std::string& entry) const {
        return std::find(audioJournal.begin(), audioJournal.end(), entry) != audioJournal.end();
    }

    // Stands before audio, which is given its address: members are built in this order and
    // destroyed in reverse, so the journal outlives its writer.
    Journal audioJournal;
    zubo::testing::RecordingAudio audio{&audioJournal};
    WorldObjectMaker maker{&SpeakerFactory::Instance()};
};

TEST_F(WorldModelObjectsTest, ModelsComeFromLoadedMeshDataOrTheirFile) {
    common::AsyncData* data = maker.LoadTemplate("head.gim");
    ASSERT_NE(dynamic_cast<MeshData*>(data), nullptr);
    EXPECT_EQ(data->GetState(), common::AsyncData::kLoaded);
    ISpaceObject* hidden = maker.CreateObject("head.gim", data, false);
    // The reference that LoadTemplate returned belongs to the caller. It is given back before the
    // model is looked at, so the checks below do not lean on it.
    data->Release();
    ASSERT_NE(dynamic_cast<Model*>(hidden), nullptr);
    EXPECT_FALSE(dynamic_cast<Model*>(hidden)->IsVisible());
    // Null data makes the maker load the file by its name, and the last argument decides whether
    // the model starts visible.
    ISpaceObject* shown = maker.CreateObject("head.gim", nullptr, true);
    ASSERT_NE(dynamic_cast<Model*>(shown), nullptr);
    EXPECT_TRUE(dynamic_cast<Model*>(shown)->IsVisible());
    EXPECT_EQ(maker.LoadTemplate("missing.gim"), nullptr);
    EXPECT_EQ(maker.CreateObject("missing.gim", nullptr, true), nullptr);
    EXPECT_EQ(maker.CreateObject("", nullptr, true), nullptr);
    Drop(hidden);
    Drop(shown);
}

// "project.ext:event" is a speaker of the event of the project, which its socket loaded; it needs no
// data and starts and stops on request.
TEST_F(WorldModelObjectsTest, SoundEventsBecomeSpeakers) {
    // The test loads the project in the socket's stead, before any speaker is asked for.
    audio.LoadEventProject("sound/steps.fev");
    // Null is no failure here: a speaker has nothing to load ahead, and the creation below
    // succeeds with null data.
    EXPECT_EQ(maker.LoadTemplate("sound/steps.fev:steps/step"), nullptr);
    ISpaceObject* made = maker.CreateObject("sound/steps.fev:steps/step", nullptr, false);
    auto* speaker = dynamic_cast<ISpeaker*>(made);
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(made->GetType(), kSpeakerObject);
    // The part after the colon is what reaches the audio system as the event's name.
    EXPECT_TRUE(Noted("CreateEvent steps/step 0 false"));
    EXPECT_FALSE(Noted("IAudioEvent::Start steps/step")) << "made silent";
    maker.PlaySpeaker(*made, true);
    EXPECT_TRUE(Noted("IAudioEvent::Start steps/step"));
    maker.PlaySpeaker(*made, false);
    EXPECT_TRUE(Noted("IAudioEvent::Stop steps/step"));
    EXPECT_EQ(WorldObjectMaker().CreateObject("sound/steps.fev:steps/step", nullptr, false), nullptr)
        << "no speakers without a speaker factory";
    Drop(made);
}

class WorldEffectObjectsTest : public ::testing::Test {
protected:
    // A destructor's body runs before the members go, so the folder and the settings still stand
    // while the process-wide effects and then their file data are cleared.
    ~WorldEffectObjectsTest() override {
        SfxFactory::Instance().DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
    }

    SfxFilesFolder folder;
    RecordingSfxSettings settings;
    WorldObjectMaker maker;
};

TEST_F(WorldEffectObjectsTest, EffectsComeFromLoadedDescriptionsOrTheirFile) {
    common::AsyncData* data = maker.LoadTemplate("fx/plain.sfx");
    ASSERT_NE(dynamic_cast<SfxFileData*>(data), nullptr);
    auto* hidden = dynamic_cast<SfxBase*>(maker.CreateObject("fx/plain.sfx", data, false));
    data->Release();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->IsGroup());
    EXPECT_FALSE(hidden->IsVisible());
    // The name in capitals must yield an effect too, so the spelling's case does not matter.
    auto* shown = dynamic_cast<SfxBase*>(maker.CreateObject("FX/PLAIN.SFX", nullptr, true));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_EQ(maker.LoadTemplate("fx/bad.sfx"), nullptr) << "a description that does not parse";
    Drop(hidden);
    Drop(shown);
}

}  // namespace
}  // namespace zubo::world::testing
