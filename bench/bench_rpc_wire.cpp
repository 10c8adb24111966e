// Frames per second and bytes per second through the RPC channel, sending and receiving, for
// requests of 32 B to 64 KiB and each mix of stages; beside them zlib's deflate and inflate, EVP's
// RC4 and protobuf's ParseFromArray called directly on the same bytes, and the login key's RSA
// decryptions (openssl speed rsa2048 is the figure those are held to).
#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>
#include <zlib.h>

#include <boost/asio/streambuf.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/utils/crypto/evp_cipher.h"
#include "zorodero/encrypter/encrypter_algorithm.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/mobile/common.pb.h"
#include "zorodero/proto/rpc/rpc_channel.h"

namespace {

using namespace mobile::server;

// Keeps the last bytes sent and counts the calls received.
class CountingOwner : public async::rpc_channel_owner {
public:
    explicit CountingOwner(const google::protobuf::ServiceDescriptor* service) : service(service) {}
    const google::protobuf::ServiceDescriptor* GetDescriptor() override { return service; }
    // The generated factory owns the prototypes it hands out for the life of the process, so a
    // reference can be returned. The method's input type has to be one compiled into the program,
    // because GetPrototype gives null for a descriptor from another pool.
    const google::protobuf::Message& GetRequestPrototype(
        const google::protobuf::MethodDescriptor* method) const override {
        return *google::protobuf::MessageFactory::generated_factory()->GetPrototype(method->input_type());
    }
    // The request arrives by value and nobody keeps it, so the parsed message is destroyed as the
    // call ends and its freeing counts in the receive figures.
    void queue_call(const google::protobuf::MethodDescriptor*, google::protobuf::RpcController*,
                    std::unique_ptr<google::protobuf::Message>, google::protobuf::Message*, google::protobuf::Closure*,
                    async::call_share) override {
        ++calls;
    }
    // assign replaces the former contents, so `last` holds just the latest send. RpcReceive must
    // therefore take its copy after each stub call, before the next one overwrites it. The copy
    // made here is part of RpcSend's timed cost.
    void send(async::send_buffer buffer, bool, uint8_t) override {
        const auto data = buffer->data();
        last.assign(static_cast<const char*>(data.data()), data.size());
    }
    void disconnect() override {}

    const google::protobuf::ServiceDescriptor* service;
    std::string last;
    size_t calls = 0;
};

// The values are bits: kBoth, 3, is kZlib | kRc4, so Stages finds both tests true for it.
enum Mix { kPlain = 0, kZlib = 1, kRc4 = 2, kBoth = 3 };

// Both ends of a stream need the same mix, set before the first frame passes. RpcReceive calls
// this with one value for the sending channel and for each receiving one.
void Stages(async::rpc_channel& channel, int mix) {
    if (mix & kZlib) {
        channel.enable_compressor(true, 0);
    }
    if (mix & kRc4) {
        // The key is the same literal at both ends, so a fresh receiver starts from the same
        // cipher state as the sender did.
        channel.enable_encrypter("0123456789abcdef", 0);
    }
}

// An entity call whose parameters (script-encoded, so partly repetitive) fill `size` bytes.
EntityMessage Request(size_t size) {
    EntityMessage entity;
    entity.set_id("avatar-0001");
    entity.mutable_method()->set_index(12);
    std::string parameters;
    // A fixed seed makes the bytes depend on `size` alone, so each benchmark of a given size works
    // on an identical message.
    uint32_t seed = 12345;
    while (parameters.size() < size) {
        seed = seed * 1103515245 + 12345;
        // A third of the draws append the eight-byte word and the others one byte from the top of
        // the seed, so roughly 8 of 10 bytes come from the word and compress well. The first draw,
        // 3554416254, gives 54236 % 3 = 2 and so appends the single byte 211.
        parameters += (seed >> 16) % 3 == 0 ? std::string("position") : std::string(1, static_cast<char>(seed >> 24));
    }
    // The last word can overshoot by up to seven bytes: for size 32 the loop may stop at 39, which
    // is cut back to 32.
    parameters.resize(size);
    entity.set_parameters(parameters);
    return entity;
}

void RpcSend(benchmark::State& state) {
    // The descriptor names the calls this end can receive, the stub below the calls it makes. A
    // client sends to IGateService, so its own service is IGateClient; RpcReceive gives its
    // receiving owner IGateService for the same reason.
    CountingOwner owner(IGateClient::descriptor());
    async::rpc_channel channel(owner);
    Stages(channel, static_cast<int>(state.range(1)));
    IGateService_Stub stub(&channel);
    const EntityMessage request = Request(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // One channel serves the whole run, so whatever state its stages keep carries on from
        // frame to frame, as on a long connection.
        stub.entity_message(nullptr, &request, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations());
    // Bytes are counted as the size of the uncompressed message, without framing, so the rates of
    // all four mixes compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(request.ByteSizeLong()));
}

void RpcReceive(benchmark::State& state) {
    const int mix = static_cast<int>(state.range(1));
    const EntityMessage request = Request(static_cast<size_t>(state.range(0)));
    // One sender's stream of frames, received again and again by fresh channels.
    constexpr int kFrames = 64;
    std::vector<std::string> blocks;
    {
        CountingOwner sender(IGateClient::descriptor());
        async::rpc_channel channel(sender);
        Stages(channel, mix);
        IGateService_Stub stub(&channel);
        // The blocks form one continuous stream: with a stage on, a later block can depend on
        // those before it, so they are kept in the order sent.
        for (int i = 0; i < kFrames; ++i) {
            stub.entity_message(nullptr, &request, nullptr, nullptr);
            blocks.push_back(sender.last);
        }
    }
    CountingOwner owner(IGateService::descriptor());
    auto channel = std::make_unique<async::rpc_channel>(owner);
    Stages(*channel, mix);
    size_t next = 0;
    for (auto _ : state) {
        // After 64 blocks the stream starts over at block 0, which a used channel could not decode
        // with a stage on. A new channel with the same stages takes over, and its setup is left
        // out of the timing.
        if (next == blocks.size()) {
            state.PauseTiming();
            channel = std::make_unique<async::rpc_channel>(owner);
            Stages(*channel, mix);
            next = 0;
            state.ResumeTiming();
        }
        const std::string& block = blocks[next++];
        channel->handle_data(reinterpret_cast<const uint8_t*>(block.data()), static_cast<uint32_t>(block.size()), true,
                             0);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(request.ByteSizeLong()));
}

// Four mixes by three sizes give twelve runs, with the size in range(0) and the mix in range(1).
void Sizes(benchmark::internal::Benchmark* bench) {
    for (int mix : {kPlain, kZlib, kRc4, kBoth}) {
        for (int size : {32, 1024, 64 * 1024}) {
            bench->Args({size, mix});
        }
    }
}
BENCHMARK(RpcSend)->Apply(Sizes);
BENCHMARK(RpcReceive)->Apply(Sizes);

// The same frame bytes through zlib directly: deflate with a sync flush, and inflate.

// Runs one zlib step (deflate or inflate) with a sync flush over all of `in`, writing into `out`;
// returns the number of bytes written.
size_t SyncFlush(int (*step)(z_streamp, int), z_stream& stream, const std::string& in, std::string& out) {
    // The cast is there because zlib declares next_in without const by default; it only reads the
    // input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    // The room offered is the string's size and not its capacity, so callers must size `out`
    // beforehand. With 1056 bytes offered and 1000 left over, 56 were written.
    stream.avail_out = static_cast<uInt>(out.size());
    step(&stream, Z_SYNC_FLUSH);
    return out.size() - stream.avail_out;
}

void RawZlib(benchmark::State& state) {
    const std::string frame = Request(static_cast<size_t>(state.range(0))).SerializeAsString();
    // The braces zero the allocator fields, which deflateInit2 reads; null there selects zlib's
    // own allocator.
    z_stream deflater{};
    // Window bits of 12 give a 4096-byte history. A 1 KiB frame finds its previous copy within it,
    // while at 64 KiB the previous copy is out of reach and matches come from inside the frame.
    deflateInit2(&deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 12, 5, Z_DEFAULT_STRATEGY);
    std::string out(frame.size() + 1024, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(SyncFlush(deflate, deflater, frame, out));
    }
    deflateEnd(&deflater);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(RawZlib)->Arg(32)->Arg(1024)->Arg(64 * 1024);

void RawInflate(benchmark::State& state) {
    const std::string frame = Request(static_cast<size_t>(state.range(0))).SerializeAsString();
    constexpr int kFrames = 64;
    std::vector<std::string> blocks;
    z_stream deflater{};
    deflateInit2(&deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 12, 5, Z_DEFAULT_STRATEGY);
    for (int i = 0; i < kFrames; ++i) {
        std::string block(frame.size() + 1024, '\0');
        // SyncFlush fills the block at full size first, then resize trims it to the bytes written.
        block.resize(SyncFlush(deflate, deflater, frame, block));
        blocks.push_back(block);
    }
    deflateEnd(&deflater);
    z_stream inflater{};
    // 15 is the largest window, so it accepts a stream deflated with 12.
    inflateInit2(&inflater, 15);
    std::string out(frame.size() + 1024, '\0');
    size_t next = 0;
    for (auto _ : state) {
        if (next == blocks.size()) {
            state.PauseTiming();
            // Only block 0 carries the zlib header, so the inflater must be reset before reading
            // the stream again. The reset keeps its allocations and stays outside the timing.
            inflateReset(&inflater);
            next = 0;
            state.ResumeTiming();
        }
        const std::string& block = blocks[next++];
        benchmark::DoNotOptimize(SyncFlush(inflate, inflater, block, out));
    }
    inflateEnd(&inflater);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(RawInflate)->Arg(32)->Arg(1024)->Arg(64 * 1024);

void RawEvpRc4(benchmark::State& state) {
    const std::string frame = Request(static_cast<size_t>(state.range(0))).SerializeAsString();
    const std::string key = "0123456789abcdef";
    auto cipher = zubo::crypto::EvpCipher::Create(
        "RC4", zubo::crypto::CipherKey{reinterpret_cast<const uint8_t*>(key.data()), key.size(), 0}, true);
    // RC4 is a stream cipher, so the output is exactly as long as the input.
    std::string out(frame.size(), '\0');
    for (auto _ : state) {
        cipher->Run(reinterpret_cast<const uint8_t*>(frame.data()), reinterpret_cast<uint8_t*>(out.data()),
                    frame.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(RawEvpRc4)->Arg(32)->Arg(1024)->Arg(64 * 1024);

void RawParseFromArray(benchmark::State& state) {
    const std::string body = Request(static_cast<size_t>(state.range(0))).SerializeAsString();
    for (auto _ : state) {
        // A new message each time puts the allocation and freeing of its fields in the figure.
        EntityMessage parsed;
        benchmark::DoNotOptimize(parsed.ParseFromArray(body.data(), static_cast<int>(body.size())));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(RawParseFromArray)->Arg(32)->Arg(1024)->Arg(64 * 1024);

// Session-key decryptions with a 2048-bit login key file.
void LoginKeyDecrypt(benchmark::State& state) {
    // This must be a writable array, since mkstemp replaces the X characters in place.
    char path[] = "/tmp/bench-login-keyXXXXXX";
    const int fd = mkstemp(path);
    EVP_PKEY* key = EVP_RSA_gen(2048);
    FILE* file = fdopen(fd, "w");
    PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    // fclose flushes the key and also closes `fd`, which fdopen took over. It has to come before
    // the encrypter is given the path.
    fclose(file);
    EVP_PKEY_free(key);
    async::login_key_encrypter encrypter(path);
    // The file is gone from here on, so the encrypter has to be done with the path when its
    // constructor returns.
    unlink(path);
    std::string block;
    // The 64-byte plaintext must stay below the 256 bytes of a 2048-bit modulus. It is encrypted
    // once, and each iteration decrypts the same block.
    encrypter.encrypt(block, std::string(64, 'k'));
    std::string plain;
    for (auto _ : state) {
        benchmark::DoNotOptimize(encrypter.decrypt(plain, block));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LoginKeyDecrypt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
