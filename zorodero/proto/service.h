#pragma once

#include <Python.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "zorodero/proto/rpc/rpc_channel.h"

namespace async {

class rpc_handler;

// The alive flag every queued call of a service checks before it touches the service; queued
// calls share it, so it outlives the service.
using callback_guard_flag = std::atomic<bool>;

class destory_guard {
public:
    destory_guard() : guard_(std::make_shared<callback_guard_flag>(true)) {}
    virtual ~destory_guard() = default;
    virtual void set_destroyed() { guard_->store(false); }
    std::shared_ptr<callback_guard_flag> get_guard() const { return guard_; }
    bool alive() const { return guard_->load(); }

private:
    std::shared_ptr<callback_guard_flag> guard_;
};

// One connection's RPC service: its channel, the script handler object the peer's calls reach,
// and the key and compressor switches waiting for the next send on a sub-channel. Everything
// but handle_data and queue_call runs on the main thread under the interpreter lock.
class service : public destory_guard, public rpc_channel_owner {
public:
    static constexpr uint8_t kNoSwitch = 255;

    service();
    // Clears the alive flag too, so that no queued call reaches a freed service, and unlinks a
    // handler that still points here.
    ~service() override;
    service(const service&) = delete;
    service& operator=(const service&) = delete;

    // Runs a decoded incoming call; only the call queue calls it.
    virtual void call_method(const google::protobuf::MethodDescriptor* method,
                             const google::protobuf::Message& request) = 0;
    // Sends by name; false when the name is unknown. A builder's script exception leaves as
    // ErrorAlreadySet.
    virtual bool dispatch_rpc(const std::string& name, PyObject* args) = 0;
    // The raw send, with sub-channel 0's pending switches.
    virtual void send(send_buffer buffer) = 0;
    using rpc_channel_owner::send;
    virtual std::string remote_addr() = 0;
    virtual uint16_t remote_port() = 0;
    virtual std::string local_addr() = 0;
    virtual uint16_t local_port() = 0;

    // I/O thread: hands the decoded call to the main thread unless the service is dead.
    void queue_call(const google::protobuf::MethodDescriptor* method, google::protobuf::RpcController* controller,
                    std::unique_ptr<google::protobuf::Message> request, google::protobuf::Message* response,
                    google::protobuf::Closure* done, call_share share) override;
    // I/O thread: received bytes of a sub-channel; false when the stream is broken.
    bool handle_data(const uint8_t* data, uint32_t size, bool reliable, uint8_t channel);
    bool handle_data(const uint8_t* data, uint32_t size) { return handle_data(data, size, true, 0); }
    // I/O thread: whether the channel holds input until its calls have run, and going on with it.
    bool holds_input() const { return channel_.holds_input(); }
    bool resume_input() { return channel_.resume_input(); }

    // The connection closed: the service dies, tells the handler when notify is set, unlinks and
    // releases it. A second call does nothing.
    void on_channel_disconnected(bool notify);

    // Binds the handler object (whose native handler is `linked`) in place of the current one.
    void bind_handler(PyObject* handlerObject, std::shared_ptr<rpc_handler> linked);
    // The bound handler object (None until bound; null after the disconnection). Borrowed.
    PyObject* handler_object() const { return handler_; }

    void set_delayed_encrypter_key(const std::string& key, uint8_t channel);
    void set_delayed_compressor_enable(bool enable, uint8_t channel);
    rpc_channel& channel() { return channel_; }

protected:
    // The instance's name as its log lines spell it ("async::rpc_service<...>").
    virtual const char* qualified_name() const = 0;
    // Installs the switches pending for the sub-channel being sent on.
    void do_set_encrypte_key_and_enable_compressor(uint8_t channel);

private:
    void release_handler();

    rpc_channel channel_;
    PyObject* handler_;
    std::shared_ptr<rpc_handler> linked_;
    uint8_t pending_key_channel_ = 0;
    std::string pending_key_;
    uint8_t pending_compressor_channel_ = 0;
    uint8_t pending_compressor_ = kNoSwitch;
};

}  // namespace async
