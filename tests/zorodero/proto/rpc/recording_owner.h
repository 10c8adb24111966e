/*
 * Stands in for the owner of an rpc_channel, so that tests can see both directions of its traffic.
 * Calls decoded from received blocks arrive in queue_call() and are kept as a method index and
 * bytes, while outgoing frames arrive in send() and wait until a test delivers them by hand. One
 * mutex guards everything recorded, because a channel may be driven from two threads at once.
 */
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <boost/asio/streambuf.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zorodero/proto/rpc/rpc_channel.h"

namespace zorodero::testing {

// A channel's owner that serves `Service` and keeps what the channel hands it.
template <typename Service>
class RecordingOwner : public async::rpc_channel_owner {
public:
    struct Call {
        int methodIndex;
        std::string request;  // the request's bytes
    };
    struct Sent {
        std::string bytes;
        bool reliable;
        uint8_t channel;
    };

    const google::protobuf::ServiceDescriptor* GetDescriptor() override { return Service::descriptor(); }
    const google::protobuf::Message& GetRequestPrototype(
        const google::protobuf::MethodDescriptor* method) const override {
        // The generated factory owns the prototype, so the returned reference outlives this call.
        return *google::protobuf::MessageFactory::generated_factory()->GetPrototype(method->input_type());
    }
    void queue_call(const google::protobuf::MethodDescriptor* method, google::protobuf::RpcController* controller,
                    std::unique_ptr<google::protobuf::Message> request, google::protobuf::Message* response,
                    google::protobuf::Closure* done, async::call_share share) override {
        EXPECT_EQ(controller, nullptr);
        EXPECT_EQ(response, nullptr);
        EXPECT_EQ(done, nullptr);
        EXPECT_TRUE(request->IsInitialized());
        std::lock_guard<std::mutex> guard(mutex);
        // The request dies with its unique_ptr on return, so its bytes are kept instead.
        calls.push_back({method->index(), request->SerializePartialAsString()});
        // A share that is not kept is released on return, as if the call had already run.
        if (keepShares) {
            shares.push_back(std::move(share));
        }
    }
    void send(async::send_buffer buffer, bool reliable, uint8_t channel) override {
        const auto data = buffer->data();
        // The frame is copied out, so a test can alter or resend it later.
        std::lock_guard<std::mutex> guard(mutex);
        sent.push_back({std::string(static_cast<const char*>(data.data()), data.size()), reliable, channel});
    }
    void disconnect() override {
        std::lock_guard<std::mutex> guard(mutex);
        ++disconnects;
    }

    // Kept shares stand for calls the main thread has not run yet.
    bool keepShares = false;
    std::vector<async::call_share> shares;
    // Take it before reading the records while another thread still drives the channel.
    std::mutex mutex;
    std::vector<Call> calls;
    std::vector<Sent> sent;
    int disconnects = 0;
};

}  // namespace zorodero::testing
