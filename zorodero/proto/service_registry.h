#pragma once

#include <Python.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "zorodero/net/service_type.h"

namespace async {

class connection;
class service;

// A new service of the type on the connection; empty (with an ERROR line) for a type that has
// none here. Main thread.
std::shared_ptr<service> get_service(service_type type, connection* link);

// A connection's hold on its service. The I/O thread feeds the service through a reference of its
// own, so a service replaced or released on the main thread meanwhile stays whole until the bytes
// in hand are fed.
class service_binding {
public:
    service_binding() = default;
    ~service_binding();
    service_binding(const service_binding&) = delete;
    service_binding& operator=(const service_binding&) = delete;

    // Main thread: binds the script handler object to a new service of its type on the connection;
    // the replaced service dies. False (ERROR lines naming `owner`) when no service is made; the
    // script exception is set (ErrorAlreadySet thrown) when the object is no RPC handler.
    bool set_handler(connection& link, PyObject* handlerObject, const char* owner);
    // I/O thread: false when the stream is broken; true without a service.
    bool handle_data(const uint8_t* data, uint32_t size, bool reliable, uint8_t channel);
    bool handle_data(const uint8_t* data, uint32_t size) { return handle_data(data, size, true, 0); }
    // I/O thread: whether the service holds input until its calls have run (the connection then
    // reads no more), and going on with it once the connection's resume_input runs; false when the
    // stream is broken.
    bool holds_input() const;
    bool resume_input();
    // Main thread: the connection closed; `notify` when it had been established.
    void on_closed(bool notify);
    std::shared_ptr<service> current() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<service> service_;
};

}  // namespace async
