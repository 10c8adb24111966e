#include "zorodero/net/rpc_handler_manager.h"

namespace async {
namespace {

bool recorded(service_type type) { return type >= 0 && type < service_type_count; }

}  // namespace

rpc_handler_manager& rpc_handler_manager::instance() {
    static rpc_handler_manager manager;
    return manager;
}

void rpc_handler_manager::add_handler(service_type type, const rpc_handler* handler) {
    if (handler != nullptr && recorded(type)) {
        handlers_[type].insert(handler);
    }
}

void rpc_handler_manager::remove_handler(service_type type, const rpc_handler* handler) {
    if (handler != nullptr && recorded(type)) {
        handlers_[type].erase(handler);
    }
}

std::size_t rpc_handler_manager::count(service_type type) const { return recorded(type) ? handlers_[type].size() : 0; }

}  // namespace async
