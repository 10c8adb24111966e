#include "zorodero/net/udp/async_udp_connection_wrapper.h"

#include <cmath>
#include <stdexcept>

#include "zorodero/common/cache_log_stream.h"

namespace async {

void async_udp_connection_wrapper::connect(const std::string& host, uint32_t port) {
    hold_script_object();
    async_udp_connection::connect(host, port);
}

void async_udp_connection_wrapper::start() {
    hold_script_object();
    async_udp_connection::start();
}

uint32_t timeout_ms_of_seconds(double seconds) {
    const double milliseconds = seconds * 1000.0;
    if (!(milliseconds >= 0.0 && milliseconds <= 4294967295.0)) {
        throw std::invalid_argument("timeout must be between 0 and 4294967 seconds");
    }
    return static_cast<uint32_t>(std::lround(milliseconds));
}

void async_udp_connection_wrapper::handle_unserved_packet() {
    ZORODERO_LOG("ERROR") << "async::async_udp_connection_wrapper::handle_connected_read"
                          << " non-service is not supported " << static_cast<const void*>(this);
    close();
}

}  // namespace async
