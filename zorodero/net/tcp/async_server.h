#pragma once

#include <Python.h>

#include "zorodero/net/tcp_server.h"
#include "zorodero/proto/script_server.h"
#include "zorodero/net/tcp/async_connection_wrapper.h"

namespace async {

// The TCP server of a script object (script class async_server).
class async_server_wrapper : public served_server_wrapper<tcp_server, async_connection, async_connection_wrapper> {
public:
    explicit async_server_wrapper(PyObject* self) : served_server_wrapper(self) {}

    // What the script class calls; the names hide the bases' so that each belongs to this class.
    void bind(const std::string& host, uint32_t port) { tcp_server::bind(host, port); }
    void listen(uint32_t backlog) { tcp_server::listen(backlog); }
    void script_stop() { stop(); }
    void set_handler(PyObject* handlerObject) { base::set_handler(handlerObject); }
    void set_recv_limit(uint32_t limit) { base::set_recv_limit(limit); }
    void set_reuse_addr(bool reuse) { tcp_server::set_reuse_addr(reuse); }
    void set_connection(PyObject* connectionObject) { set_script_connection(connectionObject, "async_server"); }
    void base_reset_connection() { base::reset_connection(); }
    void on_close() {}
};

}  // namespace async
