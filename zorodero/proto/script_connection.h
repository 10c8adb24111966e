#pragma once

#include <Python.h>

#include <memory>

#include "zorodero/io/interpreter_lock.h"
#include "zorodero/io/io_manager.h"
#include "zorodero/io/service_call_helper.h"
#include "zorodero/io/service_manager.h"

namespace async {

// The connection a script object stands for, over any connection kind that reports its close
// through post_close_notification and finish_close: it calls the object's handle_connected and
// handle_close on the main thread, and holds the object from connect (or start) until its close
// notification has run, so the two keep each other alive while the connection is open. A transport
// whose script hears handle_close after the service (ARQ) sets CloseAfterService: the close
// notification then calls it, unless the close was asked for.
template <typename Base, bool CloseAfterService = false>
class script_connection : public Base {
public:
    explicit script_connection(PyObject* self) : Base(io_manager::instance().get_io_service()), script_(self) {}

    bool close() override {
        if (!Base::close()) {
            return false;
        }
        if constexpr (CloseAfterService) {
            return true;
        }
        auto self = shared_self();
        queue_main_thread_call([self] {
            if (!self->disconnect_requested()) {
                self->call_script("handle_close");
            }
        });
        return true;
    }

protected:
    // Any thread: a server starts its peers' connections on its I/O or host thread.
    void hold_script_object() {
        interpreter_lock lock;
        if (held_ == nullptr) {
            held_ = script_;
            Py_INCREF(held_);
        }
    }
    // The held object's reference count, for log lines written on other threads.
    Py_ssize_t held_references() const {
        interpreter_lock lock;
        return held_ != nullptr ? Py_REFCNT(held_) : 0;
    }

    void mark_close_flag() override {
        Base::mark_close_flag();
        auto self = shared_self();
        queue_main_thread_call([self] { self->call_script("handle_connected"); });
    }
    void post_close_notification() override {
        auto self = shared_self();
        queue_main_thread_call([self] {
            self->finish_close();
            if constexpr (CloseAfterService) {
                if (!self->disconnect_requested()) {
                    self->call_script("handle_close");
                }
            }
            Py_CLEAR(self->held_);
        });
    }

private:
    std::shared_ptr<script_connection> shared_self() {
        return std::static_pointer_cast<script_connection>(this->shared_from_this());
    }
    // Main thread: a script error is printed and the queue goes on.
    void call_script(const char* method) {
        if (held_ == nullptr) {
            return;
        }
        PyObject* result = PyObject_CallMethod(held_, const_cast<char*>(method), nullptr);
        if (result == nullptr) {
            PyErr_Print();
            PyErr_Clear();
            return;
        }
        Py_DECREF(result);
    }

    PyObject* script_;
    PyObject* held_ = nullptr;
};

}  // namespace async
