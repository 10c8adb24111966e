/*
 * Packs and unpacks the fixed-size sync datagrams and computes a keyed 64-bit cookie over two
 * endpoints, a nonce and a time. The cookie is an HMAC-SHA256 cut to eight bytes, under a random
 * key drawn once per process, so a cookie can be recomputed from the same inputs instead of
 * stored, but not after a restart. Encoding and decoding share the two 64-bit helpers, which must
 * keep the same order of halves.
 */
#include "zorodero/net/arq/arq_datagrams.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "zorodero/net/arq_wire.h"

namespace async {

namespace {

using boost::asio::ip::udp;

constexpr std::size_t kKeySize = 32;

struct cookie_key {
    // The kernel's generator: OpenSSL's would keep per-thread state on the I/O thread.
    cookie_key() {
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            // May deliver fewer bytes than asked or be interrupted by a signal, so the loop
            // resumes at the filled offset; any other error leaves it for the fallback.
            const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
            if (got > 0) {
                filled += static_cast<std::size_t>(got);
            } else if (got < 0 && errno != EINTR) {
                break;
            }
        }
        if (filled < bytes.size()) {
            std::random_device device;
            for (auto& byte : bytes) {
                byte = static_cast<uint8_t>(device());
            }
        }
    }
    std::array<uint8_t, kKeySize> bytes{};
};

// The local static is built on first call, once even with concurrent callers.
const cookie_key& the_key() {
    static const cookie_key key;
    return key;
}

// Low half first: 0x0000000100000002 is written as 2, then 1.
uint8_t* put_u64(uint8_t* out, uint64_t value) {
    out = arq_put_u32(out, static_cast<uint32_t>(value));
    return arq_put_u32(out, static_cast<uint32_t>(value >> 32));
}

uint64_t get_u64(const uint8_t* in) {
    return static_cast<uint64_t>(arq_get_u32(in)) | (static_cast<uint64_t>(arq_get_u32(in + 4)) << 32);
}

// The leading family byte fixes the length that follows, 7 bytes in total for IPv4 and 23 for
// IPv6, so two different endpoint pairs can't yield the same message.
void append_endpoint(std::vector<uint8_t>& out, const udp::endpoint& endpoint) {
    const auto address = endpoint.address();
    if (address.is_v4()) {
        out.push_back(4);
        const auto bytes = address.to_v4().to_bytes();
        out.insert(out.end(), bytes.begin(), bytes.end());
    } else {
        out.push_back(6);
        const auto v6 = address.to_v6();
        const auto bytes = v6.to_bytes();
        out.insert(out.end(), bytes.begin(), bytes.end());
        // The same link-local address can exist on several interfaces; the scope tells them apart.
        uint8_t scope[4];
        arq_put_u32(scope, static_cast<uint32_t>(v6.scope_id()));
        out.insert(out.end(), scope, scope + 4);
    }
    out.push_back(static_cast<uint8_t>(endpoint.port()));
    out.push_back(static_cast<uint8_t>(endpoint.port() >> 8));
}

}  // namespace

const std::array<uint8_t, arq_keep_alive_size>& arq_keep_alive() {
    static const std::array<uint8_t, arq_keep_alive_size> datagram{arq_kind_keep_alive};
    return datagram;
}

std::array<uint8_t, arq_sync_size> encode_sync(const arq_sync& sync) {
    std::array<uint8_t, arq_sync_size> out{};
    out[0] = sync.kind;
    uint8_t* next = put_u64(out.data() + 1, sync.time);
    next = put_u64(next, sync.cookie);
    arq_put_u32(next, sync.nonce);
    return out;
}

// Reads 21 bytes with no length check, so the caller must have checked the size. Offsets 1, 9 and
// 17 mirror encode_sync.
arq_sync decode_sync(const uint8_t* in) {
    arq_sync sync;
    sync.kind = in[0];
    sync.time = get_u64(in + 1);
    sync.cookie = get_u64(in + 9);
    sync.nonce = arq_get_u32(in + 17);
    return sync;
}

// The result is dropped; the call forces the key into existence ahead of the first real cookie.
void arq_cookie_prepare() { arq_cookie(udp::endpoint(), udp::endpoint(), 0, 0); }

uint64_t arq_cookie(const udp::endpoint& local, const udp::endpoint& peer, uint32_t nonce, uint64_t time) {
    const cookie_key& key = the_key();
    std::vector<uint8_t> message;
    // Two IPv6 endpoints and the tail take 23 + 23 + 12 = 58 bytes, so the vector never regrows.
    message.reserve(64);
    append_endpoint(message, local);
    append_endpoint(message, peer);
    uint8_t tail[12];
    put_u64(arq_put_u32(tail, nonce), time);
    message.insert(message.end(), tail, tail + sizeof(tail));
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    if (HMAC(EVP_sha256(), key.bytes.data(), static_cast<int>(key.bytes.size()), message.data(), message.size(), digest,
             &digestSize) == nullptr ||
        digestSize < 8) {
        // Zero never matches a received cookie here: refusing is the safe failure.
        return 0;
    }
    return get_u64(digest);
}

uint64_t utc_microseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

// Unaffected by changes to the system clock, so it suits intervals; its values can't be compared
// with utc_microseconds.
uint64_t monotonic_milliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace async
