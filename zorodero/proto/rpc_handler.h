#pragma once

#include <Python.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "zorodero/net/service_type.h"

namespace async {

class service;

// The native side of the script class `rpc_handler`: a service type, the service a connection
// bound to it (not owned: the connection owns it), user values and a broadcast flag for the
// library's services. Main thread.
class rpc_handler {
public:
    using userdata = std::variant<long, float, std::string>;

    // `self` is the script instance (not counted).
    rpc_handler(PyObject* self, service_type type);
    ~rpc_handler();
    rpc_handler(const rpc_handler&) = delete;
    rpc_handler& operator=(const rpc_handler&) = delete;

    // Links (or, with null, unlinks) the service and enters (leaves) the handler registry.
    void set_service(service* bound);
    service* get_service() const { return service_; }
    service_type type() const { return type_; }
    PyObject* self() const { return self_; }

    // False without a service or for an unknown name; a builder's script exception leaves as
    // ErrorAlreadySet.
    bool dispatch_rpc(const std::string& name, PyObject* args);
    void disconnect();
    PyObject* getpeername();
    PyObject* getsockname();
    void enable_compressor(bool enable, uint8_t channel);
    void enable_encrypter(const std::string& key, uint8_t channel);
    void set_window_bits(int32_t bits);
    void set_mem_level(int32_t level);
    bool set_dalayed_compressor_enable(bool enable, uint8_t channel);
    bool set_dalayed_encrypter_key(const std::string& key, uint8_t channel);
    // An int (bool too), long, str (up to its first NUL) or float; TypeError otherwise.
    void set_userdata(const std::string& key, PyObject* value);
    void set_ready_for_broadcast(bool ready) { ready_for_broadcast_ = ready; }

    const std::map<std::string, userdata>& userdata_map() const { return userdata_; }
    bool ready_for_broadcast() const { return ready_for_broadcast_; }

private:
    service_type type_;
    service* service_ = nullptr;
    std::map<std::string, userdata> userdata_;
    bool ready_for_broadcast_ = false;
    PyObject* self_;
};

// The native handler of a script object, shared with the object's own hold; null (and no script
// exception) when the object is no `rpc_handler` or its `__init__` never reached the base.
std::shared_ptr<rpc_handler> rpc_handler_of(PyObject* object);

}  // namespace async
