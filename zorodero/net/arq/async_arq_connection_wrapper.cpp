#include "zorodero/net/arq/async_arq_connection_wrapper.h"

namespace async {

void async_arq_connection_wrapper::connect(const std::string& host, uint32_t port) {
    // The address is checked first, so a refused connect holds nothing.
    async_arq_connection::connect(host, port);
    if (!host.empty() && port != 0 && !is_closed()) {
        hold_script_object();
    }
}

void async_arq_connection_wrapper::start() {
    hold_script_object();
    async_arq_connection::start();
}

}  // namespace async
