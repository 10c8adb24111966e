/*
 * Exposes http_client_proxy_wrapper to scripts through one hand-written C method, its table and a
 * ClassSpec. Since start_proxy is entered as a raw method, it unwraps self and checks the
 * arguments itself before it touches the native object.
 */
#include "zorodero/asyncore/http_client_proxy_class.h"

#include <Python.h>

#include <string>

#include "engine/python/bind/argument_error.h"
#include "engine/python/bind/class_type.h"
#include "zorodero/http/http_client_proxy.h"

namespace async {
namespace {

using namespace zubo::python::bind;
using http::http_client_proxy_wrapper;

// start(): the class's one method; the request's settings were given to the constructor.
PyObject* start_proxy(PyObject* self, PyObject* args) {
    http_client_proxy_wrapper* proxy = NativeOf<http_client_proxy_wrapper>(self);
    if (proxy == nullptr || PyTuple_GET_SIZE(args) != 0) {
        // The error report takes self in front of the arguments: p.start(5) gives all = (p, 5).
        // Either allocation can fail, hence the null test and Py_XDECREF.
        PyObject* head = PyTuple_Pack(1, self);
        PyObject* all = head != nullptr ? PySequence_Concat(head, args) : nullptr;
        Py_XDECREF(head);
        RaiseArgumentError("http_client_proxy", "start", all, "async::http::http_client_proxy {lvalue}");
        Py_XDECREF(all);
        return nullptr;
    }
    proxy->start_from_script();
    Py_RETURN_NONE;
}

PyMethodDef g_proxyMethods[] = {
    RawMethod<"start", &start_proxy>(),
    kEndOfTable,
};

// The class has no properties, but the table still needs its end marker.
PyGetSetDef g_proxyProperties[] = {kEndOfProperties};

}  // namespace

bool add_http_client_proxy_class(PyObject* module) {
    // The type list after the wrapper fixes the number and order of the constructor's nine values,
    // so it has to change together with that constructor.
    const ClassSpec spec{"http_client_proxy",
                         "zorodero.http_client_proxy",
                         nullptr,
                         "async::http::http_client_proxy_wrapper",
                         g_proxyMethods,
                         g_proxyProperties,
                         &Construct<http_client_proxy_wrapper, std::string, uint16_t, std::string, std::string,
                                    std::string, double, bool, std::string, bool>};
    return AddClass<http_client_proxy_wrapper>(module, spec);
}

}  // namespace async
