/*
 * Prepares the connection that the next accepted peer will use, bound to a handler set by script.
 * The script wrapper routes preparation through its script object, which can supply a connection
 * itself or use the base preparation. The mutex guards the handler and limit for short copies and
 * swaps, while the interpreter lock covers reference counts and script calls.
 */
#include "zorodero/tcp/async_server.h"

#include "engine/python/bind/argument_error.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/exception_translation.h"
#include "zorodero/io/interpreter_lock.h"
#include "zorodero/io/io_manager.h"
#include "zorodero/service/service.h"
#include "zorodero/tcp/async_connection_wrapper.h"

namespace async {

namespace {

// Prints and clears what a script call left set.
void print_script_error() {
    // `PyErr_Print` must not be called without an exception set, and callers may come here after a
    // successful call.
    if (PyErr_Occurred() != nullptr) {
        PyErr_Print();
        PyErr_Clear();
    }
}

}  // namespace

// None stands for no handler and is held like any other object, so `reset_connection` can take a
// reference without a null check.
async_server::async_server(boost::asio::io_context& io) : tcp_server(io), handler_(Py_None) { Py_INCREF(Py_None); }

async_server::~async_server() {
    // At exit the loop may free its last handlers after the interpreter has gone with its objects.
    if (Py_IsInitialized() == 0) {
        return;
    }
    interpreter_lock lock;
    Py_CLEAR(handler_);
}

void async_server::set_handler(PyObject* handlerObject) {
    Py_INCREF(handlerObject);
    PyObject* replaced = nullptr;
    {
        std::lock_guard guard(mutex_);
        replaced = std::exchange(handler_, handlerObject);
    }
    // Dropped after the mutex is released: the last reference may run script code, which could
    // call `set_handler` again and block on the same mutex.
    Py_XDECREF(replaced);
}

void async_server::set_recv_limit(uint32_t limit) {
    std::lock_guard guard(mutex_);
    recvLimit_ = limit;
}

void async_server::set_connection(const std::shared_ptr<async_connection>& link) {
    set_pending(link);
    link->add_to_manager();
}

void async_server::reset_connection() {
    interpreter_lock lock;
    PyObject* handler = nullptr;
    uint32_t limit = 0;
    {
        std::lock_guard guard(mutex_);
        handler = handler_;
        // An own reference keeps the handler alive if the main thread replaces it while the
        // connection is being made.
        Py_INCREF(handler);
        limit = recvLimit_;
    }
    auto made = std::make_shared<async_connection>(*io_service);
    try {
        made->set_handler(handler);
    } catch (...) {
        // The server's handler has not been consumed yet, so a failed binding gives back only the
        // reference taken here.
        Py_DECREF(handler);
        throw;
    }
    {
        std::lock_guard guard(mutex_);
        // Each handler serves one connection; a handler set meanwhile stays for the next.
        if (handler_ == handler) {
            Py_INCREF(Py_None);
            handler_ = Py_None;
            // This gives up the server's reference; the local one is still held, so the object
            // cannot be destroyed under the mutex.
            Py_DECREF(handler);
        }
    }
    Py_DECREF(handler);
    // A limit of 0 leaves the channel's own limit in place.
    if (limit != 0) {
        if (const std::shared_ptr<service> bound = made->bound_service()) {
            bound->channel().set_limit_size(limit);
        }
    }
    set_connection(made);
}

async_server_wrapper::async_server_wrapper(PyObject* self)
    : async_server(io_manager::instance().get_io_service()), script_(self) {
    // An owned reference, which keeps the script object alive until `stop` has run its `on_close`.
    Py_INCREF(script_);
}

async_server_wrapper::~async_server_wrapper() = default;

// Asks the script to prepare the connection, and does nothing once the server is stopped or the
// object released. A script error is printed and not passed to the caller.
void async_server_wrapper::reset_connection() {
    interpreter_lock lock;
    if (get_state() == stopped || script_ == nullptr) {
        return;
    }
    PyObject* result = PyObject_CallMethod(script_, const_cast<char*>("reset_connection"), nullptr);
    Py_XDECREF(result);
    print_script_error();
}

void async_server_wrapper::stop() {
    async_server::stop();
    interpreter_lock lock;
    if (script_ == nullptr) {
        return;
    }
    PyObject* result = PyObject_CallMethod(script_, const_cast<char*>("on_close"), nullptr);
    if (result == nullptr) {
        print_script_error();
        return;
    }
    Py_DECREF(result);
    // Once released, the null pointer makes a further `stop` return before calling `on_close`
    // again.
    Py_CLEAR(script_);
}

void async_server_wrapper::set_connection(PyObject* connectionObject) {
    using namespace zubo::python::bind;
    async_connection_wrapper* link = NativeOf<async_connection_wrapper>(connectionObject);
    if (link == nullptr) {
        PyObject* args = PyTuple_Pack(1, connectionObject);
        RaiseArgumentError("async_server", "set_connection", args, "async::async_connection");
        Py_XDECREF(args);
        throw ErrorAlreadySet{};
    }
    // `shared_from_this` joins the connection's existing ownership; a new shared pointer made from
    // `link` would delete it a second time.
    async_server::set_connection(std::static_pointer_cast<async_connection>(link->shared_from_this()));
}

}  // namespace async
