// The scene's makers of the objects that draw or sound: each asks its kind's factory and adds the new
// object to the scene, releasing it again when the scene refuses it.
#include "engine/world/effects/decal_factory.h"
#include "engine/world/objects/prim_object.h"
#include "engine/world/objects/prim_object_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/objects/sim_ui_factory.h"
#include "engine/world/objects/sim_ui_object.h"
#include "engine/world/objects/space_lines.h"
#include "engine/world/objects/space_lines_factory.h"
#include "engine/world/objects/speaker_factory.h"
#include "engine/world/objects/text_object.h"

namespace zubo::world {
namespace {

// Gives the caller either an object the scene has taken or null, so no maker below has a failure
// path of its own and a caller has nothing to release when it gets null. T stays the concrete type
// the factory returned, which lets each maker return its own object class without a cast.
template <typename T>
T* Added(Scene& scene, T* object) {
    if (object == nullptr)
        return nullptr;
    // A refused object still carries the reference its factory handed over. The caller is only
    // told null and could never release it, so that has to happen here.
    if (!scene.AddObject(object)) {
        object->Release();
        return nullptr;
    }
    return object;
}

}  // namespace

SpaceLines* Scene::CreateLine(uint8_t kind, bool perVertexColor, const uint32_t* color) {
    return Added(*this, SpaceLinesFactory::Instance().Create(kind, perVertexColor, color));
}

// Here the maker is a member of this scene, not a process-wide instance as in the other functions,
// so primMgr must already exist when this is called.
PrimObject* Scene::CreatePrimObject(uint32_t primitiveType, uint32_t layout, uint8_t flag, bool ownRenderData) {
    return Added(*this, primMgr->Create(primitiveType, layout, flag, ownRenderData));
}

TextObject* Scene::CreateTextObject(const char* text, render::IFont* font, uint32_t flags) {
    return Added(*this, TextObjectFactory::Instance().Create(text, font, flags));
}

SimUiObject* Scene::CreateSimUiFromTexture(render::ITexture* texture, int32_t depth) {
    return Added(*this, SimUiObjectFactory::Instance().CreateFromTexture(texture, depth));
}

SimUiObject* Scene::CreateSimUiFromTextureGroup(render::ITextureGroup* group, int32_t depth) {
    return Added(*this, SimUiObjectFactory::Instance().CreateFromTextureGroup(group, depth));
}

IDecalObject* Scene::CreateDecal(render::ITexture* texture) {
    return Added(*this, DecalObjFactory::Instance().CreateDecal(texture));
}

ISpeaker* Scene::CreateSpeaker(const char* path, bool isCue, int32_t soundMode, bool autoPlay) {
    return Added(*this, SpeakerFactory::Instance().CreateSpeaker(path, isCue, soundMode, autoPlay));
}

}  // namespace zubo::world
