/*
 * Exposes the two arq wrapper classes, connection and server, to Python. Static tables pair each
 * script name with a wrapper member function, or with a getter and setter. The registration
 * function gathers the tables of a class, its names and its constructor into a ClassSpec and hands
 * that to AddClass. The behaviour itself lives in the wrappers, so a change here alters only what
 * scripts can reach and under which name.
 */
#include "zorodero/asyncore/async_arq_classes.h"

#include <Python.h>

#include "engine/python/bind/class_type.h"
#include "zorodero/net/arq/async_arq_server.h"

namespace async {
namespace {

using namespace zubo::python::bind;
using arq_wrapper = async_arq_connection_wrapper;
using arq_server_wrapper = async_arq_server_wrapper;

// The script name and the C++ name need not match: local_addr calls script_local_addr, and
// handle_read calls ignore_data. Python walks the table until its end entry, so new methods go
// before kEndOfTable.
PyMethodDef g_arqConnectionMethods[] = {
    Method<"connect", &arq_wrapper::connect>(),
    Method<"set_handler", &arq_wrapper::set_handler>(),
    Method<"async_write", &arq_wrapper::async_write>(),
    Method<"disconnect", &arq_wrapper::disconnect>(),
    Method<"get_remote_address_str", &arq_wrapper::get_remote_address_str>(),
    Method<"local_addr", &arq_wrapper::script_local_addr>(),
    Method<"local_port", &arq_wrapper::script_local_port>(),
    Method<"display_arq", &arq_wrapper::display_arq>(),
    Method<"handle_read", &arq_wrapper::ignore_data>(),
    Method<"handle_connected", &arq_wrapper::handle_connected>(),
    Method<"handle_close", &arq_wrapper::handle_close>(),
    kEndOfTable,
};

// Each entry names the getter first and the setter second, so scripts can both read and assign
// these attributes.
PyGetSetDef g_arqConnectionProperties[] = {
    Property<"interval", &arq_wrapper::interval, &arq_wrapper::set_interval>(),
    Property<"resend", &arq_wrapper::resend, &arq_wrapper::set_resend>(),
    Property<"sndwnd", &arq_wrapper::sndwnd, &arq_wrapper::set_sndwnd>(),
    Property<"rcvwnd", &arq_wrapper::rcvwnd, &arq_wrapper::set_rcvwnd>(),
    Property<"nocwnd", &arq_wrapper::nocwnd, &arq_wrapper::set_nocwnd>(),
    Property<"stream", &arq_wrapper::stream, &arq_wrapper::set_stream>(),
    Property<"split_limit", &arq_wrapper::split_limit, &arq_wrapper::set_split_limit>(),
    Property<"send_limit", &arq_wrapper::send_limit, &arq_wrapper::set_send_limit>(),
    Property<"buffer_size", &arq_wrapper::buffer_size, &arq_wrapper::set_buffer_size>(),
    Property<"timeout", &arq_wrapper::timeout, &arq_wrapper::set_timeout>(),
    Property<"rcvbuf", &arq_wrapper::rcvbuf, &arq_wrapper::set_rcvbuf>(),
    Property<"sndbuf", &arq_wrapper::sndbuf, &arq_wrapper::set_sndbuf>(),
    kEndOfProperties,
};

// Here stop reaches script_stop and reset_connection reaches base_reset_connection; scripts depend
// on the quoted names.
PyMethodDef g_arqServerMethods[] = {
    Method<"bind", &arq_server_wrapper::bind>(),
    Method<"listen", &arq_server_wrapper::listen>(),
    Method<"stop", &arq_server_wrapper::script_stop>(),
    Method<"set_handler", &arq_server_wrapper::set_handler>(),
    Method<"set_recv_limit", &arq_server_wrapper::set_recv_limit>(),
    Method<"set_connection", &arq_server_wrapper::set_connection>(),
    Method<"reset_connection", &arq_server_wrapper::base_reset_connection>(),
    Method<"on_close", &arq_server_wrapper::on_close>(),
    kEndOfTable,
};

// The same names as on the connection, except send_limit and buffer_size, which the server does
// not offer. A setting meant for both classes has to be entered in both tables.
PyGetSetDef g_arqServerProperties[] = {
    Property<"timeout", &arq_server_wrapper::timeout, &arq_server_wrapper::set_timeout>(),
    Property<"interval", &arq_server_wrapper::interval, &arq_server_wrapper::set_interval>(),
    Property<"resend", &arq_server_wrapper::resend, &arq_server_wrapper::set_resend>(),
    Property<"sndwnd", &arq_server_wrapper::sndwnd, &arq_server_wrapper::set_sndwnd>(),
    Property<"rcvwnd", &arq_server_wrapper::rcvwnd, &arq_server_wrapper::set_rcvwnd>(),
    Property<"nocwnd", &arq_server_wrapper::nocwnd, &arq_server_wrapper::set_nocwnd>(),
    Property<"stream", &arq_server_wrapper::stream, &arq_server_wrapper::set_stream>(),
    Property<"split_limit", &arq_server_wrapper::split_limit, &arq_server_wrapper::set_split_limit>(),
    Property<"rcvbuf", &arq_server_wrapper::rcvbuf, &arq_server_wrapper::set_rcvbuf>(),
    Property<"sndbuf", &arq_server_wrapper::sndbuf, &arq_server_wrapper::set_sndbuf>(),
    kEndOfProperties,
};

}  // namespace

// The specs are locals, but the tables they point to have static storage: Python's method and
// attribute descriptors keep pointers to the entries for as long as the class exists.
bool add_async_arq_classes(PyObject* module) {
    const ClassSpec connection{"async_arq_connection",
                               "zorodero.async_arq_connection",
                               nullptr,
                               "async::async_arq_connection_wrapper",
                               g_arqConnectionMethods,
                               g_arqConnectionProperties,
                               &Construct<arq_wrapper>};
    const ClassSpec server{"async_arq_server",
                           "zorodero.async_arq_server",
                           nullptr,
                           "async::async_arq_server_wrapper",
                           g_arqServerMethods,
                           g_arqServerProperties,
                           &Construct<arq_server_wrapper>};
    // The connection class goes first. If it fails, the server class is not attempted and the
    // first exception stays set; if only the server fails, the connection class has already been
    // added.
    return AddClass<arq_wrapper>(module, connection) && AddClass<arq_server_wrapper>(module, server);
}

}  // namespace async
