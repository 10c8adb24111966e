/*
 * Finds the "Audio" element in the scene's own document or, failing that, in music.scn under the
 * content path. Its event projects go to the speaker manager first, then its default music and
 * default effect.
 */
#include <string>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_speaker_mgr.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"

// The "Audio" section: sound-event projects and default sounds, handed to the speaker manager.
namespace zubo::world {
namespace {

// The debug level of the engine log.
constexpr int32_t kAudioDebugLevel = -20;

std::string AudioAttribute(utils::IXmlDoc& node, const char* name) {
    std::string text;
    node.GetAttrString(nullptr, name, &text, "");
    return text;
}

// A file wins over an event: with both given only the file is played, and with neither nothing is
// called. The last argument is true when the name is an event's.
void AudioPlayDefault(ISpeakerMgr& speakers, int32_t kind, const std::string& file, const std::string& event) {
    if (!file.empty()) {
        speakers.PlayDefaultSound(kind, file.c_str(), false);
    } else if (!event.empty()) {
        speakers.PlayDefaultSound(kind, event.c_str(), true);
    }
}

}  // namespace

void Scene::LoadAudio(utils::IXmlDoc& element) {
    // The audio view may point into this document, so the document is declared first and thus
    // destroyed last.
    utils::XmlDocHandle music;
    XmlView audio{element.GetNode("Audio")};
    if (audio == nullptr) {
        const std::string path = contentPath + "/music.scn";
        ResFile file = OpenResFile(path.c_str());
        if (file == nullptr) {
            common::LogMessage(kAudioDebugLevel, "unable to open file %s -.-#", path.c_str());
            return;
        }
        if (!music.LoadBuffer(file->GetBuffer(), file->GetSize()) || music.Get() == nullptr) {
            return;
        }
        audio.reset(music->GetNode("Audio"));
    }
    // Reached with no element when music.scn loaded but has no "Audio" either.
    if (audio == nullptr || speakerMgr == nullptr) {
        return;
    }
    if (XmlView projects{audio->GetNode("FMODProjects")}) {
        const int count = projects->GetChildCount(nullptr);
        for (int i = 0; i < count; ++i) {
            std::string path;
            projects->GetChildAttrString(nullptr, i, "FilePath", &path, "");
            // A child without a "FilePath" is skipped, and the rest still load.
            if (!path.empty()) {
                speakerMgr->LoadEventProject(path.c_str());
            }
        }
    }
    if (XmlView defaults{audio->GetNode("DefaultMusic")}) {
        AudioPlayDefault(*speakerMgr, ISpeakerMgr::kDefaultMusic, AudioAttribute(*defaults, "Path"),
                         AudioAttribute(*defaults, "CueName"));
        AudioPlayDefault(*speakerMgr, ISpeakerMgr::kDefaultEffect, AudioAttribute(*defaults, "EffectPath"),
                         AudioAttribute(*defaults, "EffectCueName"));
    }
}

}  // namespace zubo::world
