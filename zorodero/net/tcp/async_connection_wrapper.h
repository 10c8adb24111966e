#pragma once

#include <Python.h>

#include "zorodero/proto/script_connection.h"
#include "zorodero/net/tcp/async_connection.h"

namespace async {

// The TCP connection of a script object (script class async_connection).
class async_connection_wrapper : public script_connection<async_connection> {
public:
    explicit async_connection_wrapper(PyObject* self) : script_connection(self) {}

    // Main thread.
    void connect(const std::string& host, uint32_t port);
    void start() override;

    // What the script class calls; the names hide the bases' so that each belongs to this class.
    bool set_handler(PyObject* handlerObject) { return async_connection::set_handler(handlerObject); }
    bool setsockopt(bool useIpv6) { return async_connection::setsockopt(useIpv6); }
    void async_write(std::string_view data) { async_connection::async_write(data); }
    void disconnect() { async_connection::disconnect(); }
    uint32_t send_limit() const { return async_connection::send_limit(); }
    void set_send_limit(uint32_t limit) { async_connection::set_send_limit(limit); }
    uint32_t buffer_size() const { return async_connection::buffer_size(); }
    void set_buffer_size(uint32_t size) { async_connection::set_buffer_size(size); }
    // Overridable by script subclasses; the connection calls only the last two.
    void ignore_data(const std::string&) {}
    void handle_connected() {}
    void handle_close() {}

protected:
    void handle_unserved_data(const boost::system::error_code& error, std::size_t bytes) override;
};

}  // namespace async
