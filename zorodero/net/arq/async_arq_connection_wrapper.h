#pragma once

#include <Python.h>

#include "zorodero/net/arq/async_arq_connection.h"
#include "zorodero/proto/script_connection.h"

namespace async {

// The ARQ connection of a script object (script class async_arq_connection). Its handle_close
// runs after the service heard of the close.
class async_arq_connection_wrapper : public script_connection<async_arq_connection, true> {
public:
    explicit async_arq_connection_wrapper(PyObject* self) : script_connection(self) {}

    // Main thread.
    void connect(const std::string& host, uint32_t port);
    void start() override;

    // What the script class calls; the names hide the bases' so that each belongs to this class.
    bool set_handler(PyObject* handlerObject) { return async_arq_connection::set_handler(handlerObject); }
    void async_write(std::string_view data, bool reliable, uint8_t channel) {
        async_arq_connection::async_write(data, reliable, channel);
    }
    void disconnect() { async_arq_connection::disconnect(); }
    std::string get_remote_address_str() { return async_arq_connection::get_remote_address_str(); }
    std::string script_local_addr() { return local_addr(); }
    uint32_t script_local_port() { return local_port(); }
    void display_arq() { async_arq_connection::display_arq(); }
    uint32_t interval() const { return async_arq_connection::interval(); }
    void set_interval(uint32_t value) { async_arq_connection::set_interval(value); }
    uint32_t resend() const { return async_arq_connection::resend(); }
    void set_resend(uint32_t value) { async_arq_connection::set_resend(value); }
    uint32_t sndwnd() const { return async_arq_connection::sndwnd(); }
    void set_sndwnd(uint32_t value) { async_arq_connection::set_sndwnd(value); }
    uint32_t rcvwnd() const { return async_arq_connection::rcvwnd(); }
    void set_rcvwnd(uint32_t value) { async_arq_connection::set_rcvwnd(value); }
    uint32_t nocwnd() const { return async_arq_connection::nocwnd(); }
    void set_nocwnd(uint32_t value) { async_arq_connection::set_nocwnd_option(value); }
    uint32_t stream() const { return async_arq_connection::stream(); }
    void set_stream(uint32_t value) { async_arq_connection::set_stream(value); }
    uint32_t split_limit() const { return async_arq_connection::split_limit(); }
    void set_split_limit(uint32_t value) { async_arq_connection::set_split_limit(value); }
    uint32_t send_limit() const { return async_arq_connection::send_limit(); }
    void set_send_limit(uint32_t value) { async_arq_connection::set_send_limit(value); }
    uint32_t buffer_size() const { return async_arq_connection::buffer_size(); }
    void set_buffer_size(uint32_t size) { async_arq_connection::set_buffer_size(size); }
    uint32_t timeout() const { return async_arq_connection::timeout(); }
    void set_timeout(uint32_t seconds) { async_arq_connection::set_timeout(seconds); }
    uint32_t rcvbuf() { return async_arq_connection::rcvbuf(); }
    void set_rcvbuf(uint32_t bytes) { set_sock_rcvbuf_size(bytes); }
    uint32_t sndbuf() { return async_arq_connection::sndbuf(); }
    void set_sndbuf(uint32_t bytes) { set_sock_sndbuf_size(bytes); }
    // Overridable by script subclasses; the connection calls only the last two.
    void ignore_data(const std::string&) {}
    void handle_connected() {}
    void handle_close() {}
};

}  // namespace async
