#pragma once

#include <vector>

#include "engine/collision/interface/i_scene_col.h"

namespace zubo::collision {

// The one answer object of a scene world's queries.
class ColResult final : public IColResult {
public:
    bool IsHit() const override { return hit; }
    Vector3 GetHitPoint() const override { return point; }
    Vector3 GetHitNormal() const override { return normal; }
    uint32_t GetHitColor() const override { return colour; }
    int32_t GetObjectCount() const override { return static_cast<int32_t>(objects.size()); }
    IColObject* GetObject(int32_t index) const override;
    float GetHitFraction() const override { return fraction; }

    // Every query starts here: no hit, colour 0, no objects; the point, normal and fraction stay.
    void Clear();
    // A closest hit.
    void SetHit(const Vector3& hitPoint, const Vector3& hitNormal, float hitFraction, uint32_t hitColour,
                IColObject* object);
    // Hits without a point of their own.
    void AddObject(IColObject* object);
    void SetHitFlag(bool on) { hit = on; }

private:
    Vector3 point;
    Vector3 normal;
    std::vector<IColObject*> objects;
    float fraction = 0.0f;
    bool hit = false;
    uint32_t colour = 0;
};

}  // namespace zubo::collision
