/*
 * Describes two UDP classes to the script interpreter. For each, a method table and a property
 * table map script names to members of the native wrapper, and a ClassSpec ties these tables to
 * the class name and to a constructor without arguments. The binding templates turn each member
 * pointer into something the interpreter can call. add_async_udp_classes hands both specs to
 * AddClass, the connection first, and stops at the first failure.
 */
#include "zorodero/asyncore/async_udp_classes.h"

#include <Python.h>

#include "engine/python/bind/class_type.h"
#include "zorodero/net/udp/async_udp_server.h"

namespace async {
namespace {

using namespace zubo::python::bind;
using udp_wrapper = async_udp_connection_wrapper;
using udp_server_wrapper = async_udp_server_wrapper;

// CPython's method descriptors point at their PyMethodDef entry instead of copying it, so the
// table has to outlive the class. The script name handle_read is bound to ignore_data, not to a
// member of the same name.
PyMethodDef g_udpConnectionMethods[] = {
    Method<"connect", &udp_wrapper::connect>(),           Method<"set_handler", &udp_wrapper::set_handler>(),
    Method<"async_write", &udp_wrapper::async_write>(),   Method<"disconnect", &udp_wrapper::disconnect>(),
    Method<"handle_read", &udp_wrapper::ignore_data>(),   Method<"handle_connected", &udp_wrapper::handle_connected>(),
    Method<"handle_close", &udp_wrapper::handle_close>(), kEndOfTable,
};

PyGetSetDef g_udpConnectionProperties[] = {
    Property<"send_limit", &udp_wrapper::send_limit, &udp_wrapper::set_send_limit>(),
    Property<"buffer_size", &udp_wrapper::buffer_size, &udp_wrapper::set_buffer_size>(),
    Property<"timeout", &udp_wrapper::timeout, &udp_wrapper::set_timeout>(),
    kEndOfProperties,
};

// Two script names differ from the member behind them: stop calls script_stop, and
// reset_connection calls base_reset_connection.
PyMethodDef g_udpServerMethods[] = {
    Method<"bind", &udp_server_wrapper::bind>(),
    Method<"listen", &udp_server_wrapper::listen>(),
    Method<"stop", &udp_server_wrapper::script_stop>(),
    Method<"set_handler", &udp_server_wrapper::set_handler>(),
    Method<"set_recv_limit", &udp_server_wrapper::set_recv_limit>(),
    Method<"set_connection", &udp_server_wrapper::set_connection>(),
    Method<"reset_connection", &udp_server_wrapper::base_reset_connection>(),
    Method<"on_close", &udp_server_wrapper::on_close>(),
    kEndOfTable,
};

PyGetSetDef g_udpServerProperties[] = {
    Property<"max_peer", &udp_server_wrapper::max_peer, &udp_server_wrapper::set_max_peer>(),
    Property<"timeout", &udp_server_wrapper::timeout, &udp_server_wrapper::set_timeout>(),
    kEndOfProperties,
};

}  // namespace

bool add_async_udp_classes(PyObject* module) {
    const ClassSpec connection{"async_udp_connection",
                               "zorodero.async_udp_connection",
                               nullptr,
                               "async::async_udp_connection_wrapper",
                               g_udpConnectionMethods,
                               g_udpConnectionProperties,
                               &Construct<udp_wrapper>};
    const ClassSpec server{"async_udp_server",
                           "zorodero.async_udp_server",
                           nullptr,
                           "async::async_udp_server_wrapper",
                           g_udpServerMethods,
                           g_udpServerProperties,
                           &Construct<udp_server_wrapper>};
    // The && skips the server class once the connection class has failed, so the exception of that
    // first failure is what the caller finds.
    return AddClass<udp_wrapper>(module, connection) && AddClass<udp_server_wrapper>(module, server);
}

}  // namespace async
