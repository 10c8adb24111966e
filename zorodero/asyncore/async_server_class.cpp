/*
 * Registers the TCP server wrapper as a Python class, passing its tables and constructor to
 * AddClass in a ClassSpec.
 */
#include "zorodero/asyncore/async_server_class.h"

#include <Python.h>

#include "engine/python/bind/class_type.h"
#include "zorodero/net/tcp/async_server.h"

namespace async {
namespace {

using namespace zubo::python::bind;
using server_wrapper = async_server_wrapper;

// Two script names differ from their targets: stop calls script_stop, and reset_connection calls
// base_reset_connection.
PyMethodDef g_serverMethods[] = {
    Method<"bind", &server_wrapper::bind>(),
    Method<"listen", &server_wrapper::listen>(),
    Method<"stop", &server_wrapper::script_stop>(),
    Method<"set_handler", &server_wrapper::set_handler>(),
    Method<"set_recv_limit", &server_wrapper::set_recv_limit>(),
    Method<"set_reuse_addr", &server_wrapper::set_reuse_addr>(),
    Method<"set_connection", &server_wrapper::set_connection>(),
    Method<"reset_connection", &server_wrapper::base_reset_connection>(),
    Method<"on_close", &server_wrapper::on_close>(),
    kEndOfTable,
};

// The class has no properties, but the table still needs its end entry, where Python stops
// reading.
PyGetSetDef g_serverProperties[] = {kEndOfProperties};

}  // namespace

bool add_async_server_class(PyObject* module) {
    const ClassSpec spec{
        "async_server",     "zorodero.async_server",   nullptr, "async::async_server_wrapper", g_serverMethods,
        g_serverProperties, &Construct<server_wrapper>};
    return AddClass<server_wrapper>(module, spec);
}

}  // namespace async
