#pragma once

#include <Python.h>

#include <cstdint>
#include <memory>
#include <string>

#include "zorodero/http/http_exchange.h"

namespace async::http {

// One script request: its nine settings, fixed at construction, and `start`, which hands them to
// the process-wide client manager. Every start issues a request; each completion comes to
// handle_reply on an I/O thread and holds this object until it has run.
class http_client_proxy : public std::enable_shared_from_this<http_client_proxy> {
public:
    http_client_proxy(const std::string& host, uint16_t port, const std::string& method, const std::string& path,
                      const std::string& headers, double timeout, bool https, const std::string& body, bool keep_alive);
    virtual ~http_client_proxy();
    http_client_proxy(const http_client_proxy&) = delete;
    http_client_proxy& operator=(const http_client_proxy&) = delete;

    // Main thread. A method other than "GET", "DELETE", "POST" and "PUT", a path holding CR, LF or
    // a space, or headers that hold an empty line or begin or end with a line end are refused with
    // an ERROR line: no request, and false.
    bool start();
    // I/O thread: the outcome of one request.
    virtual void handle_reply(http_error_types error, const std::shared_ptr<http_reply>& reply) {}

    // The time limit in whole milliseconds: seconds × 1000 truncated, clamped to 0 .. 2^31 - 1.
    static std::chrono::milliseconds timeout_ms(double seconds);

private:
    const std::string host_;
    const uint16_t port_;
    const std::string method_;
    const std::string path_;
    const std::string headers_;
    const double timeout_;
    const bool https_;
    const std::string body_;
    const bool keep_alive_;
};

// The native object of the script class `http_client_proxy`. It holds its script object (counted)
// from construction until the first completion has called the script's `callback` on the main
// thread, so a script may start a request and drop it.
class http_client_proxy_wrapper : public http_client_proxy {
public:
    http_client_proxy_wrapper(PyObject* self, const std::string& host, uint16_t port, const std::string& method,
                              const std::string& path, const std::string& headers, double timeout, bool https,
                              const std::string& body, bool keep_alive);
    // Leaves `self` alone: a proxy never completed keeps its script object.
    ~http_client_proxy_wrapper() override;
    // A refused start gives up the script object: the settings are fixed, so no later start can
    // succeed and no callback will ever come.
    void start_from_script();

    // Queues the script's callback for the main thread's poll.
    void handle_reply(http_error_types error, const std::shared_ptr<http_reply>& reply) override;

private:
    // Main thread, interpreter lock held.
    void deliver(http_error_types error, const http_reply& reply);

    PyObject* self_;
};

}  // namespace async::http
