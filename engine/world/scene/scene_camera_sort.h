#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::world {

class ISpaceObject;
class IVisibleObject;

// The two ways transparent objects are ordered from the camera: by the distance to its position, or by
// the depth along its view direction (the `world` module's SORT_CAMERA_DISTANCE and SORT_CAMERA_Z_RANGE).
enum class CameraSortWay : uint8_t { kDistance = 0, kZRange = 1 };

// The way the world's switch for the camera's projection chooses: `world`/OrthoCameraSort for an
// orthographic camera, `world`/PerspectCameraSort otherwise; on, the depth along the view.
CameraSortWay ChooseCameraSortWay(bool orthographic);

// One object of the transparent list: its sort key from the camera and whether the model pass draws it.
struct TransparentRecord {
    static constexpr uint8_t kModel = 1;

    ISpaceObject* object = nullptr;
    float distance = 0.0f;
    uint8_t flag = 0;
    // The object's place in the sorted objects.
    uint32_t place = 0;
};

// A scene's camera-sort step: of the objects its view draws one by one, those that are transparent go
// into the transparent list, back to front; objects of equal keys keep the view's order, so a tie does
// not flicker from frame to frame. The list and the marks keep their storage across frames. Main thread.
class SceneCameraSort {
public:
    // The keys are the objects' own sort operations, from the eye along the unit forward direction.
    void Sort(const std::vector<ISpaceObject*>& objects, const Vector3& eye, const Vector3& forward, CameraSortWay way);
    // Sort in steps, for a walk over the objects that does more on the way: Begin for the count, Offer for
    // each object in place order (its visible face given; null for none), which tells whether it was listed,
    // then Finish.
    void Begin(size_t count);
    bool Offer(size_t place, ISpaceObject* object, IVisibleObject* visible, const Vector3& eye, const Vector3& forward,
               CameraSortWay way);
    void Finish();
    const std::vector<TransparentRecord>& GetList() const { return list; }
    // Whether the object at that place of the last sorted objects went into the list.
    bool IsListed(size_t place) const { return place < listed.size() && listed[place] != 0; }
    void Clear();

private:
    std::vector<TransparentRecord> list;
    std::vector<uint8_t> listed;
};

}  // namespace zubo::world
