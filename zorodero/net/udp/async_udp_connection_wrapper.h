#pragma once

#include <Python.h>

#include "zorodero/proto/script_connection.h"
#include "zorodero/net/udp/async_udp_connection.h"

namespace async {

// Script time-outs are seconds; out-of-range values raise (std::invalid_argument).
uint32_t timeout_ms_of_seconds(double seconds);

// The ENet connection of a script object (script class async_udp_connection).
class async_udp_connection_wrapper : public script_connection<async_udp_connection> {
public:
    explicit async_udp_connection_wrapper(PyObject* self) : script_connection(self) {}

    // Main thread.
    void connect(const std::string& host, uint32_t port);
    void start() override;

    // What the script class calls; the names hide the bases' so that each belongs to this class.
    bool set_handler(PyObject* handlerObject) { return async_udp_connection::set_handler(handlerObject); }
    void async_write(std::string_view data, bool reliable, uint8_t channel) {
        async_udp_connection::async_write(data, reliable, channel);
    }
    void disconnect() { async_udp_connection::disconnect(); }
    uint32_t send_limit() const { return async_udp_connection::send_limit(); }
    void set_send_limit(uint32_t limit) { async_udp_connection::set_send_limit(limit); }
    // Datagrams have no read buffer: reads 0, and setting it changes nothing.
    uint32_t buffer_size() const { return 0; }
    void set_buffer_size(uint32_t) {}
    double timeout() const { return timeout_ms() / 1000.0; }
    void set_timeout(double seconds) { set_timeout_ms(timeout_ms_of_seconds(seconds)); }
    void ignore_data(const std::string&) {}
    void handle_connected() {}
    void handle_close() {}

protected:
    void handle_unserved_packet() override;
};

}  // namespace async
