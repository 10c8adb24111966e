// The model's own looping sound and its sound settings.
#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {

// Passes the change on to effects hanging directly on the model's sockets; deeper nodes are not
// visited. An unchanged value returns before the walk.
void Model::SetFirstPerson(bool on) {
    if (soundSettings.firstPerson == on)
        return;
    soundSettings.firstPerson = on;
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        ISpaceNode* child = node->GetChild(i);
        // These defaults make a child that reports no binding fail the test below.
        uint16_t socket = 0xFFFF;
        uint32_t bindType = 0;
        if (child == nullptr)
            continue;
        child->GetBindInfo(&socket, nullptr, nullptr, &bindType);
        if (socket == 0xFFFF || bindType != SocketObjectMgr::kBindToSocket)
            continue;
        if (auto* effect = dynamic_cast<SfxBase*>(child->GetObject()))
            effect->SetFirstPerson(on);
    }
}

// Disabling works only for the index in force. After enabling 3 and then 5, disabling 3 changes
// nothing, and disabling 5 sets -1.
void Model::SetAudioReplaceIndex(int32_t index, bool enable) {
    if (enable)
        soundSettings.replaceIndex = index;
    else if (soundSettings.replaceIndex == index)
        soundSettings.replaceIndex = -1;
}

void Model::PlayModelSound(const char* path) {
    // The old sound stops before the path is checked, so a null or empty path simply silences the
    // model.
    StopModelSound();
    auto* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    if (audio == nullptr || path == nullptr || *path == '\0')
        return;
    float at[3] = {};
    if (ISpaceNode* node = GetSpaceNode()) {
        const Vector3& position = node->GetWorldPosition();
        at[0] = position.x;
        at[1] = position.y;
        at[2] = position.z;
    }
    // A setting of 0 or less is handed to the audio system as -1.
    const float distance = soundSettings.audioDistance > 0.0f ? soundSettings.audioDistance : -1.0f;
    // Clearing the handle on failure keeps StopModelSound and MoveModelSound from using a sound
    // that never started.
    if (!audio->PlayEvent(path, volume, at, &modelSound, nullptr, distance))
        modelSound = nullptr;
}

void Model::StopModelSound() {
    if (modelSound == nullptr)
        return;
    // The model holds a reference to the playing sound, so stopping it is not enough: the
    // reference is given back and the pointer cleared.
    modelSound->Stop();
    modelSound->Release();
    modelSound = nullptr;
}

// The sound follows the model's node.
void Model::MoveModelSound() {
    ISpaceNode* node = modelSound != nullptr ? GetSpaceNode() : nullptr;
    if (node == nullptr)
        return;
    const Vector3& position = node->GetWorldPosition();
    const float at[3] = {position.x, position.y, position.z};
    modelSound->Set3DAttributes(at, nullptr);
}

}  // namespace zubo::world
