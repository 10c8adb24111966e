/*
 * Turns a path, or a template loaded for it, into a speaker, an effect or a model, at once or
 * through a background task. LoadTemplate yields data that can be handed to CreateObject in place
 * of reading the file again. StartObject and TakeObject are the two halves of the background way:
 * the first starts a task, the second takes the finished object out of it.
 */
#include "engine/world/service/world_object_maker.h"

#include <cstring>
#include <strings.h>

#include "engine/game/async_data.h"
#include "engine/world/model_objects/space_object_creation_task.h"
#include "engine/world/space/world_services.h"
#include "engine/world/space/i_speaker.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/sfx/sfx_file_data.h"

namespace zubo::world {
namespace {

// As the world's background creation makes socket effects: from the world's first random stream,
// looping as the description says.
constexpr bool kGeneratorStream = true;
constexpr uint32_t kSocketEffectFlags = SfxBase::kFlagLoopFromData;

// The last dot decides and case does not matter: "fire.SFX" is an effect, "fire.sfx.gim" is not,
// and neither is a path without a dot.
bool NamesAnEffect(const char* path) {
    const char* extension = std::strrchr(path, '.');
    return extension != nullptr && strcasecmp(extension, ".sfx") == 0;
}

}  // namespace

ISpaceObject* WorldObjectMaker::CreateObject(const char* path, common::AsyncData* loadedTemplate, bool visible) {
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    ISpaceObject* made = nullptr;
    // The colon is tested first, so "a.sfx:hit" makes a speaker of "hit" even when a template is
    // given.
    if (const char* colon = std::strchr(path, ':')) {
        made = speakers != nullptr ? speakers->CreateSpeaker(colon + 1, false, 0, false) : nullptr;
    } else if (auto* mesh = dynamic_cast<MeshData*>(loadedTemplate)) {
        // Loaded data outranks the extension: mesh or effect data is used whatever the path ends
        // in. A template of neither type is ignored and the path decides.
        made = ModelFactory::Instance().CreateModel(mesh, true, true, 0);
    } else if (loadedTemplate != nullptr && dynamic_cast<SfxFileData*>(loadedTemplate) != nullptr) {
        made = SfxFactory::Instance().CreateSfxFromData(loadedTemplate, kGeneratorStream, kSocketEffectFlags);
    } else if (NamesAnEffect(path)) {
        made = SfxFactory::Instance().CreateSfx(path, kGeneratorStream, kSocketEffectFlags);
    } else {
        made = ModelFactory::Instance().CreateModelFromFile(path, true);
    }
    if (made != nullptr) {
        // An object without a visible side is returned as it is, with the visible argument unused.
        if (IVisibleObject* shown = made->AsVisibleObject())
            shown->SetVisible(visible, false, false);
    }
    return made;
}

common::AsyncData* WorldObjectMaker::LoadTemplate(const char* path) {
    // A speaker path has no template, so CreateObject has to work from the path alone.
    if (path == nullptr || path[0] == '\0' || std::strchr(path, ':') != nullptr)
        return nullptr;
    common::AsyncData* data = nullptr;
    if (NamesAnEffect(path))
        data = SfxDataMgr::Instance().CreateRes(path, SfxDataMgr::kLoadNow);
    else
        data = ModelFactory::LoadMeshData(path);
    // Data that did not reach the loaded state is released here, so a non-null result is loaded
    // and its reference passes to the caller.
    if (data != nullptr && data->GetState() != common::AsyncData::kLoaded) {
        data->Release();
        return nullptr;
    }
    return data;
}

common::AsyncData* WorldObjectMaker::StartObject(const char* path, common::AsyncData*, bool) {
    const uint32_t type = SpaceObjectCreationTask::ResourceTypeOfPath(path);
    if (path == nullptr || path[0] == '\0' || type == 0 || GetWorldServices().asyncLoader == nullptr)
        return nullptr;
    auto* task = new SpaceObjectCreationTask;
    // Path, priority and type must be set before Start, because from then on the work may run on
    // the loader's worker.
    task->Init(path, SpaceObjectCreationTask::kWorldPriority, type);
    task->Start();
    return task;
}

ISpaceObject* WorldObjectMaker::TakeObject(common::AsyncData& task) {
    auto* creation = dynamic_cast<SpaceObjectCreationTask*>(&task);
    ISpaceObject* made = creation != nullptr ? creation->TakeResult() : nullptr;
    if (made != nullptr) {
        // StartObject ignores its visible argument, so an object made in the background is always
        // switched to visible here.
        if (IVisibleObject* shown = made->AsVisibleObject())
            shown->SetVisible(true, false, false);
    }
    return made;
}

void WorldObjectMaker::PlaySpeaker(ISpaceObject& speaker, bool play) {
    // For an object that is no speaker the cast gives null and the call does nothing.
    auto* sound = dynamic_cast<ISpeaker*>(&speaker);
    if (sound == nullptr)
        return;
    if (play)
        sound->Play();
    else
        sound->Stop();
}

}  // namespace zubo::world
