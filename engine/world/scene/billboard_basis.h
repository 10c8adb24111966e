#pragma once

#include <array>
#include <cstdint>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// The camera's basis of one frame and the orientations billboards take from it. An orientation's rows
// are the object's right, up and forward axes in the world; a quad in its local x-y plane then lies
// flat to the screen for types 1 and 3. By type:
// 1 the camera's own axes (forward, and up as the camera rolls); 2 upright about the world's y axis,
// facing along the camera's forward laid flat; 3 the camera's forward with the world's y as up (no
// roll); 4 turned about the camera's up towards the object (forward: the camera-to-object direction
// without its part along up); 5 turned about the camera's forward (up: the camera-to-object direction
// without its part along forward). Types 1 to 3 are built once a frame and shared; 4 and 5 per object.
// Where a direction degenerates, the camera's forward (or up) stands in. Main thread.
class BillboardBasis {
public:
    static constexpr int32_t kFirstType = 1;
    static constexpr int32_t kLastType = 5;

    // Takes the camera's world placement: its position, and its up (0, 1, 0) and forward (0, 0, 1) placed
    // by it relative to the position, normalised when not zero. Forgets the orientations built before.
    void Prepare(const Matrix& cameraWorld);
    bool IsPrepared() const { return prepared; }
    // False (out untouched) for a type outside 1 to 5.
    bool Orient(int32_t type, const Vector3& objectPosition, math3d::Matrix3& out);

    const Vector3& GetPosition() const { return position; }
    const Vector3& GetUp() const { return up; }
    const Vector3& GetForward() const { return forward; }

private:
    math3d::Matrix3 Build(int32_t type, const Vector3& objectPosition) const;

    bool prepared = false;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    std::array<bool, 3> built{};
    std::array<math3d::Matrix3, 3> cached{};
};

}  // namespace zubo::world
