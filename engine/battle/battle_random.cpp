#include "engine/battle/battle_random.h"

#include "engine/battle/truncation.h"

namespace zubo::game {
namespace {

// Zero until the scripts seed their battle.
int32_t seed = 0;

}  // namespace

void InitRandomSeed(int32_t value) { seed = value; }

int32_t RandomSeed() { return seed; }

float Random() {
    // The product and the sum wrap at 32 bits; the remainder keeps the sign of the dividend.
    const int32_t mixed = static_cast<int32_t>(static_cast<uint32_t>(seed) * 9301u + 49297u);
    seed = mixed % 233280;
    return static_cast<float>(seed) / 233280.0f;
}

int32_t RandomSigned() {
    const float r = Random();
    return TruncateToInt32((r + r - 1.0f) * 65536.0f);
}

}  // namespace zubo::game
