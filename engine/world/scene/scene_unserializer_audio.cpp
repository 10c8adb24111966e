// The "Audio" of a scene file: its sound projects, speakers and area reverbs under the file's node.
#include <cstdio>
#include <string>

#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/transform.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/objects/area_reverb.h"
#include "engine/world/scene/scene_content_values.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/objects/speaker.h"
#include "engine/world/objects/speaker_factory.h"
#include "engine/world/space/world_options.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {
namespace {

// The document's value is read as unsigned and cast back, so a missing "AreaShape" arrives as all
// ones and compares equal to this.
constexpr int32_t kNoAreaShape = -1;

math3d::Transform WorldTransformOf(utils::IXmlDoc& element) {
    math3d::Transform transform;
    transform.FromMatrix(ContentMatrix(element, "WorldMatrix"));
    return transform;
}

// Loads one track of the speaker from a path, else a cue; true when neither is given.
bool LoadTrack(Speaker& speaker, int32_t track, const std::string& path, const std::string& cue, int32_t soundType,
               int32_t shape, const char* failure) {
    // A path takes precedence over a cue, and a path that fails to load does not fall back on the
    // cue. Sound type and shape apply to paths only. The failure text is a format string and must
    // hold exactly one %s.
    if (!path.empty()) {
        if (speaker.LoadSound(track, path.c_str(), soundType, shape))
            return true;
        common::LogError(failure, path.c_str());
        return false;
    }
    if (!cue.empty() && !speaker.LoadCue(track, cue.c_str())) {
        common::LogError(failure, cue.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Loads each speaker's tracks before it joins the root. One broken speaker makes the result false
// but the loop goes on, so the others are still tried and each failure is logged. ReadAudio passes
// the false on, and ReadScene then fails the whole load.
bool SceneUnserializer::ReadSpeakers(utils::IXmlDoc& audio) {
    XmlView speakers{audio.GetNode("Speakers")};
    const int count = speakers != nullptr ? speakers->GetChildCount(nullptr) : 0;
    bool result = true;
    for (int i = 0; i < count; ++i) {
        XmlView element{speakers->GetChild(nullptr, i)};
        if (element == nullptr)
            continue;
        int32_t soundType = 0;
        uint32_t shape = static_cast<uint32_t>(kNoAreaShape);
        element->GetAttrInt(nullptr, "SoundType", &soundType, 0);
        element->GetAttrUInt(nullptr, "AreaShape", &shape, static_cast<uint32_t>(kNoAreaShape));
        // A factory that gives no speaker would do so for the rest too, so this ends the loop
        // instead of moving to the next element.
        auto* speaker = dynamic_cast<Speaker*>(SpeakerFactory::Instance().CreateEmptySpeaker());
        if (speaker == nullptr)
            return false;
        const auto shapeType = static_cast<int32_t>(shape);
        // Track 0 is the main sound and track 1 the effect. The effect is not tried when the main
        // sound failed. A speaker that names neither a path nor a cue passes both calls.
        if (!LoadTrack(*speaker, 0, ContentText(*element, "Path"), ContentText(*element, "CueName"), soundType,
                       shapeType, "Failed to load speaker %s!") ||
            !LoadTrack(*speaker, 1, ContentText(*element, "EffectPath"), ContentText(*element, "EffectCueName"), 0,
                       kNoAreaShape, "Failed to load speaker effect %s!")) {
            // The speaker is not under the root yet, so nothing else would release it.
            speaker->Release();
            result = false;
            continue;
        }
        // An element without "AreaShape" reads as -1 and plays by itself. One with a shape is set
        // to do so only under the global audio switch.
        if (shapeType == kNoAreaShape || GetWorldSwitches().useGlobalAudio)
            speaker->SetAutoPlay(true);
        // A speaker the root refuses is dropped without touching the result, unlike one whose
        // sound failed to load.
        if (root->AddChild(speaker, false) == nullptr) {
            speaker->Release();
            continue;
        }
        speaker->GetSpaceNode()->SetTransform(WorldTransformOf(*element));
    }
    return result;
}

// Returns nothing, so reverbs cannot fail the load. A reverb that cannot be created ends the loop
// and leaves out those after it, while one the root refuses is dropped by itself.
void SceneUnserializer::ReadAreaReverbs(utils::IXmlDoc& audio) {
    XmlView reverbs{audio.GetNode("AreaReverbs")};
    const int count = reverbs != nullptr ? reverbs->GetChildCount(nullptr) : 0;
    for (int i = 0; i < count; ++i) {
        XmlView element{reverbs->GetChild(nullptr, i)};
        if (element == nullptr)
            continue;
        const std::string name = ContentText(*element, "Name");
        auto* reverb = dynamic_cast<AreaReverb*>(SpeakerFactory::Instance().CreateAreaReverb(name.c_str()));
        if (reverb == nullptr) {
            common::LogError("Failed to create area-reverb %s!", name.c_str());
            return;
        }
        uint32_t shape = static_cast<uint32_t>(kNoAreaShape);
        float inner = 0.0f;
        float outer = 0.0f;
        element->GetAttrUInt(nullptr, "AreaShape", &shape, static_cast<uint32_t>(kNoAreaShape));
        element->GetAttrFloat(nullptr, "InnerRadius", &inner, 0.0f);
        element->GetAttrFloat(nullptr, "OuterRadius", &outer, 0.0f);
        reverb->SetShapeType(static_cast<int32_t>(shape));
        // Missing radii read as zero, so an element without them gets a distance range of 0 to 0.
        reverb->SetMinMaxDistance(inner, outer);
        if (root->AddChild(reverb, false) == nullptr) {
            reverb->Release();
            continue;
        }
        reverb->GetSpaceNode()->SetTransform(WorldTransformOf(*element));
        // The notice comes last, when the shape, the distances and the transform are all in place.
        reverb->NotifyMoved();
    }
}

// Chooses which part of the audio data belongs to this load, then hands it to ReadSpeakers and
// ReadAreaReverbs. Without a working audio system there is nothing to build, and that counts as
// success.
bool SceneUnserializer::ReadAudio(utils::IXmlDoc& scene) {
    audio::IAudio* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    if (audio == nullptr || !audio->IsInitialized())
        return true;
    const bool globalAudio = GetWorldSwitches().useGlobalAudio;
    // One number other than the default is enough to make this a chunk.
    const bool chunk = chunkX != kNoChunk || chunkZ != kNoChunk;
    // Under global audio, chunks and loads of a kind above zero add no sound of their own. The
    // load that does read the audio takes all the parts at once, further down.
    if (globalAudio && (chunk || loadKind > 0))
        return true;
    // Declared before the view so that it is destroyed after it: the view may point into this
    // document, which has to stay alive until the function returns.
    utils::XmlDocHandle music;
    XmlView element{scene.GetNode("Audio")};
    if (element == nullptr) {
        // A scene document without an "Audio" node may keep it in a separate file in the content
        // folder. That file is optional, so failing to open or parse it is not an error.
        const std::string path = contentPath + "/music.scn";
        ResFile file = OpenResFile(path.c_str());
        if (file == nullptr || !music.LoadBuffer(file->GetBuffer(), file->GetSize()) || music.Get() == nullptr)
            return true;
        element.reset(music->GetNode("Audio"));
        if (element == nullptr)
            return true;
    }
    // Projects are loaded before any speaker, so that their events are there when LoadCue asks for
    // one. This happens before the chunk's part is looked up, so a chunk without a part loads them
    // too.
    if (XmlView projects{element->GetNode("FMODProjects")}) {
        const int count = projects->GetChildCount(nullptr);
        for (int i = 0; i < count; ++i) {
            std::string path;
            projects->GetChildAttrString(nullptr, i, "FilePath", &path, "");
            if (!path.empty())
                audio->LoadEventProject(path.c_str());
        }
    }
    if (chunk && !globalAudio) {
        char name[64];
        // Chunk 3, -2 looks for the node "chunk_3_-2". Two full 32-bit numbers need fewer than 32
        // characters, so the buffer cannot cut the name.
        std::snprintf(name, sizeof name, "chunk_%d_%d", chunkX, chunkZ);
        XmlView part{element->GetNode(name)};
        if (part == nullptr)
            return true;
        const bool result = ReadSpeakers(*part);
        ReadAreaReverbs(*part);
        return result;
    }
    // Each child of the audio node is read as a part with its own speakers and reverbs, whatever
    // its name; a child with neither adds nothing.
    if (globalAudio) {
        bool result = true;
        const int count = element->GetChildCount(nullptr);
        for (int i = 0; i < count; ++i) {
            if (XmlView part{element->GetChild(nullptr, i)}) {
                // The call stands on the left of the && so that it runs even after an earlier part
                // has failed.
                result = ReadSpeakers(*part) && result;
                ReadAreaReverbs(*part);
            }
        }
        return result;
    }
    // A load that is no chunk reads the speakers and reverbs directly below the audio node.
    const bool result = ReadSpeakers(*element);
    ReadAreaReverbs(*element);
    return result;
}

}  // namespace zubo::world
