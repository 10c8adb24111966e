#include <atomic>

#include "engine/material/i_draw_host.h"

namespace zubo::render {
namespace {

std::atomic<IDrawHost*> installed{nullptr};

}  // namespace

IDrawHost* IDrawHost::Get() { return installed.load(std::memory_order_acquire); }

void IDrawHost::Install(IDrawHost* host) { installed.store(host, std::memory_order_release); }

}  // namespace zubo::render
