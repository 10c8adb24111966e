#include "zorodero/net/tcp/async_connection_wrapper.h"

#include <algorithm>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/to_hex.h"

namespace async {

namespace {

// The " data:" line shows at most this many received bytes, in hexadecimal.
constexpr std::size_t kLoggedDataBytes = 64;

}  // namespace

void async_connection_wrapper::connect(const std::string& host, uint32_t port) {
    hold_script_object();
    async_connection::connect(host, port);
}

void async_connection_wrapper::start() {
    hold_script_object();
    async_connection::start();
}

void async_connection_wrapper::handle_unserved_data(const boost::system::error_code& error, std::size_t bytes) {
    const std::size_t shown = std::min(bytes, kLoggedDataBytes);
    ZORODERO_LOG("ERROR") << "async::async_connection_wrapper::handle_connected_read"
                          << " data:" << to_hex(read_data(), shown) << (shown < bytes ? "..." : "") << " "
                          << error.category().name() << ":" << error.value() << " " << bytes
                          << " ref: " << held_references();
    ZORODERO_LOG("ERROR") << "async::async_connection_wrapper::handle_connected_read"
                          << " non-service is not supported " << static_cast<const void*>(this);
    close();
}

}  // namespace async
