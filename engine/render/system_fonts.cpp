/*
 * Holds one process-wide pointer to the font service, atomic, null until Install is called and not
 * deleted here.
 */
#include <atomic>

#include "engine/render/i_system_fonts.h"

namespace zubo::render {
namespace {

std::atomic<ISystemFonts*> g_systemFonts{nullptr};

}  // namespace

ISystemFonts* ISystemFonts::Get() { return g_systemFonts.load(); }

void ISystemFonts::Install(ISystemFonts* fonts) { g_systemFonts.store(fonts); }

}  // namespace zubo::render
