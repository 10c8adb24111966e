// "_zorodero_service_test": connections for the services' script tests. A recorded connection
// keeps what its service writes (run on the strand when the script asks), and the script feeds
// it received bytes as its I/O thread would.
#include <Python.h>
#include <malloc.h>

#include <google/protobuf/descriptor.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/streambuf.hpp>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/python/bind/call.h"
#include "engine/python/bind/exception_translation.h"
#include "engine/python/bind/module.h"
#include "zorodero/net/connection.h"
#include "zorodero/net/rpc_handler_manager.h"
#include "zorodero/proto/mb_gate_client.h"
#include "zorodero/proto/rpc_handler.h"
#include "zorodero/proto/service_registry.h"

namespace zorodero_service_test {

boost::asio::io_context& io() {
    static boost::asio::io_context context;
    return context;
}

class recorded_connection : public async::connection {
public:
    using connection::connection;

    void start() override {}
    bool close() override { return mark_closed(); }
    void do_async_write_data(async::send_buffer buffer, bool, uint8_t channel) override {
        writes.push_back(text_of(*buffer));
        channels.push_back(channel);
    }
    void do_async_write_data(async::send_buffer buffer) override {
        writes.push_back(text_of(*buffer));
        channels.push_back(0);
    }
    void do_disconnect() override { ++disconnects; }
    std::string remote_addr() override { return "10.1.2.3"; }
    uint16_t remote_port() override { return 40001; }
    std::string local_addr() override { return "127.0.0.1"; }
    uint16_t local_port() override { return 4000; }

    static std::string text_of(boost::asio::streambuf& buffer) {
        return std::string(static_cast<const char*>(buffer.data().data()), buffer.size());
    }

    std::vector<std::string> writes;
    std::vector<uint8_t> channels;
    int disconnects = 0;
};

struct link {
    std::shared_ptr<recorded_connection> connection = std::make_shared<recorded_connection>(io());
    async::service_binding binding;
};

std::map<int32_t, std::unique_ptr<link>> g_links;
int32_t g_nextLink = 0;

link& link_of(int32_t id) {
    const auto found = g_links.find(id);
    if (found == g_links.end()) {
        throw std::out_of_range("no such link");
    }
    return *found->second;
}

int32_t new_link() {
    g_links[++g_nextLink] = std::make_unique<link>();
    return g_nextLink;
}

bool set_handler(int32_t id, PyObject* handler) {
    link& bound = link_of(id);
    return bound.binding.set_handler(*bound.connection, handler, "async::async_connection::set_handler");
}

std::vector<std::shared_ptr<async::service>> g_unconnected;

// A service of the handler's type bound without any connection.
bool bind_without_connection(PyObject* handler) {
    const std::shared_ptr<async::rpc_handler> native = async::rpc_handler_of(handler);
    if (native == nullptr) {
        throw std::invalid_argument("not an rpc_handler");
    }
    std::shared_ptr<async::service> made = async::get_service(native->type(), nullptr);
    if (made == nullptr) {
        return false;
    }
    native->set_service(made.get());
    made->bind_handler(handler, native);
    g_unconnected.push_back(std::move(made));
    return true;
}

void drop_unconnected() { g_unconnected.clear(); }

bool feed(int32_t id, const std::string& bytes, uint8_t channel) {
    return link_of(id).binding.handle_data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           static_cast<uint32_t>(bytes.size()), true, channel);
}

// What the strand has written so far, taken from the connection.
PyObject* written(int32_t id) {
    io().poll();
    io().restart();
    recorded_connection& connection = *link_of(id).connection;
    PyObject* list = PyList_New(0);
    for (const std::string& bytes : connection.writes) {
        PyObject* item = PyString_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
        PyList_Append(list, item);
        Py_DECREF(item);
    }
    connection.writes.clear();
    connection.channels.clear();
    return list;
}

int32_t disconnects(int32_t id) {
    io().poll();
    io().restart();
    return link_of(id).connection->disconnects;
}

void close(int32_t id, bool notify) { link_of(id).binding.on_closed(notify); }

void drop(int32_t id) { g_links.erase(id); }

bool service_alive(int32_t id) {
    const std::shared_ptr<async::service> bound = link_of(id).binding.current();
    return bound != nullptr && bound->alive();
}

int32_t handlers_bound(async::service_type type) {
    return static_cast<int32_t>(async::rpc_handler_manager::instance().count(type));
}

// The handler's user values as a dictionary.
PyObject* userdata_of(PyObject* handler) {
    const std::shared_ptr<async::rpc_handler> native = async::rpc_handler_of(handler);
    if (native == nullptr) {
        throw std::invalid_argument("not an rpc_handler");
    }
    PyObject* dict = PyDict_New();
    for (const auto& [key, value] : native->userdata_map()) {
        PyObject* item = std::visit(
            [](const auto& held) -> PyObject* {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, long>) {
                    return PyInt_FromLong(held);
                } else if constexpr (std::is_same_v<T, float>) {
                    return PyFloat_FromDouble(held);
                } else {
                    return PyString_FromStringAndSize(held.data(), static_cast<Py_ssize_t>(held.size()));
                }
            },
            value);
        PyDict_SetItemString(dict, key.c_str(), item);
        Py_DECREF(item);
    }
    return dict;
}

bool ready_for_broadcast(PyObject* handler) {
    const std::shared_ptr<async::rpc_handler> native = async::rpc_handler_of(handler);
    return native != nullptr && native->ready_for_broadcast();
}

// The client's extra operation, called directly with a serialised ServiceMessage.
void call_service_message(int32_t id, const std::string& bytes) {
    auto* client = dynamic_cast<async::mb_gate_client*>(link_of(id).binding.current().get());
    if (client == nullptr) {
        throw std::invalid_argument("not a gate client");
    }
    mobile::server::ServiceMessage request;
    request.ParseFromString(bytes);
    client->service_message(nullptr, &request, nullptr, nullptr);
}

// The I/O thread feeding bytes while the script rebinds the connection's handler.
std::unique_ptr<std::thread> g_feeder;

void start_feeding(int32_t id, const std::string& bytes, uint32_t rounds) {
    link* fed = &link_of(id);
    g_feeder = std::make_unique<std::thread>([fed, bytes, rounds] {
        for (uint32_t i = 0; i < rounds; ++i) {
            fed->binding.handle_data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<uint32_t>(bytes.size()));
        }
    });
}

void join_feeding() {
    Py_BEGIN_ALLOW_THREADS;
    g_feeder->join();
    Py_END_ALLOW_THREADS;
    g_feeder.reset();
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes the process's heap holds live (AddressSanitizer's count, which leaves its quarantine
// of freed blocks out; the C library's otherwise).
uint64_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::string protoc() { return ZUBO_PROTOC; }
std::string openssl() { return ZUBO_OPENSSL; }
std::string protocol_dir() { return ZUBO_PROTOCOL_DIR; }

PyMethodDef g_functions[] = {
    zubo::python::bind::Function<"new_link", &new_link>(),
    zubo::python::bind::Function<"set_handler", &set_handler>(),
    zubo::python::bind::Function<"bind_without_connection", &bind_without_connection>(),
    zubo::python::bind::Function<"drop_unconnected", &drop_unconnected>(),
    zubo::python::bind::Function<"feed", &feed, 0>(),
    zubo::python::bind::Function<"written", &written>(),
    zubo::python::bind::Function<"disconnects", &disconnects>(),
    zubo::python::bind::Function<"close", &close>(),
    zubo::python::bind::Function<"drop", &drop>(),
    zubo::python::bind::Function<"service_alive", &service_alive>(),
    zubo::python::bind::Function<"handlers_bound", &handlers_bound>(),
    zubo::python::bind::Function<"userdata_of", &userdata_of>(),
    zubo::python::bind::Function<"ready_for_broadcast", &ready_for_broadcast>(),
    zubo::python::bind::Function<"call_service_message", &call_service_message>(),
    zubo::python::bind::Function<"start_feeding", &start_feeding>(),
    zubo::python::bind::Function<"join_feeding", &join_feeding>(),
    zubo::python::bind::Function<"heap_in_use", &heap_in_use>(),
    zubo::python::bind::Function<"protoc", &protoc>(),
    zubo::python::bind::Function<"openssl", &openssl>(),
    zubo::python::bind::Function<"protocol_dir", &protocol_dir>(),
    zubo::python::bind::kEndOfTable,
};

extern "C" void init_zorodero_service_test() {
    zubo::python::bind::CreateModule({"_zorodero_service_test", nullptr, g_functions});
}

[[maybe_unused]] const bool g_appended =
    PyImport_AppendInittab(const_cast<char*>("_zorodero_service_test"), init_zorodero_service_test) == 0;

}  // namespace zorodero_service_test
