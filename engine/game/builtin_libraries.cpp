/*
 * Holds the entry functions of the two built-in libraries in atomic slots, so one thread may bind
 * while another looks up.
 */
#include "engine/game/builtin_libraries.h"

#include <atomic>

namespace zubo::game {
namespace {

std::atomic<GetIntfFunction> g_utils{nullptr};
std::atomic<GetIntfFunction> g_log{nullptr};

// Whatever is not kUtils uses the log slot.
std::atomic<GetIntfFunction>& Slot(BuiltinLibrary which) { return which == BuiltinLibrary::kUtils ? g_utils : g_log; }

}  // namespace

void SetBuiltinLibrary(BuiltinLibrary which, GetIntfFunction getIntf) { Slot(which).store(getIntf); }

GetIntfFunction GetBuiltinLibrary(BuiltinLibrary which) { return Slot(which).load(); }

}  // namespace zubo::game
