#pragma once

#include <google/protobuf/service.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "zorodero/common/send_buffer.h"
#include "zorodero/proto/rpc/call_budget.h"
#include "zorodero/proto/rpc/rpc_request_parser.h"

namespace async {

class base_compressor;
class rpc_convertor;

// What a channel needs of the service that contains it.
class rpc_channel_owner {
public:
    virtual ~rpc_channel_owner() = default;
    // The service this end serves: received method indexes count in it.
    virtual const google::protobuf::ServiceDescriptor* GetDescriptor() = 0;
    virtual const google::protobuf::Message& GetRequestPrototype(
        const google::protobuf::MethodDescriptor* method) const = 0;
    // A decoded call for the main thread; the request is the owner's from now on, and the share
    // goes with the call until it has run. I/O thread.
    virtual void queue_call(const google::protobuf::MethodDescriptor* method,
                            google::protobuf::RpcController* controller,
                            std::unique_ptr<google::protobuf::Message> request, google::protobuf::Message* response,
                            google::protobuf::Closure* done, call_share share) = 0;
    virtual void send(send_buffer buffer, bool reliable, uint8_t channel) = 0;
    virtual void disconnect() = 0;
};

// Carries the sub-channel an outgoing call goes on; calls without a controller go on 0.
class rpc_controller : public google::protobuf::RpcController {
public:
    explicit rpc_controller(uint8_t subChannel) : sub_channel(subChannel) {}
    uint8_t get_sub_channel() const { return sub_channel; }

    void Reset() override {}
    bool Failed() const override { return false; }
    std::string ErrorText() const override { return {}; }
    void StartCancel() override {}
    void SetFailed(const std::string&) override {}
    bool IsCanceled() const override { return false; }
    void NotifyOnCancel(google::protobuf::Closure*) override {}

private:
    uint8_t sub_channel;
};

// The protobuf RPC channel of one service on one connection, with two independent sub-channels
// (0 and 1), each with its own frame parser and, once a stage is switched on, its own convertor.
// Calls go out through the stubs (main thread); received blocks come in through handle_data (the
// connection's I/O thread) and leave as decoded calls through the owner's queue_call. A
// sub-channel whose calls waiting for the main thread pass its budget holds the rest of its input,
// as received and decrypted, until the main thread has run enough of them.
class rpc_channel : public google::protobuf::RpcChannel {
public:
    explicit rpc_channel(rpc_channel_owner& owner);
    ~rpc_channel() override;

    // One-way: response and done are not used. Main thread.
    void CallMethod(const google::protobuf::MethodDescriptor* method, google::protobuf::RpcController* controller,
                    const google::protobuf::Message* request, google::protobuf::Message* response,
                    google::protobuf::Closure* done) override;
    // False when the stream is broken and the connection should end. I/O thread.
    bool handle_data(const uint8_t* data, uint32_t size, bool reliable, uint8_t channel);
    // Whether a sub-channel holds input for its budget: its connection reads no more meanwhile.
    // I/O thread.
    bool holds_input() const;
    // Goes on with the held input of every sub-channel whose budget has room again; false when the
    // stream is broken. I/O thread, after the wake.
    bool resume_input();
    // What a budget calls, on any thread, once its held sub-channel may go on; the connection posts
    // resume_input onto its strand.
    void set_wake(const std::function<void()>& wake);

    // Switch a sub-channel's stage at once, restarting that stage's streams in both directions.
    void enable_compressor(bool enable, uint8_t channel);
    // An empty key switches encryption off.
    void enable_encrypter(const std::string& key, uint8_t channel);
    // Whether the sub-channel's sending runs through a compression or encryption stage.
    bool converts_output(uint8_t channel);
    // The largest frame length both sub-channels accept.
    void set_limit_size(uint32_t limit);
    // Take effect the next time compression is switched on.
    void set_window_bits(int32_t bits) { window_bits = bits; }
    void set_mem_level(int32_t level) { mem_level = level; }

    // Fills out with the frame of one call, converted for the sub-channel when `convert` is set;
    // empty when the frame cannot be made.
    void get_serilized_method_string(std::string& out, uint16_t methodIndex, const google::protobuf::Message& request,
                                     uint8_t channel, bool convert);

private:
    // Decrypted input not yet cut into frames, with the compressor that inflates it (none for
    // plain bytes).
    struct held_block {
        std::string bytes;
        std::shared_ptr<base_compressor> compressor;
    };
    struct sub_channel {
        std::shared_ptr<rpc_convertor> convertor;  // made on first use, never dropped
        request_buffer buffer;
        rpc_request_parser parser;
        std::shared_ptr<call_budget> budget = std::make_shared<call_budget>();
        std::deque<held_block> held;  // in stream order
        bool holding = false;         // waiting for the budget's wake
    };
    enum class input_result { done, held, broken };

    bool on_request(uint8_t channel);
    input_result run_input(uint8_t channel, std::string_view bytes, const std::shared_ptr<base_compressor>& compressor);
    // Leaves in `rest` what it had not read when it held.
    input_result parse_plain(uint8_t channel, std::string_view bytes, std::string_view& rest);
    std::shared_ptr<rpc_convertor> convertor_of(uint8_t channel);
    std::shared_ptr<rpc_convertor> make_convertor(uint8_t channel);

    int32_t window_bits = 12;
    int32_t mem_level = 5;
    rpc_channel_owner& owner;
    // Guards the convertor handles, which the main thread makes while the I/O thread reads them.
    std::mutex convertors_mutex_;
    // Guards the sub-channels' input: a UDP server's connections receive on its host thread and
    // resume on their own strands.
    mutable std::mutex input_mutex_;
    std::array<sub_channel, 2> sub_channels_;
};

}  // namespace async
