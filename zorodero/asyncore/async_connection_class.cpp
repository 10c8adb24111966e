/*
 * Makes the TCP connection wrapper available to Python as one class, by handing static method and
 * property tables to AddClass through a ClassSpec.
 */
#include "zorodero/asyncore/async_connection_class.h"

#include <Python.h>

#include "engine/python/bind/class_type.h"
#include "zorodero/net/tcp/async_connection_wrapper.h"

namespace async {
namespace {

using namespace zubo::python::bind;
using wrapper = async_connection_wrapper;

// Scripts see the quoted names, and handle_read leads to ignore_data. The end entry must stay
// last, because Python stops reading there.
PyMethodDef g_connectionMethods[] = {
    Method<"connect", &wrapper::connect>(),
    Method<"set_handler", &wrapper::set_handler>(),
    Method<"setsockopt", &wrapper::setsockopt, false>(),
    Method<"async_write", &wrapper::async_write>(),
    Method<"disconnect", &wrapper::disconnect>(),
    Method<"handle_read", &wrapper::ignore_data>(),
    Method<"handle_connected", &wrapper::handle_connected>(),
    Method<"handle_close", &wrapper::handle_close>(),
    kEndOfTable,
};

// Both attributes are readable and writable, each through its own getter and setter.
PyGetSetDef g_connectionProperties[] = {
    Property<"send_limit", &wrapper::send_limit, &wrapper::set_send_limit>(),
    Property<"buffer_size", &wrapper::buffer_size, &wrapper::set_buffer_size>(),
    kEndOfProperties,
};

}  // namespace

// The spec may go out of scope on return, but the tables may not, since Python's descriptors point
// into them.
bool add_async_connection_class(PyObject* module) {
    const ClassSpec spec{"async_connection",
                         "zorodero.async_connection",
                         nullptr,
                         "async::async_connection_wrapper",
                         g_connectionMethods,
                         g_connectionProperties,
                         &Construct<wrapper>};
    return AddClass<wrapper>(module, spec);
}

}  // namespace async
