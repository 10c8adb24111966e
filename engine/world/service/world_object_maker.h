#pragma once

#include "engine/world/space/i_model_object_maker.h"

namespace zubo::world {

class ISpeakerFactory;

// The world's objects for model sockets: a path with a colon ("project.ext:event") is a speaker of
// the event after it, a ".sfx" path an effect, any other path a model with its own natural child
// objects. Objects come from a loaded template (mesh or effect data) when one is given, else from the
// file. Models and effects may also be made in the background by a creation task on the asynchronous
// loader's worker; speakers are made at once on the main thread.
class WorldObjectMaker final : public IModelObjectMaker {
public:
    explicit WorldObjectMaker(ISpeakerFactory* speakers = nullptr) : speakers(speakers) {}

    void SetSpeakerFactory(ISpeakerFactory* factory) { speakers = factory; }

    ISpaceObject* CreateObject(const char* path, common::AsyncData* loadedTemplate, bool visible) override;
    common::AsyncData* LoadTemplate(const char* path) override;
    common::AsyncData* StartObject(const char* path, common::AsyncData* loadedTemplate, bool visible) override;
    ISpaceObject* TakeObject(common::AsyncData& task) override;
    void PlaySpeaker(ISpaceObject& speaker, bool play) override;

private:
    ISpeakerFactory* speakers;
};

}  // namespace zubo::world
