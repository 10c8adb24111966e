#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector2.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class ICamera;

// One of the editor's three handles: arrows along the world axes (position, scale) or rings about them
// (rotation), placed at the edited object. A screen point selects the axis whose image lies nearest to it;
// dragging follows the point along that axis or round that ring and hands out the change as a matrix.
// Screen points are pixels of the camera's main target, as picking and world_to_screen take them. Main thread.
class Gizmo {
public:
    enum class Kind : uint8_t { Position, Rotation, Scale };
    static constexpr float kDefaultScale = 3.4f;
    // How near, in pixels, a point must come to an axis's image to select it.
    static constexpr float kSnapPixels = 8.0f;
    static constexpr int32_t kRingSegments = 48;
    static constexpr uint32_t kAxisColors[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    static constexpr uint32_t kHighlightColor = 0xFFFFFF00u;

    explicit Gizmo(Kind kind) : kind(kind) {}

    // The process's three handles, made on first use: 0 position, 1 rotation, 2 scale; null above 2.
    static Gizmo* Get(uint32_t index);
    // The handles' world length is this times the display factor of Update; one value for all three.
    static void SetScale(float scale);
    static float GetScale();

    Kind GetKind() const { return kind; }
    void SetVisible(bool on) { visible = on; }
    bool IsVisible() const { return visible; }
    void SetPosition(const Vector3& at) { position = at; }
    const Vector3& GetPosition() const { return position; }
    // The display factor (1 at first): an editor keeps the handles' screen size with the camera distance.
    void Update(float factor) { displayFactor = factor; }
    float GetLength() const { return GetScale() * displayFactor; }
    // The selected axis (0 x, 1 y, 2 z); -1 for none.
    int32_t GetHighlight() const { return highlight; }

    // A hidden handle selects nothing. Otherwise the axis whose arrow or ring comes nearest the point
    // within kSnapPixels becomes the highlight; true when one does.
    bool SnapTest(ICamera& camera, const Vector2& point);
    // Starts on the highlighted axis; nothing without one or while hidden.
    void StartDragging(ICamera& camera, const Vector2& point);
    // The change since the previous point: a move along the axis, a turn about it through the handle's
    // position, or a stretch along it. Position handles move with their object. The identity while not
    // dragging or where the point's ray runs along the axis or in the ring's plane.
    Matrix DoDragging(ICamera& camera, const Vector2& point);
    void EndDragging() { dragging = false; }
    bool IsDragging() const { return dragging; }

    // The world segments the handle is drawn with, each with its colour.
    struct Segment {
        Vector3 from;
        Vector3 to;
        uint32_t color;
    };
    void GetSegments(std::vector<Segment>& out) const;

private:
    // The axis parameter of the point of the axis nearest the point's ray; false when they run alike.
    bool AxisParameter(ICamera& camera, const Vector2& point, int32_t axis, float& t) const;
    // The angle about the axis of where the point's ray meets the ring's plane; false when it does not.
    bool RingAngle(ICamera& camera, const Vector2& point, int32_t axis, float& angle) const;

    Kind kind;
    bool visible = false;
    Vector3 position{0.0f, 0.0f, 0.0f};
    float displayFactor = 1.0f;
    int32_t highlight = -1;
    bool dragging = false;
    // The axis parameter or ring angle of the last drag point.
    float dragValue = 0.0f;
};

}  // namespace zubo::world
