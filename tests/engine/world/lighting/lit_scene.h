/*
 * Gives tests a root node with an active camera and lights at chosen points: in the scene, on a
 * node outside it, or on no node at all. Each object made here goes into one list, and the
 * destructor works through that list, so a test only borrows the pointers and must not release
 * them.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/world/lighting/light.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/node_test_support.h"
#include "tests/engine/world/null_object_scene.h"

namespace zubo::world::testing {

// A scene of lights and an active camera on nodes under its root, as the light order sees them; lights
// made off the scene hang on nodes of their own, or on none. It releases all it made.
class LitScene final : public RecordingNodeScene, public NullObjectScene {
public:
    LitScene() : RecordingNodeScene(journal) {
        root->SetScene(this);
        Camera* camera = CameraFactory::Instance().CreateCamera();
        cameraNode = Place(camera, {0, 0, 0});
        SetActiveCamera(camera);
        made.push_back(camera);
    }
    ~LitScene() {
        for (ISpaceObject* object : made) {
            if (auto* node = static_cast<SpaceNode*>(object->GetSpaceNode())) {
                // The object is detached before its node is released, so that the node does not
                // take it along and the release below stays the only one.
                node->DetachObject();
                if (ISpaceNode* parent = node->GetParent())
                    static_cast<SpaceNode*>(parent)->RemoveChild(node);
                node->Release();
            }
            object->Release();
        }
        // The root goes last, once the placed nodes have been taken off it.
        root->Release();
    }

    enum class Where { kInScene, kOffScene, kNoNode };
    // With kNoNode the position is ignored and the light stays without a node, so the destructor
    // has only the light to release.
    Light* AddLight(int32_t kind, const Vector3& at, int32_t priority = 0, Where where = Where::kInScene) {
        Light* light = LightFactory::Instance().Create(kind);
        light->SetPriority(priority);
        if (where == Where::kInScene) {
            Place(light, at);
        } else if (where == Where::kOffScene) {
            SpaceNode* node = SpaceNode::Create("loose");
            node->AttachObject(light);
            node->SetPosition(at);
        }
        made.push_back(light);
        return light;
    }
    void MoveCamera(const Vector3& at) { cameraNode->SetPosition(at); }

    Journal journal;
    SpaceNode* root = SpaceNode::Create("root");
    SpaceNode* cameraNode = nullptr;
    std::vector<ISpaceObject*> made;

private:
    SpaceNode* Place(ISpaceObject* object, const Vector3& at) {
        SpaceNode* node = SpaceNode::Create("placed");
        node->AttachObject(object);
        root->AddChild(static_cast<ISpaceNode*>(node), false);
        node->SetPosition(at);
        return node;
    }
};

}  // namespace zubo::world::testing
