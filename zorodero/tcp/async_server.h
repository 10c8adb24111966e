#pragma once

#include <Python.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "zorodero/net/tcp_server.h"

namespace async {

class async_connection;

// A TCP server whose accepted peers are script connections: each pending connection is prepared
// with the handler set last (which it consumes) and the receive limit. The handler, the limit and
// the pending connection are set on the main thread and read by the accept path.
class async_server : public tcp_server {
public:
    explicit async_server(boost::asio::io_context& io);
    // Drops the handler under the interpreter lock (the last owner may be the I/O thread).
    ~async_server() override;

    // Main thread, interpreter lock held.
    void set_handler(PyObject* handlerObject);
    void set_recv_limit(uint32_t limit);
    // Makes the connection the pending one and registers it.
    void set_connection(const std::shared_ptr<async_connection>& link);
    // A new connection bound to the handler, which is cleared. A handler that is no RPC handler
    // leaves the script's type error set and ErrorAlreadySet thrown; the pending one stays.
    void reset_connection() override;

private:
    mutable std::mutex mutex_;
    PyObject* handler_;
    uint32_t recvLimit_ = 0;
};

// The server a script object stands for: preparing a connection asks the object's
// reset_connection, and stop tells its on_close once.
class async_server_wrapper : public async_server {
public:
    explicit async_server_wrapper(PyObject* self);
    ~async_server_wrapper() override;

    void stop() override;
    void reset_connection() override;

    // What the script class calls; the names hide the bases' so that each belongs to this class.
    void bind(const std::string& host, uint32_t port) { async_server::bind(host, port); }
    void listen(uint32_t backlog) { async_server::listen(backlog); }
    void script_stop() { stop(); }
    void set_handler(PyObject* handlerObject) { async_server::set_handler(handlerObject); }
    void set_recv_limit(uint32_t limit) { async_server::set_recv_limit(limit); }
    void set_reuse_addr(bool reuse) { async_server::set_reuse_addr(reuse); }
    void set_connection(PyObject* connectionObject);
    void base_reset_connection() { async_server::reset_connection(); }
    void on_close() {}

private:
    PyObject* script_;
};

}  // namespace async
