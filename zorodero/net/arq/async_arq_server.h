#pragma once

#include <Python.h>

#include <stdexcept>

#include "zorodero/net/arq/arq_server.h"
#include "zorodero/net/arq/async_arq_connection_wrapper.h"
#include "zorodero/net/connection_manager.h"
#include "zorodero/proto/script_server.h"

namespace async {

// The ARQ server of a script object (script class async_arq_server). Its default preparation makes
// a plain connection with the handler set last; the server's resend, interval and windows reach
// it, its other options stay the connection's own.
class async_arq_server_wrapper
    : public served_server_wrapper<arq_server, async_arq_connection, async_arq_connection_wrapper> {
public:
    explicit async_arq_server_wrapper(PyObject* self) : served_server_wrapper(self) {}

    // What the script class calls; the names hide the bases' so that each belongs to this class.
    void bind(const std::string& host, int32_t port) {
        if (port < 0 || port > 65535) {
            throw std::invalid_argument("port must be between 0 and 65535");
        }
        arq_server::bind(host, static_cast<uint16_t>(port));
    }
    void listen() { arq_server::listen(); }
    void script_stop() { stop(); }
    void set_handler(PyObject* handlerObject) { base::set_handler(handlerObject); }
    void set_recv_limit(uint32_t limit) { base::set_recv_limit(limit); }
    void set_connection(PyObject* connectionObject) { set_script_connection(connectionObject, "async_arq_server"); }
    void base_reset_connection() { base::reset_connection(); }
    void on_close() {}
    uint32_t timeout() const { return static_cast<uint32_t>(sync_timeout_us() / 1000000); }
    void set_timeout(uint32_t seconds) { set_sync_timeout_us(uint64_t{seconds} * 1000000); }
    uint32_t interval() const { return arq_server::interval(); }
    void set_interval(uint32_t value) { arq_server::set_interval(value); }
    uint32_t resend() const { return arq_server::resend(); }
    void set_resend(uint32_t value) { arq_server::set_resend(value); }
    uint32_t sndwnd() const { return arq_server::sndwnd(); }
    void set_sndwnd(uint32_t value) { arq_server::set_sndwnd(value); }
    uint32_t rcvwnd() const { return arq_server::rcvwnd(); }
    void set_rcvwnd(uint32_t value) { arq_server::set_rcvwnd(value); }
    uint32_t nocwnd() const { return arq_server::nocwnd(); }
    // Every registered ARQ connection of the process takes the value at once.
    void set_nocwnd(uint32_t value) {
        arq_server::set_nocwnd(value);
        connection_manager::instance().set_nocwnd_rt(value != 0);
    }
    uint32_t stream() const { return arq_server::stream(); }
    void set_stream(uint32_t value) { arq_server::set_stream(value); }
    uint32_t split_limit() const { return arq_server::split_limit(); }
    void set_split_limit(uint32_t value) { arq_server::set_split_limit(value); }
    uint32_t rcvbuf() const { return arq_server::rcvbuf(); }
    void set_rcvbuf(uint32_t value) { arq_server::set_rcvbuf(value); }
    uint32_t sndbuf() const { return arq_server::sndbuf(); }
    void set_sndbuf(uint32_t value) { arq_server::set_sndbuf(value); }
};

}  // namespace async
