#pragma once

#include <boost/asio/ip/udp.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace async {

// The control datagrams ARQ peers exchange besides segments. Segments start with conversation 0,
// so a datagram's first byte tells its kind.
inline constexpr std::size_t arq_sync_1_size = 18;
inline constexpr std::size_t arq_sync_size = 21;  // sync_2 and sync_3
inline constexpr std::size_t arq_keep_alive_size = 18;

enum arq_kind : uint8_t {
    arq_kind_sync_1 = 1,
    arq_kind_sync_2 = 2,
    arq_kind_sync_3 = 3,
    arq_kind_keep_alive = 4,
    arq_kind_probe = 3,        // one byte
    arq_kind_probe_reply = 4,  // one byte
};

// The client changes the nonce by this before it sends sync_3; the server takes it off again.
inline constexpr uint32_t arq_nonce_adjustment = 0x9E3779B9u;

// sync_2 and sync_3: kind, server time (UTC microseconds), cookie, nonce; little-endian.
struct arq_sync {
    uint8_t kind = 0;
    uint64_t time = 0;
    uint64_t cookie = 0;
    uint32_t nonce = 0;
};

// The 18-byte keep-alive: the kind, then zeros.
const std::array<uint8_t, arq_keep_alive_size>& arq_keep_alive();

std::array<uint8_t, arq_sync_size> encode_sync(const arq_sync& sync);
// Reads arq_sync_size bytes the caller has checked are there.
arq_sync decode_sync(const uint8_t* in);

// A keyed hash (HMAC-SHA256 under a random key of this process) of both endpoints, the nonce and
// the time, cut to 64 bits: only this process can make one, and it fits one peer and one moment.
// Makes the key and starts the crypto library on the calling thread, so that the I/O thread's
// first cookie leaves no per-thread state of the library behind.
void arq_cookie_prepare();

uint64_t arq_cookie(const boost::asio::ip::udp::endpoint& local, const boost::asio::ip::udp::endpoint& peer,
                    uint32_t nonce, uint64_t time);

// The time written into sync_2.
uint64_t utc_microseconds();
// The clock of timers and silence limits; it never steps back.
uint64_t monotonic_milliseconds();

}  // namespace async
