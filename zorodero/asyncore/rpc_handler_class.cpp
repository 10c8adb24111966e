/*
 * Binds rpc_handler to scripts. Most methods go through the Method template, while dispatch_rpc is
 * a hand-written C function because it takes a name plus any number of further arguments. That
 * function checks the call, splits the name from the rest, and turns the native result or
 * exception into a script result.
 */
#include "zorodero/asyncore/rpc_handler_class.h"

#include <Python.h>

#include "engine/python/bind/argument_error.h"
#include "engine/python/bind/class_type.h"
#include "zorodero/proto/rpc_handler.h"

namespace async {
namespace {

using namespace zubo::python::bind;

// dispatch_rpc(name, *args, **ignored): everything after the name goes on as one tuple.
PyObject* dispatch_rpc(PyObject* self, PyObject* args, PyObject*) {
    rpc_handler* handler = NativeOf<rpc_handler>(self);
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    // The order of the tests matters: item 0 is read only once the tuple is known to hold one. A
    // unicode name fails PyString_Check and is refused.
    if (handler == nullptr || given < 1 || !PyString_Check(PyTuple_GET_ITEM(args, 0))) {
        PyObject* head = PyTuple_Pack(1, self);
        PyObject* all = head != nullptr ? PySequence_Concat(head, args) : nullptr;
        Py_XDECREF(head);
        RaiseArgumentError("rpc_handler", "dispatch_rpc", all, "async::rpc_handler {lvalue}, std::string, ...");
        Py_XDECREF(all);
        return nullptr;
    }
    PyObject* name = PyTuple_GET_ITEM(args, 0);
    // With ("move", 1, 2), given is 3 and rest is (1, 2); with the name alone, rest is an empty
    // tuple, not null.
    PyObject* rest = PyTuple_GetSlice(args, 1, given);
    if (rest == nullptr) {
        return nullptr;
    }
    try {
        // Passing the size keeps zero bytes inside the name. The name is a borrowed reference that
        // args keeps alive, whereas rest is owned here and released on both paths.
        const bool sent = handler->dispatch_rpc(std::string(PyString_AS_STRING(name), PyString_GET_SIZE(name)), rest);
        Py_DECREF(rest);
        return PyBool_FromLong(sent ? 1 : 0);
    } catch (...) {
        // A C++ exception must not unwind through the interpreter's C frames, so it ends here as a
        // script exception.
        Py_DECREF(rest);
        SetScriptErrorFromCurrentException();
        return nullptr;
    }
}

// METH_KEYWORDS tells CPython to call dispatch_rpc with three parameters, so the flag and the cast
// belong together.
PyMethodDef g_methods[] = {
    {"dispatch_rpc", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&dispatch_rpc)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    Method<"disconnect", &rpc_handler::disconnect>(),
    Method<"getpeername", &rpc_handler::getpeername>(),
    Method<"getsockname", &rpc_handler::getsockname>(),
    Method<"enable_compressor", &rpc_handler::enable_compressor, 0>(),
    Method<"enable_encrypter", &rpc_handler::enable_encrypter, 0>(),
    Method<"set_window_bits", &rpc_handler::set_window_bits>(),
    Method<"set_mem_level", &rpc_handler::set_mem_level>(),
    Method<"set_dalayed_compressor_enable", &rpc_handler::set_dalayed_compressor_enable, 0>(),
    Method<"set_dalayed_encrypter_key", &rpc_handler::set_dalayed_encrypter_key, 0>(),
    Method<"set_userdata", &rpc_handler::set_userdata>(),
    Method<"set_ready_for_broadcast", &rpc_handler::set_ready_for_broadcast>(),
    kEndOfTable,
};

PyGetSetDef g_properties[] = {kEndOfProperties};

}  // namespace

bool add_rpc_handler_class(PyObject* module) {
    const ClassSpec spec{"rpc_handler",
                         "zorodero.rpc_handler",
                         nullptr,
                         "async::rpc_handler_wrapper",
                         g_methods,
                         g_properties,
                         &Construct<rpc_handler, service_type>};
    return AddClass<rpc_handler>(module, spec);
}

}  // namespace async
