// The scene's cameras and lights: making them, the active camera and the time of day.
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/lighting/light.h"
#include "engine/world/lighting/light_mgr.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_values.h"

namespace zubo::world {

// Returns null when the camera cannot be made or the scene does not take it. The scene's default
// near and far distances are set before it is added.
ICamera* Scene::CreateCamera(bool activate) {
    Camera* camera = CameraFactory::Instance().CreateCamera();
    if (camera == nullptr)
        return nullptr;
    camera->SetZRange(defaultNear, defaultFar);
    if (!AddObject(camera)) {
        // Nobody else will get this camera, so the factory's object is given back here.
        camera->Release();
        return nullptr;
    }
    if (activate)
        SetActiveCamera(camera);
    return camera;
}

Light* Scene::CreateLight(int32_t kind) {
    Light* light = LightFactory::Instance().Create(kind);
    if (light == nullptr)
        return nullptr;
    if (!AddObject(light)) {
        light->Release();
        return nullptr;
    }
    // Set only once the light is in the scene; a light that failed to join changes nothing.
    lightsChanged = true;
    return light;
}

// Null clears the active camera. A camera with no space node is added to this scene first, while
// one whose node belongs to another scene is refused. On failure the previous active camera stays.
bool Scene::SetActiveCamera(ICamera* camera) {
    if (camera == nullptr) {
        activeCamera = nullptr;
        return true;
    }
    if (camera->GetSpaceNode() == nullptr && !AddObject(camera)) {
        common::LogError("Unable to add camera into scene");
        return false;
    }
    // Asked again because AddObject may just have given the camera its node.
    ISpaceNode* node = camera->GetSpaceNode();
    if (node == nullptr || node->GetScene() != this) {
        common::LogError("Scene::SetActiveCamera failed: camera is not in the scene!");
        return false;
    }
    activeCamera = camera;
    return true;
}

void Scene::SetDayTime(float seconds) {
    dayTime = seconds;
    lightMgr->UpdateDayTime(seconds);
}

// Stores only the active camera's world position. An existing "CameraMgr" element is reused, and
// without an active camera in a node nothing is written.
void Scene::WriteCameraMgr(utils::IXmlDoc& node) {
    ISpaceNode* cameraNode = activeCamera != nullptr ? activeCamera->GetSpaceNode() : nullptr;
    if (cameraNode == nullptr)
        return;
    XmlView element{node.GetNode("CameraMgr")};
    if (element == nullptr)
        element.reset(node.AddChild("CameraMgr"));
    if (element == nullptr)
        return;
    const Vector3 position = cameraNode->GetWorldPosition();
    const float value[3] = {position.x, position.y, position.z};
    XmlWriteVector3(*element, nullptr, "position", value);
}

}  // namespace zubo::world
