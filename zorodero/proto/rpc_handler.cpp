/*
 * Passes a Python-side handler's calls on to the service bound to it, and keeps the handler's
 * registration in rpc_handler_manager in step with that binding. While no service is bound, calls
 * do nothing, return false or give an empty address instead of raising. Apart from the service, it
 * stores typed user data under string keys and recovers the native handler from a Python object.
 */
#include "zorodero/proto/rpc_handler.h"

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/exception_translation.h"
#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/rpc_handler_manager.h"
#include "zorodero/proto/service.h"

namespace async {

rpc_handler::rpc_handler(PyObject* self, service_type type) : type_(type), self_(self) {}

rpc_handler::~rpc_handler() {
    // The manager was given a bare pointer, so a handler that is still bound must leave it before
    // it dies; set_service(nullptr) has already done so otherwise.
    if (service_ != nullptr) {
        rpc_handler_manager::instance().remove_handler(type_, this);
    }
}

// service_ changes before the manager is told, so a handler being added already has its service,
// and one being removed already acts as unbound.
void rpc_handler::set_service(service* bound) {
    service_ = bound;
    if (bound != nullptr) {
        rpc_handler_manager::instance().add_handler(type_, this);
    } else {
        rpc_handler_manager::instance().remove_handler(type_, this);
    }
}

bool rpc_handler::dispatch_rpc(const std::string& name, PyObject* args) {
    return service_ != nullptr && service_->dispatch_rpc(name, args);
}

void rpc_handler::disconnect() {
    if (service_ != nullptr) {
        service_->disconnect();
    }
}

namespace {

// Returns a new reference, or null with a Python error set when the string or tuple cannot be
// made.
PyObject* address_pair(const std::string& address, uint16_t port) {
    // "N" hands the new string over to the tuple.
    return Py_BuildValue("(Ni)", PyString_FromStringAndSize(address.data(), static_cast<Py_ssize_t>(address.size())),
                         int{port});
}

}  // namespace

PyObject* rpc_handler::getpeername() {
    return service_ != nullptr ? address_pair(service_->remote_addr(), service_->remote_port()) : address_pair({}, 0);
}

PyObject* rpc_handler::getsockname() {
    return service_ != nullptr ? address_pair(service_->local_addr(), service_->local_port()) : address_pair({}, 0);
}

void rpc_handler::enable_compressor(bool enable, uint8_t channel) {
    if (service_ != nullptr) {
        service_->channel().enable_compressor(enable, channel);
    }
}

void rpc_handler::enable_encrypter(const std::string& key, uint8_t channel) {
    if (service_ != nullptr) {
        service_->channel().enable_encrypter(key, channel);
    }
}

// A value given while no service is bound is dropped, not kept for a later set_service.
void rpc_handler::set_window_bits(int32_t bits) {
    if (service_ != nullptr) {
        service_->channel().set_window_bits(bits);
    }
}

void rpc_handler::set_mem_level(int32_t level) {
    if (service_ != nullptr) {
        service_->channel().set_mem_level(level);
    }
}

// True means only that a service was there to take the setting, not that compression is on. Unlike
// enable_compressor, this goes to the service and not straight to its channel.
bool rpc_handler::set_dalayed_compressor_enable(bool enable, uint8_t channel) {
    ZORODERO_LOG("INFO") << "async::rpc_handler_wrapper::set_dalayed_compressor_enable"
                         << " " << (enable ? "1" : "0") << " " << static_cast<char>(channel);
    if (service_ == nullptr) {
        return false;
    }
    service_->set_delayed_compressor_enable(enable, channel);
    return true;
}

bool rpc_handler::set_dalayed_encrypter_key(const std::string& key, uint8_t channel) {
    ZORODERO_LOG("INFO") << "async::rpc_handler_wrapper::set_dalayed_encrypter_key"
                         << " " << static_cast<char>(channel);
    if (service_ == nullptr) {
        return false;
    }
    service_->set_delayed_encrypter_key(key, channel);
    return true;
}

// Python's bool is a subclass of int, so True is stored as the number 1. A unicode object is not a
// PyString and raises TypeError. The map is written last, so a rejected value leaves the key's
// earlier entry as it was.
void rpc_handler::set_userdata(const std::string& key, PyObject* value) {
    userdata held;
    if (PyInt_Check(value) || PyLong_Check(value)) {
        const long number = PyLong_Check(value) ? PyLong_AsLong(value) : PyInt_AsLong(value);
        // -1 is also a valid number; only a pending Python error, such as the overflow from 2**70,
        // marks a failure.
        if (number == -1 && PyErr_Occurred() != nullptr) {
            throw zubo::python::bind::ErrorAlreadySet{};
        }
        held = number;
    } else if (PyString_Check(value)) {
        // Up to the first NUL, as a C string reads it.
        held = std::string(PyString_AS_STRING(value));
    } else if (PyFloat_Check(value)) {
        // Narrowed to single precision: 0.1 is held as about 0.100000001.
        held = static_cast<float>(PyFloat_AsDouble(value));
    } else {
        PyErr_SetString(PyExc_TypeError, "value should be int or string");
        throw zubo::python::bind::ErrorAlreadySet{};
    }
    userdata_[key] = std::move(held);
}

std::shared_ptr<rpc_handler> rpc_handler_of(PyObject* object) {
    rpc_handler* native = zubo::python::bind::NativeOf<rpc_handler>(object);
    if (native == nullptr) {
        return nullptr;
    }
    // The aliasing constructor shares ownership with the instance's own native handle while
    // pointing at the rpc_handler. The result keeps the native object alive but takes no reference
    // to the Python object. The cast relies on the null check above, which turns away objects
    // without an rpc_handler.
    return {reinterpret_cast<zubo::python::bind::Instance*>(object)->native, native};
}

}  // namespace async
