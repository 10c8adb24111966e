#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <functional>
#include <map>
#include <string>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/proto/service.h"

namespace async {

// The service of one served interface and one peer stub on one connection: incoming calls reach
// the overrides of `Impl`, which pass their fields to the script handler; outgoing calls are made
// by name through `Impl`'s dispatch table of builders. `Impl` supplies `kQualifiedName` and
// `builders()`. Without a connection nothing is sent and the addresses are empty.
template <typename Conn, typename Interface, typename PeerStub, typename Impl>
class rpc_service : public service, public Interface {
public:
    // A member function, or a data row bound to the service.
    using builder = std::function<void(Impl&, PyObject* args)>;
    using dispatch_table = std::map<std::string, builder>;

    explicit rpc_service(Conn* connection) : table_(&Impl::builders()), connection_(connection), stub_(&channel()) {}

    const google::protobuf::ServiceDescriptor* GetDescriptor() override { return Interface::GetDescriptor(); }
    const google::protobuf::Message& GetRequestPrototype(
        const google::protobuf::MethodDescriptor* method) const override {
        return Interface::GetRequestPrototype(method);
    }

    void call_method(const google::protobuf::MethodDescriptor* method,
                     const google::protobuf::Message& request) override {
        Interface::CallMethod(method, nullptr, &request, nullptr, nullptr);
    }

    bool dispatch_rpc(const std::string& name, PyObject* args) override {
        const auto found = table_->find(name);
        if (found == table_->end()) {
            ZORODERO_LOG("INFO") << Impl::kQualifiedName << "::dispatch_rpc"
                                 << " " << static_cast<const void*>(this) << " wrong method: " << name;
            return false;
        }
        found->second(*static_cast<Impl*>(this), args);
        return true;
    }

    void send(send_buffer buffer, bool reliable, uint8_t channel) override {
        if (connection_ == nullptr) {
            return;
        }
        do_set_encrypte_key_and_enable_compressor(channel);
        connection_->async_write_data(std::move(buffer), reliable, channel);
    }
    void send(send_buffer buffer) override {
        if (connection_ == nullptr) {
            return;
        }
        do_set_encrypte_key_and_enable_compressor(0);
        connection_->async_write_data(std::move(buffer));
    }
    void disconnect() override {
        if (connection_ != nullptr) {
            connection_->async_disconnect();
        }
    }
    std::string remote_addr() override { return connection_ != nullptr ? connection_->remote_addr() : std::string(); }
    uint16_t remote_port() override { return connection_ != nullptr ? connection_->remote_port() : 0; }
    std::string local_addr() override { return connection_ != nullptr ? connection_->local_addr() : std::string(); }
    uint16_t local_port() override { return connection_ != nullptr ? connection_->local_port() : 0; }

protected:
    const char* qualified_name() const override { return Impl::kQualifiedName; }
    PeerStub& stub() { return stub_; }
    PyObject* handler() const { return handler_object(); }

private:
    const dispatch_table* table_;
    Conn* connection_;
    PeerStub stub_;
};

}  // namespace async
