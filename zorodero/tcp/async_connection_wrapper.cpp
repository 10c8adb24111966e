/*
 * Carries connection events to a script object by queueing calls for the main thread, where script
 * code may run. Each queued call owns a shared pointer to the connection, so the connection
 * outlives the wait. The script object is held from connect or start until the close notification,
 * and after that script calls do nothing.
 */
#include "zorodero/tcp/async_connection_wrapper.h"

#include <algorithm>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/io/interpreter_lock.h"
#include "zorodero/io/io_manager.h"
#include "zorodero/net/to_hex.h"

namespace async {

namespace {

// The " data:" line shows at most this many received bytes, in hexadecimal.
constexpr std::size_t kLoggedDataBytes = 64;

}  // namespace

// `script_` is borrowed: no reference is taken until `hold_script_object` runs, so an unopened
// connection does not keep its script object alive.
async_connection_wrapper::async_connection_wrapper(PyObject* self)
    : async_connection(io_manager::instance().get_io_service()), script_(self) {}

async_connection_wrapper::~async_connection_wrapper() = default;

// Takes one reference however often it is called, which the single release in
// `post_close_notification` balances.
void async_connection_wrapper::hold_script_object() {
    if (held_ == nullptr) {
        held_ = script_;
        Py_INCREF(held_);
    }
}

void async_connection_wrapper::connect(const std::string& host, uint32_t port) {
    hold_script_object();
    async_connection::connect(host, port);
}

void async_connection_wrapper::start() {
    hold_script_object();
    async_connection::start();
}

// Does nothing before the object is held or after its release. A script exception is printed and
// goes no further, so the caller cannot tell that the method failed.
void async_connection_wrapper::call_script(const char* method) {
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

bool async_connection_wrapper::close() {
    // A false result from the base queues nothing, so `handle_close` is not called for it.
    if (!async_connection::close()) {
        return false;
    }
    auto self = std::static_pointer_cast<async_connection_wrapper>(shared_from_this());
    queue_main_thread_call([self] {
        // Tested when the call runs, not when it is queued, so a disconnect requested in between
        // also silences `handle_close`.
        if (!self->disconnect_requested()) {
            self->call_script("handle_close");
        }
    });
    return true;
}

void async_connection_wrapper::mark_close_flag() {
    async_connection::mark_close_flag();
    auto self = std::static_pointer_cast<async_connection_wrapper>(shared_from_this());
    queue_main_thread_call([self] { self->call_script("handle_connected"); });
}

void async_connection_wrapper::post_close_notification() {
    auto self = std::static_pointer_cast<async_connection_wrapper>(shared_from_this());
    queue_main_thread_call([self] {
        // The close is finished while the script object is still held; releasing it may destroy
        // the object.
        self->finish_close();
        Py_CLEAR(self->held_);
    });
}

void async_connection_wrapper::handle_unserved_data(const boost::system::error_code& error, std::size_t bytes) {
    // With 100 bytes received, 64 are shown followed by "..."; with 64 or fewer there are no dots.
    const std::size_t shown = std::min(bytes, kLoggedDataBytes);
    Py_ssize_t references = 0;
    {
        // The count changes on the main thread.
        interpreter_lock lock;
        references = held_ != nullptr ? Py_REFCNT(held_) : 0;
    }
    ZORODERO_LOG("ERROR") << "async::async_connection_wrapper::handle_connected_read"
                          << " data:" << to_hex(read_data(), shown) << (shown < bytes ? "..." : "") << " "
                          << error.category().name() << ":" << error.value() << " " << bytes
                          << " ref: " << references;
    ZORODERO_LOG("ERROR") << "async::async_connection_wrapper::handle_connected_read"
                          << " non-service is not supported " << static_cast<const void*>(this);
    close();
}

}  // namespace async
