/*
 * Carries decoded calls from the I/O thread to the main thread and ends a service's life.
 * `handle_data` feeds the channel, `queue_call` wraps a decoded call in a helper, and the helper's
 * `run` passes it to `call_method`. The alive flag joins the two sides: it is cleared before the
 * handler is told of a close or released, and a queued call tests it before touching the service.
 * Key and compressor switches wait in single slots until a send on their sub-channel.
 */
#include "zorodero/proto/service.h"

#include <exception>

#include "engine/python/bind/exception_translation.h"
#include "zorodero/common/cache_log_stream.h"
#include "zorodero/io/interpreter_lock.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/proto/rpc_handler.h"
#include "zorodero/proto/rpc_service_call_helper.h"
#include "zorodero/proto/script_bridge.h"

namespace async {

service::service() : channel_(*this), handler_(Py_None) { Py_INCREF(Py_None); }

service::~service() {
    set_destroyed();
    if (handler_ == nullptr || Py_IsInitialized() == 0) {
        return;
    }
    // The last owner may be an I/O thread that was feeding the service.
    interpreter_lock lock;
    // The handler may have been bound to a newer service since, and that link must stay.
    if (linked_ != nullptr && linked_->get_service() == this) {
        linked_->set_service(nullptr);
    }
    linked_.reset();
    Py_CLEAR(handler_);
}

void service::queue_call(const google::protobuf::MethodDescriptor* method, google::protobuf::RpcController*,
                         std::unique_ptr<google::protobuf::Message> request, google::protobuf::Message*,
                         google::protobuf::Closure*, call_share share) {
    if (!alive()) {
        return;
    }
    service_manager::instance().push_call(
        std::make_unique<rpc_service_call_helper>(get_guard(), this, method, std::move(request), std::move(share)));
}

bool service::handle_data(const uint8_t* data, uint32_t size, bool reliable, uint8_t channel) {
    return channel_.handle_data(data, size, reliable, channel);
}

void service::bind_handler(PyObject* handlerObject, std::shared_ptr<rpc_handler> linked) {
    Py_INCREF(handlerObject);
    // The new handler is stored before the old one is released, so script code run by that release
    // already finds the new one.
    Py_XSETREF(handler_, handlerObject);
    linked_ = std::move(linked);
}

void service::on_channel_disconnected(bool notify) {
    if (handler_ == nullptr) {
        return;
    }
    set_destroyed();
    if (notify) {
        call_script(handler_, "on_channel_disconnected");
    }
    const std::shared_ptr<rpc_handler> linked = linked_ != nullptr ? linked_ : rpc_handler_of(handler_);
    if (linked == nullptr) {
        // Only an RPC handler is ever bound; anything else keeps its reference, as the Part's
        // conversion failure would.
        return;
    }
    if (linked->get_service() == this) {
        linked->set_service(nullptr);
    }
    linked_.reset();
    Py_CLEAR(handler_);
}

void service::set_delayed_encrypter_key(const std::string& key, uint8_t channel) {
    // One slot serves all sub-channels: a key set for channel 1 and then one for channel 2, with
    // no send between, leaves only the second. An empty key cancels the pending one.
    pending_key_ = key;
    pending_key_channel_ = channel;
}

void service::set_delayed_compressor_enable(bool enable, uint8_t channel) {
    pending_compressor_ = enable ? 1 : 0;
    pending_compressor_channel_ = channel;
}

// `rpc_service` calls this ahead of each write. With a key pending for channel 2, a send on
// channel 0 leaves it waiting; the next send on 2 installs it and empties the slot.
void service::do_set_encrypte_key_and_enable_compressor(uint8_t channel) {
    if (!pending_key_.empty() && pending_key_channel_ == channel) {
        ZORODERO_LOG("INFO") << qualified_name() << "::do_set_encrypte_key_and_enable_compressor"
                             << " set encrypte_key: " << unsigned{pending_key_channel_}
                             << "; channel:" << unsigned{channel};
        channel_.enable_encrypter(pending_key_, pending_key_channel_);
        pending_key_.clear();
    }
    // 0 is a real request to turn the compressor off, so an empty slot needs its own value, 255.
    if (pending_compressor_ != kNoSwitch && pending_compressor_channel_ == channel) {
        ZORODERO_LOG("INFO") << qualified_name() << "::do_set_encrypte_key_and_enable_compressor"
                             << " set compressor_enable: " << unsigned{pending_compressor_}
                             << "; channel:" << unsigned{channel};
        channel_.enable_compressor(pending_compressor_ == 1, pending_compressor_channel_);
        pending_compressor_ = kNoSwitch;
    }
}

void rpc_service_call_helper::run() {
    // `service_` may already dangle here, so nothing but the shared flag may be read before this
    // test.
    if (!guard_->load()) {
        return;
    }
    try {
        service_->call_method(method_, *request_);
    } catch (const std::exception& error) {
        ZORODERO_LOG("ERROR") << "async::rpc_service_call_helper::run"
                              << " " << method_->full_name() << " failed: " << error.what();
    } catch (const zubo::python::bind::ErrorAlreadySet&) {
        // Printing also clears the script error, which would otherwise still be set when the next
        // queued call runs.
        PyErr_Print();
    }
}

}  // namespace async
