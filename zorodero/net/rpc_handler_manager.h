#pragma once

#include <array>
#include <cstddef>
#include <set>

#include "zorodero/net/service_type.h"

namespace async {

class rpc_handler;

// For each service type, the script RPC handlers that have a service bound. Main thread only.
class rpc_handler_manager {
public:
    static rpc_handler_manager& instance();

    rpc_handler_manager() = default;
    virtual ~rpc_handler_manager() = default;
    rpc_handler_manager(const rpc_handler_manager&) = delete;
    rpc_handler_manager& operator=(const rpc_handler_manager&) = delete;

    // A null handler, or a type outside none..hub_client, is not recorded.
    void add_handler(service_type type, const rpc_handler* handler);
    void remove_handler(service_type type, const rpc_handler* handler);
    std::size_t count(service_type type) const;

private:
    std::array<std::set<const rpc_handler*>, service_type_count> handlers_;
};

}  // namespace async
