#include "zorodero/proto/rpc/rpc_channel.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <boost/asio/streambuf.hpp>
#include <algorithm>
#include <cstring>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/encrypter/encrypter_algorithm.h"
#include "zorodero/proto/rpc/rpc_convertor.h"
#include "zorodero/zlib/compressor.h"

namespace async {
namespace {

constexpr uint8_t kSubChannels = 2;

bool check_channel(uint8_t channel, const char* function) {
    if (channel < kSubChannels) {
        return true;
    }
    ZORODERO_LOG("ERROR") << function << " bad channel id(0/1): " << unsigned{channel};
    return false;
}

}  // namespace

rpc_channel::rpc_channel(rpc_channel_owner& owner) : owner(owner) {}

rpc_channel::~rpc_channel() = default;

std::shared_ptr<rpc_convertor> rpc_channel::convertor_of(uint8_t channel) {
    std::lock_guard<std::mutex> guard(convertors_mutex_);
    return sub_channels_[channel].convertor;
}

bool rpc_channel::converts_output(uint8_t channel) {
    const std::shared_ptr<rpc_convertor> convertor = convertor_of(channel);
    return convertor != nullptr && convertor->converts_output();
}

std::shared_ptr<rpc_convertor> rpc_channel::make_convertor(uint8_t channel) {
    std::lock_guard<std::mutex> guard(convertors_mutex_);
    std::shared_ptr<rpc_convertor>& convertor = sub_channels_[channel].convertor;
    if (convertor == nullptr) {
        convertor = std::make_shared<rpc_convertor>();
    }
    return convertor;
}

void rpc_channel::get_serilized_method_string(std::string& out, uint16_t methodIndex,
                                              const google::protobuf::Message& request, uint8_t channel, bool convert) {
    std::string frame;
    if (!write_request_frame(frame, methodIndex, request)) {
        ZORODERO_LOG("ERROR") << "async::rpc_channel::get_serilized_method_string"
                              << " failed to SerializeToOstream";
        out.clear();
        return;
    }
    const std::shared_ptr<rpc_convertor> convertor = convert ? convertor_of(channel) : nullptr;
    if (convertor == nullptr) {
        out = std::move(frame);
    } else if (!convertor->handle_output_data(out, frame)) {
        out.clear();
    }
}

void rpc_channel::CallMethod(const google::protobuf::MethodDescriptor* method,
                             google::protobuf::RpcController* controller, const google::protobuf::Message* request,
                             google::protobuf::Message*, google::protobuf::Closure*) {
    const auto* ours = dynamic_cast<const rpc_controller*>(controller);
    const uint8_t channel = ours != nullptr ? ours->get_sub_channel() : 0;
    if (!check_channel(channel, "async::rpc_channel::CallMethod")) {
        return;
    }
    std::string bytes;
    get_serilized_method_string(bytes, static_cast<uint16_t>(method->index()), *request, channel, true);
    if (bytes.size() > kFrameLimit) {
        ZORODERO_LOG("ERROR") << "async::rpc_channel::CallMethod"
                              << " Abort RPC[" << method->name()
                              << "], because of oversize RPC rpc_size: " << bytes.size() << " limit: " << kFrameLimit;
        return;
    }
    if (bytes.empty()) {
        return;
    }
    auto buffer = std::make_shared<boost::asio::streambuf>();
    // One reservation of the whole frame: written through the stream interface, the buffer would
    // grow by a few bytes at a time.
    const boost::asio::mutable_buffer room = buffer->prepare(bytes.size());
    std::memcpy(room.data(), bytes.data(), bytes.size());
    buffer->commit(bytes.size());
    owner.send(std::move(buffer), true, channel);
}

bool rpc_channel::handle_data(const uint8_t* data, uint32_t size, bool, uint8_t channel) {
    if (!check_channel(channel, "async::rpc_channel::handle_data")) {
        return false;
    }
    std::lock_guard<std::mutex> guard(input_mutex_);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string decrypted;
    std::shared_ptr<base_compressor> compressor;
    if (const std::shared_ptr<rpc_convertor> convertor = convertor_of(channel);
        convertor != nullptr && !convertor->take_input(bytes, decrypted, compressor)) {
        return false;
    }
    sub_channel& sub = sub_channels_[channel];
    if (sub.holding) {
        // Behind what is held, decrypted as it arrives, with the stages of its arrival.
        sub.held.push_back({std::string(bytes), std::move(compressor)});
        return true;
    }
    return run_input(channel, bytes, compressor) != input_result::broken;
}

bool rpc_channel::holds_input() const {
    std::lock_guard<std::mutex> guard(input_mutex_);
    return std::any_of(sub_channels_.begin(), sub_channels_.end(), [](const sub_channel& sub) { return sub.holding; });
}

bool rpc_channel::resume_input() {
    std::lock_guard<std::mutex> guard(input_mutex_);
    for (uint8_t channel = 0; channel < kSubChannels; ++channel) {
        sub_channel& sub = sub_channels_[channel];
        if (!sub.holding || sub.budget->waiting()) {
            continue;
        }
        sub.holding = false;
        while (!sub.holding && !sub.held.empty()) {
            const held_block block = std::move(sub.held.front());
            sub.held.pop_front();
            if (run_input(channel, block.bytes, block.compressor) == input_result::broken) {
                return false;
            }
        }
    }
    return true;
}

void rpc_channel::set_wake(const std::function<void()>& wake) {
    for (sub_channel& sub : sub_channels_) {
        sub.budget->set_wake(wake);
    }
}

rpc_channel::input_result rpc_channel::run_input(uint8_t channel, std::string_view bytes,
                                                 const std::shared_ptr<base_compressor>& compressor) {
    sub_channel& sub = sub_channels_[channel];
    std::string_view rest;
    if (compressor == nullptr) {
        const input_result result = parse_plain(channel, bytes, rest);
        if (result == input_result::held) {
            sub.held.push_front({std::string(rest), nullptr});
        }
        return result;
    }
    // The piece a sink held in, copied before the stage reuses its buffer.
    std::string pieceRest;
    const inflate_outcome outcome = compressor->decompress(bytes, [&](std::string_view piece) {
        switch (parse_plain(channel, piece, rest)) {
            case input_result::broken:
                return sink_reply::refuse;
            case input_result::held:
                pieceRest.assign(rest);
                return sink_reply::hold;
            case input_result::done:
                break;
        }
        return sink_reply::more;
    });
    switch (outcome.status) {
        case inflate_outcome::failed:
            return input_result::broken;
        case inflate_outcome::held:
            sub.held.push_front({std::string(bytes.substr(outcome.consumed)), compressor});
            sub.held.push_front({std::move(pieceRest), nullptr});
            return input_result::held;
        case inflate_outcome::done:
            break;
    }
    return input_result::done;
}

rpc_channel::input_result rpc_channel::parse_plain(uint8_t channel, std::string_view bytes, std::string_view& rest) {
    sub_channel& sub = sub_channels_[channel];
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t size = bytes.size();
    while (size > 0) {
        const uint32_t offered = static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
        const parse_result result = sub.parser.parse(sub.buffer, data, offered);
        data += result.consumed;
        size -= result.consumed;
        if (result.status == parse_result::parse_complete) {
            const bool handled = on_request(channel);
            sub.buffer.clear();
            if (!handled) {
                ZORODERO_LOG("ERROR") << "async::rpc_channel::handle_data"
                                      << " on_request false";
                return input_result::broken;
            }
            if (sub.budget->spent() && sub.budget->wait_for_room()) {
                sub.holding = true;
                rest = std::string_view(reinterpret_cast<const char*>(data), size);
                return input_result::held;
            }
        } else if (result.status == parse_result::parse_error) {
            ZORODERO_LOG("ERROR") << "async::rpc_channel::handle_data"
                                  << " request_parsers_.parse failed";
            return input_result::broken;
        }
    }
    return input_result::done;
}

bool rpc_channel::on_request(uint8_t channel) {
    const request_buffer& buffer = sub_channels_[channel].buffer;
    const uint32_t size = buffer.length();
    if (size < kFrameMethodIndexSize) {
        ZORODERO_LOG("ERROR") << "async::rpc_channel::on_request"
                              << " error request size: " << size;
        owner.disconnect();
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.body.data());
    const uint16_t index = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    const google::protobuf::ServiceDescriptor* service = owner.GetDescriptor();
    if (index >= service->method_count()) {
        ZORODERO_LOG("ERROR") << "async::rpc_channel::on_request"
                              << " error method index: " << index;
        owner.disconnect();
        return false;
    }
    const google::protobuf::MethodDescriptor* method = service->method(index);
    std::unique_ptr<google::protobuf::Message> request(owner.GetRequestPrototype(method).New());
    const size_t bodySize = buffer.body.size() - kFrameMethodIndexSize;
    if (!request->ParseFromArray(bytes + kFrameMethodIndexSize, static_cast<int>(bodySize))) {
        ZORODERO_LOG("ERROR") << "async::rpc_channel::on_request"
                              << " ParseFromIstream failed. size: " << size << " method index: " << index << " -> "
                              << method->full_name() << " ( " << request->GetDescriptor()->full_name() << " )";
        owner.disconnect();
        return false;
    }
    // What the request holds in memory, which may be far more than its bytes on the wire.
    const uint64_t held = request->SpaceUsedLong();
    owner.queue_call(method, nullptr, std::move(request), nullptr, nullptr, sub_channels_[channel].budget->take(held));
    return true;
}

void rpc_channel::enable_compressor(bool enable, uint8_t channel) {
    if (!check_channel(channel, "async::rpc_channel::enable_compressor")) {
        return;
    }
    const std::shared_ptr<rpc_convertor> convertor = make_convertor(channel);
    convertor->set_compressor(enable ? std::make_shared<zlib_compressor>(window_bits, mem_level) : nullptr);
}

void rpc_channel::enable_encrypter(const std::string& key, uint8_t channel) {
    if (!check_channel(channel, "async::rpc_channel::enable_encrypter")) {
        return;
    }
    if (key.empty()) {
        make_convertor(channel)->set_crypter(nullptr, nullptr);
        return;
    }
    auto encrypter = std::make_shared<arc4_crypter>(key);
    auto decrypter = std::make_shared<arc4_crypter>(key);
    if (!encrypter->ready() || !decrypter->ready()) {
        ZORODERO_LOG("ERROR") << "async::rpc_channel::enable_encrypter"
                              << " RC4 is not available";
        return;
    }
    make_convertor(channel)->set_crypter(std::move(encrypter), std::move(decrypter));
}

void rpc_channel::set_limit_size(uint32_t limit) {
    for (sub_channel& sub : sub_channels_) {
        sub.parser.set_limit_size(limit);
    }
}

}  // namespace async
