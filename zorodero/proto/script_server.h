#pragma once

#include <Python.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/python/bind/argument_error.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/exception_translation.h"
#include "zorodero/io/interpreter_lock.h"
#include "zorodero/io/io_manager.h"
#include "zorodero/io/script_error.h"
#include "zorodero/proto/service.h"

namespace async {

// A server of any transport whose peers are script connections: each pending connection is made
// with the handler set last (which it consumes) and the receive limit. The handler, the limit and
// the pending connection are set on the main thread and read by the accept path, under locks.
template <typename Transport, typename Connection>
class served_server : public Transport {
public:
    explicit served_server(boost::asio::io_context& io) : Transport(io), handler_(Py_None) { Py_INCREF(Py_None); }
    // The last owner may be another thread, or the loop freeing its handlers after the interpreter.
    ~served_server() override {
        if (Py_IsInitialized() != 0) {
            interpreter_lock lock;
            Py_CLEAR(handler_);
        }
    }

    // Main thread, interpreter lock held.
    void set_handler(PyObject* handlerObject) {
        Py_INCREF(handlerObject);
        PyObject* replaced = nullptr;
        {
            std::lock_guard guard(mutex_);
            replaced = std::exchange(handler_, handlerObject);
        }
        Py_XDECREF(replaced);
    }
    void set_recv_limit(uint32_t limit) {
        std::lock_guard guard(mutex_);
        recvLimit_ = limit;
    }
    // Makes the connection the pending one and registers it.
    void set_connection(const std::shared_ptr<Connection>& link) {
        this->set_pending(link);
        link->add_to_manager();
    }
    // A new connection bound to the handler, which is cleared. A handler that is no RPC handler
    // leaves the script's type error set and ErrorAlreadySet thrown; no connection is made.
    void reset_connection() override {
        interpreter_lock lock;
        PyObject* handler = nullptr;
        uint32_t limit = 0;
        {
            std::lock_guard guard(mutex_);
            handler = handler_;
            Py_INCREF(handler);
            limit = recvLimit_;
        }
        auto made = std::make_shared<Connection>(this->get_io_service());
        try {
            made->set_handler(handler);
        } catch (...) {
            Py_DECREF(handler);
            throw;
        }
        {
            std::lock_guard guard(mutex_);
            // Each handler serves one connection; a handler set meanwhile stays for the next.
            if (handler_ == handler) {
                Py_INCREF(Py_None);
                handler_ = Py_None;
                Py_DECREF(handler);
            }
        }
        Py_DECREF(handler);
        if (limit != 0) {
            if (const std::shared_ptr<service> bound = made->bound_service()) {
                bound->channel().set_limit_size(limit);
            }
        }
        set_connection(made);
    }

private:
    std::mutex mutex_;
    PyObject* handler_;
    uint32_t recvLimit_ = 0;
};

// The server a script object stands for: preparing a connection asks the object's
// reset_connection (on whichever thread prepares it), and stop tells its on_close once. The object
// is held from start until stop, while the loop may call it; before start it owns the server alone.
// ScriptConnection is the script class's native connection, which set_connection accepts.
template <typename Transport, typename Connection, typename ScriptConnection>
class served_server_wrapper : public served_server<Transport, Connection> {
public:
    using base = served_server<Transport, Connection>;

    explicit served_server_wrapper(PyObject* self) : base(io_manager::instance().get_io_service()), script_(self) {}

    // Main thread, interpreter lock held.
    void start() override {
        if (script_ != nullptr && !held_) {
            Py_INCREF(script_);
            held_ = true;
        }
        base::start();
    }

    void stop() override {
        base::stop();
        interpreter_lock lock;
        if (script_ == nullptr) {
            return;
        }
        PyObject* result = PyObject_CallMethod(script_, const_cast<char*>("on_close"), nullptr);
        Py_XDECREF(result);
        print_script_error();
        if (std::exchange(held_, false)) {
            Py_DECREF(script_);
        }
        script_ = nullptr;
    }

    // The thread preparing it (the I/O or host thread) prints the object's error while the main
    // thread may replace sys.stderr.
    void reset_connection() override {
        interpreter_lock lock;
        if (this->get_state() == Transport::stopped || script_ == nullptr) {
            return;
        }
        PyObject* result = PyObject_CallMethod(script_, const_cast<char*>("reset_connection"), nullptr);
        Py_XDECREF(result);
        print_script_error();
    }

protected:
    // set_connection of the script class: the object must be a script connection of this kind.
    void set_script_connection(PyObject* connectionObject, const char* owner) {
        using namespace zubo::python::bind;
        ScriptConnection* link = NativeOf<ScriptConnection>(connectionObject);
        if (link == nullptr) {
            PyObject* args = PyTuple_Pack(1, connectionObject);
            RaiseArgumentError(owner, "set_connection", args, BoundClass<ScriptConnection>::cppName);
            Py_XDECREF(args);
            throw ErrorAlreadySet{};
        }
        base::set_connection(std::static_pointer_cast<Connection>(link->shared_from_this()));
    }

private:
    // Borrowed until start, null once stopped.
    PyObject* script_;
    bool held_ = false;
};

}  // namespace async
