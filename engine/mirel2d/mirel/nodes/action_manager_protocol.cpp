/*
 * Keeps one process-wide factory in a function-local static, built on first use, so it can be
 * installed even during static initialisation.
 */
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"

#include <utility>

namespace mirel2d {
namespace {

ActionManagerFactory& Factory() {
    static ActionManagerFactory factory;
    return factory;
}

}  // namespace

void setActionManagerFactory(ActionManagerFactory factory) { Factory() = std::move(factory); }

ActionManagerProtocol* createActionManager() { return Factory() ? Factory()() : nullptr; }

}  // namespace mirel2d
