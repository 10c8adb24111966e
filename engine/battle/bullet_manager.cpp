#include "engine/battle/bullet_manager.h"

#include "engine/battle/battle_log.h"
#include "engine/battle/state_digest.h"

namespace zubo::game {

bool BulletManager::AddBullet(const BulletRegistrationInfo& record) {
    if (objects.contains(record.id)) {
        BattleLog(kBattleLogRejected, "id_target = %d already exist", record.id);
        return false;
    }
    std::unique_ptr<Bullet> bullet = MakeBullet(record, field);
    if (!bullet) {
        return false;
    }
    objects.emplace(record.id, std::move(bullet));
    return true;
}

int32_t BulletManager::GetBulletStatus(int32_t id) const {
    const Bullet* bullet = Find(id);
    if (bullet == nullptr) {
        return kBulletDestroyed;
    }
    return bullet->FlightState() == kBulletArrived ? kBulletHitted : kBulletApproaching;
}

void BulletManager::Update() {
    for (const auto& [id, bullet] : objects) {
        if (bullet->FlightState() != kBulletArrived) {
            bullet->Step();
        }
    }
}

void BulletManager::OnUnitRemoved(int32_t id) {
    for (auto it = objects.begin(); it != objects.end();) {
        it = it->second->OnUnitRemoved(id) ? objects.erase(it) : std::next(it);
    }
}

uint64_t BulletManager::GetMemoryUsed() const {
    uint64_t total = 16;
    for (const auto& [id, bullet] : objects) {
        total += bullet->GetMemoryUsed();
    }
    return total;
}

void BulletManager::Digest(StateDigest& digest) const {
    digest.AddU32(static_cast<uint32_t>(objects.size()));
    for (const auto& [id, bullet] : objects) {
        digest.AddI32(id);
        for (const float value : {bullet->Position().x, bullet->Position().y, bullet->Orientation()}) {
            digest.AddFloat(value);
        }
        digest.AddI32(bullet->FlightState());
    }
}

}  // namespace zubo::game
