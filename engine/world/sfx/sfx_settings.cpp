#include <atomic>

#include "engine/world/sfx/i_sfx_settings.h"

namespace zubo::world {
namespace {

std::atomic<ISfxSettings*> installed{nullptr};

}  // namespace

void SetSfxSettings(ISfxSettings* settings) { installed.store(settings, std::memory_order_release); }

ISfxSettings* GetSfxSettings() { return installed.load(std::memory_order_acquire); }

}  // namespace zubo::world
