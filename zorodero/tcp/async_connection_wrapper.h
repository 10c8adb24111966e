#pragma once

#include <Python.h>

#include "zorodero/tcp/async_connection.h"

namespace async {

// The connection a script object stands for: it calls the object's handle_connected and
// handle_close on the main thread, and holds the object from connect (or start) until its close
// notification has run, so the two keep each other alive while the connection is open.
class async_connection_wrapper : public async_connection {
public:
    explicit async_connection_wrapper(PyObject* self);
    ~async_connection_wrapper() override;

    // Main thread.
    void connect(const std::string& host, uint32_t port);
    void start() override;
    bool close() override;

    // What the script class calls; the names hide the bases' so that each belongs to this class.
    bool set_handler(PyObject* handlerObject) { return async_connection::set_handler(handlerObject); }
    bool setsockopt(bool useIpv6) { return async_connection::setsockopt(useIpv6); }
    void async_write(const std::string& data) { async_connection::async_write(data); }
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
    void mark_close_flag() override;
    void post_close_notification() override;
    void handle_unserved_data(const boost::system::error_code& error, std::size_t bytes) override;

private:
    // Main thread, interpreter lock held.
    void hold_script_object();
    void call_script(const char* method);

    PyObject* script_;
    PyObject* held_ = nullptr;
};

}  // namespace async
