#include "engine/python/game_link.h"

#include <atomic>

namespace zubo::python {
namespace {

std::atomic<IGameLink*> g_gameLink{nullptr};

}  // namespace

void SetGameLink(IGameLink* link) { g_gameLink.store(link, std::memory_order_release); }

IGameLink* GetGameLink() { return g_gameLink.load(std::memory_order_acquire); }

}  // namespace zubo::python
