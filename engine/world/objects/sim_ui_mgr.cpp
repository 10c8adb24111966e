/*
 * Keeps the objects in a list ordered by depth, beside a map from each depth to its count and last
 * object, so an insertion needs no walk of the list. Insert stores the object's position in the
 * object itself, and Erase relies on it. Render sorts the visible objects, has Place work out a
 * screen point and depth for each, and lets the object's DrawItems fill the one shared batch. The
 * batch has to be Reset before the first object draws and flushed after the last.
 */
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/objects/sim_ui_mgr.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_object_scene.h"
#include "engine/world/objects/sim_ui_batch.h"
#include "engine/world/objects/sim_ui_object.h"

namespace zubo::world {
SimUiObjectMgr::SimUiObjectMgr(IObjectScene& scene) : SimpleMgr("SimUiObject", kSimUiObject), scene(scene) {}

// Objects still in the list can outlive the manager; with the pointer cleared, their SetDepth no
// longer calls Resort on it.
SimUiObjectMgr::~SimUiObjectMgr() {
    for (SimUiObject* object : ordered)
        object->manager = nullptr;
}

void SimUiObjectMgr::Release() {
    if (batch != nullptr)
        batch->Release();
    SimpleMgr::Release();
}

// The depth order follows the base's set: an object the base refuses is not inserted, which also
// keeps the downcast to objects the base has accepted.
bool SimUiObjectMgr::Add(ISpaceObject* object) {
    if (!SimpleMgr::Add(object))
        return false;
    Insert(static_cast<SimUiObject*>(object));
    return true;
}

bool SimUiObjectMgr::Remove(ISpaceObject* object) {
    if (!SimpleMgr::Remove(object))
        return false;
    Erase(static_cast<SimUiObject*>(object));
    return true;
}

void SimUiObjectMgr::DumpStatistics(utils::IXmlDoc& parent) {
    if (utils::IXmlDoc* element = AddCountElement(parent, "SimUiObjectMgr"))
        element->Release();
}

// Places the object behind the others of its depth, so equal depths keep insertion order. With
// depths 1 and 5 present, a new 3 finds 5 as the next larger, steps back to 1 and goes right after
// the last object of depth 1.
void SimUiObjectMgr::Insert(SimUiObject* object) {
    const int32_t depth = object->GetDepth();
    auto same = depths.find(depth);
    std::list<SimUiObject*>::iterator at;
    if (same != depths.end()) {
        at = std::next(same->second.second);
    } else {
        // The first of its depth goes where the next larger depth begins.
        auto larger = depths.upper_bound(depth);
        at = larger == depths.begin() ? ordered.begin() : std::next(std::prev(larger)->second.second);
    }
    const auto placed = ordered.insert(at, object);
    // A new depth starts from a zero count, so its first object makes it 1; the newcomer is the
    // last of its depth in either case.
    auto& entry = depths[depth];
    entry = {entry.first + 1, placed};
    object->manager = this;
    object->place = placed;
    object->placedDepth = depth;
}

void SimUiObjectMgr::Erase(SimUiObject* object) {
    if (object->manager != this)
        return;
    // Looked up by placedDepth, because SetDepth has already changed the object's own depth when
    // it calls Resort.
    auto entry = depths.find(object->placedDepth);
    if (entry != depths.end()) {
        if (entry->second.first <= 1) {
            depths.erase(entry);
        } else {
            // With two or more objects of this depth, the one before the last has the same depth
            // and becomes the new last. This must happen before the list erase invalidates the
            // iterator.
            if (entry->second.second == object->place)
                entry->second.second = std::prev(object->place);
            --entry->second.first;
        }
    }
    ordered.erase(object->place);
    object->manager = nullptr;
}

void SimUiObjectMgr::Resort(SimUiObject* object) {
    Erase(object);
    Insert(object);
}

// The sort key of Render: the depth in view space through the same transform Place picks, or 0
// without a node or render camera.
float SimUiObjectMgr::ViewZ(SimUiObject& object, ICamera& camera) {
    ISpaceNode* node = object.GetSpaceNode();
    render::ICameraBase* renderCamera = camera.GetRenderCamera();
    if (node == nullptr || renderCamera == nullptr)
        return 0.0f;
    Vector3 view;
    if (!object.IsAffectedByCamera())
        camera.WorldToCamera(node->GetWorldPosition(), view);
    else
        renderCamera->WorldToView(node->GetWorldPosition(), view);
    return view.z;
}

// Screen-space objects need no camera and get depth 0; the others need a node, an eye node and a
// render camera.
bool SimUiObjectMgr::Place(SimUiObject& object, ICamera* camera, Vector2& point, float& depth, bool& autoScaling) {
    autoScaling = false;
    if (!scene.IsSimUiVisible())
        return false;
    if (object.GetSpaceType() == ISimUiObject::kSpaceScreen) {
        object.GetScreenPos(&point);
        depth = 0.0f;
        return true;
    }
    ISpaceNode* node = object.GetSpaceNode();
    ISpaceNode* eye = camera != nullptr ? camera->GetSpaceNode() : nullptr;
    render::ICameraBase* renderCamera = camera != nullptr ? camera->GetRenderCamera() : nullptr;
    if (node == nullptr || eye == nullptr || renderCamera == nullptr)
        return false;
    const Vector3 position = node->GetWorldPosition();
    const float culling = object.GetCullingDistance();
    const float rate = object.GetAutoScaleRate();
    if (culling > 0.0f || rate > 0.0f) {
        const float squared = (position - eye->GetWorldPosition()).LengthSquared();
        // Compared as squares to spare the root: a culling distance of 10 drops an object at
        // distance 12, as 144 > 100. Zero or less turns culling off.
        if (culling > 0.0f && squared > culling * culling)
            return false;
        if (rate > 0.0f) {
            const float distance = std::sqrt(squared);
            if (distance == 0.0f)
                return false;
            // The scale falls with distance: rate 10 at distance 20 gives 0.5. The upper limit
            // counts only when positive and is applied last, so it wins over a larger minimum.
            float scale = std::max(object.GetMinScale(), rate / distance);
            if (object.GetMaxScale() > 0.0f && scale > object.GetMaxScale())
                scale = object.GetMaxScale();
            object.SetScale({scale, scale});
            autoScaling = true;
        }
    }
    Vector3 view;
    if (!object.IsAffectedByCamera())
        camera->WorldToCamera(position, view);
    else
        renderCamera->WorldToView(position, view);
    if (!renderCamera->ViewToScreenOnTarget(view, point, kMainRenderTarget))
        return false;
    float nearZ = 0.0f, farZ = 0.0f;
    camera->GetZRange(nearZ, farZ);
    const bool orthographic = camera->IsOrthographic();
    // A point on the eye or a depth range of no depth has no depth value.
    if (farZ == nearZ || (!orthographic && view.z == 0.0f))
        return false;
    // Both forms map the near plane to -1 and the far plane to 1. In perspective with near 1 and
    // far 101, z = 1 gives (102 - 202) / 100 = -1 and z = 101 gives (102 - 2) / 100 = 1.
    depth = orthographic ? (2.0f * view.z - (nearZ + farZ)) / (farZ - nearZ)
                         : ((nearZ + farZ) - 2.0f * farZ * nearZ / view.z) / (farZ - nearZ);
    return true;
}

void SimUiObjectMgr::Render(render::ISceneContext& context) {
    auto* renderer = EngineRenderer();
    if (renderer == nullptr)
        return;
    if (batch == nullptr)
        batch = std::make_unique<SimUiBatch>(*renderer);
    batch->Reset(context, queue);
    ICamera* camera = scene.GetActiveCamera();
    drawn.clear();
    for (SimUiObject* object : ordered) {
        if (object->IsVisible())
            drawn.push_back(object);
    }
    if (sorting && camera != nullptr) {
        // Farther objects first within a depth.
        keyed.clear();
        for (SimUiObject* object : drawn)
            keyed.emplace_back(ViewZ(*object, *camera), object);
        // Stable, so objects equal in depth and distance keep their list order and do not swap
        // from frame to frame.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (a.second->GetDepth() != b.second->GetDepth())
                return a.second->GetDepth() < b.second->GetDepth();
            return a.first > b.first;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            drawn[i] = keyed[i].second;
    }
    SimUiFrame frame;
    frame.batch = batch.get();
    frame.resolutionScale = queue == kAfterPostProcessQueue ? 1.0f : renderer->GetRedirectScale();
    // The viewport does not change within the frame: asked once, its absence still skips each object.
    int32_t width = 0, height = 0;
    const bool haveViewport = !drawn.empty() && renderer->GetViewportSize(&width, &height);
    frame.viewportWidth = static_cast<float>(width);
    frame.viewportHeight = static_cast<float>(height);
    for (SimUiObject* object : drawn) {
        Vector2 point;
        float depth = 0.0f;
        bool autoScaling = false;
        if (!Place(*object, camera, point, depth, autoScaling))
            continue;
        if (!haveViewport) {
            common::LogError("fail to get viewport size when render simui");
            continue;
        }
        object->DrawItems(frame, point, depth, autoScaling);
    }
    batch->Flush();
}

}  // namespace zubo::world
