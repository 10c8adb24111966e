#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>

#include "engine/math3d/vector3.h"
#include "engine/world/space/i_lod_groups.h"

namespace zubo::world {

class IObjectScene;

// A scene's level-of-detail manager: the models and effects that take part in level of detail, the
// named settings (four thresholds by the name's id) they refer to by group name, and the periodic
// level update, which runs on even values of a countdown from the interval (10 when below 1) and
// recomputes levels when it reads 10. Owned by its scene. Main thread.
class LODGroup final : public ILodGroups {
public:
    using Thresholds = std::array<float, 4>;
    static constexpr int32_t kDefaultCountdown = 10;

    explicit LODGroup(IObjectScene* scene) : scene(scene) {}

    // ILodGroups: a visible object is a model of level of detail or nothing to the manager.
    void Join(IVisibleObject* object) override;
    void Register(IVisibleObject* object) override;
    void Unregister(IVisibleObject* object) override;
    bool AddEffect(ILodEffect* effect) override;
    bool RemoveEffect(ILodEffect* effect) override;

    // A model joining under a group that names settings takes their thresholds; false for null or a
    // member, which keeps its own (a script may have changed them since).
    bool AddModel(ILodModel* model);
    bool RemoveModel(ILodModel* model);
    // False for a null name or one that has settings (which stay).
    bool AddSettings(const char* name, const Thresholds& thresholds);
    bool RemoveSettings(const char* name);
    bool GetSettings(const char* name, Thresholds& out) const;
    // Stores the thresholds and re-levels the group's members from the active camera at once.
    bool SetSettings(const char* name, const Thresholds& thresholds);
    void SetInterval(int32_t value) { interval = value; }
    int32_t GetInterval() const { return interval; }

    // Re-levels every member, or those of the filter's group, from the viewer (the world's fixed viewer
    // when it is switched on).
    void Update(const Vector3& viewer, const char* filter, bool recompute);
    // Once per scene update.
    void Tick(const Vector3& viewer);
    void Clear();

    void SetEnabled(bool on) { enabled = on; }
    int32_t GetCountdown() const { return countdown; }
    size_t GetModelCount() const { return models.size(); }
    size_t GetEffectCount() const { return effects.size(); }

private:
    int32_t FadeSpeed() const { return interval < 1 ? 2 : interval; }

    bool enabled = true;
    IObjectScene* scene;
    std::set<ILodModel*> models;
    std::set<ILodEffect*> effects;
    int32_t countdown = 0;
    std::map<uint32_t, Thresholds> settings;
    int32_t interval = -1;
};

}  // namespace zubo::world
