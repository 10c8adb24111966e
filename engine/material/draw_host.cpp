/*
 * Holds the one installed draw host, null until Install; release and acquire ordering let readers
 * see its earlier setup.
 */
#include <atomic>

#include "engine/material/i_draw_host.h"

namespace zubo::render {
namespace {

std::atomic<IDrawHost*> installedDrawHost{nullptr};

}  // namespace

IDrawHost* IDrawHost::Get() { return installedDrawHost.load(std::memory_order_acquire); }

void IDrawHost::Install(IDrawHost* host) { installedDrawHost.store(host, std::memory_order_release); }

}  // namespace zubo::render
