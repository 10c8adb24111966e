#pragma once

#include <Python.h>

#include "zorodero/proto/script_server.h"
#include "zorodero/net/udp/async_udp_connection_wrapper.h"
#include "zorodero/net/udp/udp_server.h"

namespace async {

// The ENet server of a script object (script class async_udp_server).
class async_udp_server_wrapper
    : public served_server_wrapper<udp_server, async_udp_connection, async_udp_connection_wrapper> {
public:
    explicit async_udp_server_wrapper(PyObject* self) : served_server_wrapper(self) {}

    // What the script class calls; the names hide the bases' so that each belongs to this class.
    void bind(const std::string& host, uint32_t port) { udp_server::bind(host, port); }
    void listen() { udp_server::listen(); }
    void script_stop() { stop(); }
    void set_handler(PyObject* handlerObject) { base::set_handler(handlerObject); }
    void set_recv_limit(uint32_t limit) { base::set_recv_limit(limit); }
    void set_connection(PyObject* connectionObject) { set_script_connection(connectionObject, "async_udp_server"); }
    void base_reset_connection() { base::reset_connection(); }
    void on_close() {}
    uint32_t max_peer() const { return udp_server::max_peer(); }
    void set_max_peer(uint32_t peers) { udp_server::set_max_peer(peers); }
    double timeout() const { return timeout_ms() / 1000.0; }
    void set_timeout(double seconds) { set_timeout_ms(timeout_ms_of_seconds(seconds)); }
};

}  // namespace async
