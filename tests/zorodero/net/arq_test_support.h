/*
 * Lets tests drive a protocol core without sockets: whatever the core outputs is copied into a
 * list, which the test takes and feeds to another core or inspects. The core gets the endpoint's
 * own address as its user pointer, and the static callback uses it to find the list. Free
 * functions build raw datagrams by hand for input no core would send.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zorodero/net/arq.h"
#include "zorodero/net/arq_wire.h"

namespace async::testing {

// A block whose output datagrams are kept, released with the test.
class ArqEndpoint {
public:
    explicit ArqEndpoint(uint32_t conversation = 0) : block(arq_create(conversation, this)) {
        block->output = &ArqEndpoint::capture;
    }
    ~ArqEndpoint() { arq_release(block); }
    // The core keeps a pointer to this object and the destructor releases it, so a copy would
    // release twice.
    ArqEndpoint(const ArqEndpoint&) = delete;
    ArqEndpoint& operator=(const ArqEndpoint&) = delete;

    arq_cb* operator->() const { return block; }
    arq_cb* get() const { return block; }

    int input(std::string_view datagram) {
        return arq_input(block, datagram.data(), static_cast<long>(datagram.size()));
    }
    // Empties the list, so the next call returns only later output.
    std::vector<std::string> take_datagrams() { return std::exchange(datagrams, {}); }
    std::string take_joined() {
        std::string all;
        for (const std::string& datagram : take_datagrams()) {
            all += datagram;
        }
        return all;
    }

    arq_cb* block;
    std::vector<std::string> datagrams;

private:
    static int capture(const char* datagram, int length, arq_cb*, void* user) {
        static_cast<ArqEndpoint*>(user)->datagrams.emplace_back(datagram, static_cast<std::size_t>(length));
        return 0;
    }
};

// The payload is not checked against the header's len, so the two can disagree on purpose.
inline std::string encode(const arq_header& header, std::string_view payload = {}) {
    std::string out(arq_header_size, '\0');
    arq_encode_header(reinterpret_cast<uint8_t*>(out.data()), header);
    return out.append(payload);
}

inline arq_header data_header(uint32_t conv, uint16_t sn, uint16_t len, uint32_t ts = 0, uint16_t una = 1,
                              uint8_t wnd = 32) {
    return arq_header{conv, arq_cmd_data, wnd, ts, sn, una, len, 0};
}

inline std::string data_segment(uint32_t conv, uint16_t sn, std::string_view payload, uint32_t ts = 0) {
    // The length is cut to 16 bits: 65536 bytes would be announced as 0.
    return encode(data_header(conv, sn, static_cast<uint16_t>(payload.size()), ts), payload);
}

}  // namespace async::testing
