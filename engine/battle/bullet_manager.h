#pragma once

#include <cstdint>

#include "engine/battle/bullet.h"
#include "engine/battle/manager_base.h"

namespace zubo::game {

class StateDigest;

// Bullet statuses as the scripts read them.
inline constexpr int32_t kBulletHitted = 1;
inline constexpr int32_t kBulletApproaching = 0;
inline constexpr int32_t kBulletDestroyed = -1;

// The battlefield's bullets by id, stepped after the buildings. Arrived bullets stay until the
// scripts remove them.
class BulletManager : public ManagerBase<Bullet> {
public:
    using ManagerBase<Bullet>::ManagerBase;

    // False, with a log line, for an id already taken or a missing source or target.
    bool AddBullet(const BulletRegistrationInfo& record);
    int32_t GetBulletStatus(int32_t id) const;
    void Update();
    // Guided bullets on the unit are deleted; smart ones fly on to where it was.
    void OnUnitRemoved(int32_t id);
    uint64_t GetMemoryUsed() const override;
    void Digest(StateDigest& digest) const;
};

}  // namespace zubo::game
