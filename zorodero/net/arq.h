#pragma once

#include <cstddef>
#include <cstdint>

namespace async {

// The automatic-repeat-request core of the ARQ connections: numbered segments, acknowledgements,
// retransmission, a congestion window and optional redundancy, packed into datagrams of at most one
// MTU. It owns no socket, clock or thread: its owner feeds it datagrams, time and data from one
// place at a time, and the output and log callbacks run inside arq_flush, arq_update and arq_input.

struct arq_link {
    arq_link* prev;
    arq_link* next;
};

// One allocation: the fixed part, then `length` data bytes.
struct arq_segment : arq_link {
    uint32_t conversation;
    uint32_t command;
    uint32_t fragment;  // kept locally, never sent
    uint32_t window;
    uint32_t timestamp;
    uint16_t sequence;
    uint16_t una;
    uint16_t length;
    uint16_t extra_length;
    uint32_t resend_time;
    uint32_t rto;
    uint32_t duplicate_acks;
    uint32_t transmissions;

    uint8_t* data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

inline constexpr uint32_t arq_history_capacity = 10;
inline constexpr uint32_t arq_max_redundancy_depth = 10;
inline constexpr uint32_t arq_state_ack_overflow = 100;
inline constexpr uint32_t arq_state_dead_link = 0xFFFFFFFFu;

struct arq_ack_history {
    uint32_t capacity;
    uint32_t count;
    uint16_t numbers[arq_history_capacity];
};

struct arq_cb;
using arq_output_fn = int (*)(const char* datagram, int length, arq_cb* block, void* user);
using arq_log_fn = void (*)(const char* text, arq_cb* block, void* user);

enum arq_log_class : int32_t {
    arq_log_output = 1,
    arq_log_input = 2,
    arq_log_recv = 8,
    arq_log_in_data = 16,
    arq_log_in_ack = 32,
    arq_log_in_probe = 64,
    arq_log_in_window = 128,
};

struct arq_cb {
    uint32_t conversation;
    uint32_t mtu;
    uint32_t mss;
    uint32_t state;
    uint16_t send_una;
    uint16_t send_next;
    uint16_t recv_next;
    uint16_t send_window;
    uint16_t recv_window;
    uint16_t remote_window;
    uint16_t cwnd;
    uint32_t probe;
    uint32_t ssthresh;
    int32_t rttvar;
    int32_t srtt;
    int32_t rto;
    int32_t min_rto;
    uint32_t current;
    uint32_t interval;
    uint32_t next_flush;
    uint32_t next_redundancy_check;
    uint32_t retransmits;
    uint32_t recv_buf_count;
    uint32_t send_buf_count;
    uint32_t recv_queue_count;
    uint32_t send_queue_count;
    uint32_t no_delay;
    uint32_t updated;
    uint32_t probe_time;
    uint32_t probe_wait;
    uint32_t dead_link;
    uint32_t incr;
    arq_link send_queue;
    arq_link recv_queue;
    arq_link send_buf;
    arq_link recv_buf;
    uint32_t* ack_list;  // pairs: sequence number, timestamp
    uint32_t ack_count;
    uint32_t ack_capacity;
    void* user;
    uint8_t* buffer;
    int32_t resend;
    int32_t nocwnd;
    int32_t stream;
    int32_t log_mask;
    int32_t redundancy_on;
    int32_t redundancy_off_count;
    int32_t sent_count;
    int32_t redundancy_check;
    int32_t redundancy_check_interval;
    int32_t redundancy_min_srtt;
    int32_t redundancy_off_limit;
    float loss_ratio;
    uint32_t redundancy_depth;
    arq_segment** redundancy_window;
    float loss_threshold;
    uint32_t redundancy_max_xmit;
    arq_output_fn output;
    arq_log_fn log_hook;
    uint32_t ack_merge;
    uint16_t last_acked;
    uint16_t prev_acked;
    arq_ack_history* ack_history_current;
    arq_ack_history* ack_history_previous;
    uint32_t first_send_delay;
};

// Replaces the allocator of every block; a null hook restores the C allocator's.
void arq_allocator(void* (*allocate)(std::size_t), void (*release)(void*));

// Null when an allocation failed.
arq_cb* arq_create(uint32_t conversation, void* user);
void arq_release(arq_cb* block);

// Each argument applies only when it is 0 or more; the interval is kept to 10..5000 ms.
int arq_set_nodelay(arq_cb* block, int no_delay, int interval, int resend, int nocwnd);
// Each window applies only when above 0.
int arq_set_windows(arq_cb* block, int send_window, int recv_window);
int arq_wait_count(const arq_cb* block);

// 0; -1 for a negative length; -2 when more than 255 segments are needed or an allocation failed.
int arq_send(arq_cb* block, const char* data, int length);
// The bytes taken; -1 when nothing was received, -2 when no message is complete, 0 when the first
// message does not fit. A negative length peeks.
int arq_recv(arq_cb* block, char* buffer, int length);
int arq_peek_size(const arq_cb* block);

// 0; -1 for a short datagram or another conversation; -2 for a length past the datagram's end or a
// data segment longer than the segment size; -3 for an unknown command.
int arq_input(arq_cb* block, const char* data, long size);
void arq_update(arq_cb* block, uint32_t current);
uint32_t arq_check(const arq_cb* block, uint32_t current);
void arq_flush(arq_cb* block);

}  // namespace async
