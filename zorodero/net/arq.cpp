#include "zorodero/net/arq.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zorodero/net/arq_wire.h"

namespace async {
namespace {

void* (*allocate_hook)(std::size_t) = nullptr;
void (*release_hook)(void*) = nullptr;

void* arq_malloc(std::size_t size) { return allocate_hook ? allocate_hook(size) : std::malloc(size); }

void arq_free(void* pointer) {
    if (release_hook) {
        release_hook(pointer);
    } else {
        std::free(pointer);
    }
}

constexpr uint32_t default_mtu = 996;
constexpr uint32_t max_fragments = 255;
constexpr uint32_t probe_wait_initial = 7000;
constexpr uint32_t probe_wait_limit = 120000;
constexpr int32_t rto_default = 200;
constexpr int32_t rto_min = 100;
constexpr int32_t rto_min_no_delay = 30;
constexpr int32_t rto_max = 60000;
constexpr uint32_t probe_ask = 1;
constexpr uint32_t probe_tell = 2;
// Times further apart than this are taken as a jump of the owner's clock.
constexpr int32_t clock_jump = 10000;

int32_t time_diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

// --- lists ---

void list_init(arq_link* head) { head->prev = head->next = head; }
bool list_empty(const arq_link* head) { return head->next == head; }

void list_insert_after(arq_link* node, arq_link* position) {
    node->prev = position;
    node->next = position->next;
    position->next->prev = node;
    position->next = node;
}
void list_push_back(arq_link* node, arq_link* head) { list_insert_after(node, head->prev); }

void list_unlink(arq_link* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = node->next = node;
}

arq_segment* as_segment(arq_link* link) { return static_cast<arq_segment*>(link); }
const arq_segment* as_segment(const arq_link* link) { return static_cast<const arq_segment*>(link); }

arq_segment* segment_new(std::size_t length) {
    auto* segment = static_cast<arq_segment*>(arq_malloc(sizeof(arq_segment) + length));
    if (segment) {
        std::memset(segment, 0, sizeof(arq_segment));
        segment->length = static_cast<uint16_t>(length);
        list_init(segment);
    }
    return segment;
}

void free_list(arq_link* head) {
    while (!list_empty(head)) {
        arq_link* node = head->next;
        list_unlink(node);
        arq_free(as_segment(node));
    }
}

// --- logging ---

bool can_log(const arq_cb* block, int32_t log_class) { return (block->log_mask & log_class) && block->log_hook; }

[[gnu::format(printf, 3, 4)]] void write_log(arq_cb* block, int32_t log_class, const char* format, ...) {
    if (!can_log(block, log_class)) {
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    block->log_hook(text, block, block->user);
}

// --- sending side ---

void update_send_una(arq_cb* block) {
    block->send_una = list_empty(&block->send_buf) ? block->send_next : as_segment(block->send_buf.next)->sequence;
}

void drop_acknowledged_before(arq_cb* block, uint16_t una) {
    while (!list_empty(&block->send_buf)) {
        arq_segment* segment = as_segment(block->send_buf.next);
        if (!arq_seq_before(segment->sequence, una)) {
            break;
        }
        list_unlink(segment);
        arq_free(segment);
        --block->send_buf_count;
    }
}

void acknowledge(arq_cb* block, uint16_t sn) {
    if (!arq_seq_after_or_equal(sn, block->send_una) || !arq_seq_before(sn, block->send_next)) {
        return;
    }
    for (arq_link* node = block->send_buf.next; node != &block->send_buf; node = node->next) {
        arq_segment* segment = as_segment(node);
        if (segment->sequence == sn) {
            list_unlink(segment);
            arq_free(segment);
            --block->send_buf_count;
            break;
        }
        if (arq_seq_after(segment->sequence, sn)) {
            break;
        }
    }
}

void count_duplicate_acks(arq_cb* block, uint16_t newest) {
    if (!arq_seq_after_or_equal(newest, block->send_una) || !arq_seq_before(newest, block->send_next)) {
        return;
    }
    for (arq_link* node = block->send_buf.next; node != &block->send_buf; node = node->next) {
        arq_segment* segment = as_segment(node);
        if (arq_seq_after(segment->sequence, newest)) {
            break;
        }
        if (segment->sequence != newest) {
            ++segment->duplicate_acks;
        }
    }
}

// Sums run in 64 bits: a peer may echo a timestamp from nearly 2^31 ms ago.
void sample_rtt(arq_cb* block, int32_t rtt) {
    const int64_t r = rtt;
    if (block->srtt == 0) {
        block->srtt = rtt;
        block->rttvar = rtt / 2;
    } else {
        const int64_t srtt = block->srtt;
        const int64_t delta = r > srtt ? r - srtt : srtt - r;
        block->rttvar = static_cast<int32_t>((3 * int64_t{block->rttvar} + delta) / 4);
        block->srtt = static_cast<int32_t>(std::max<int64_t>((7 * srtt + r) / 8, 1));
    }
    const int64_t rto = block->srtt + std::max<int64_t>(1, 4 * int64_t{block->rttvar});
    block->rto = static_cast<int32_t>(std::clamp<int64_t>(rto, block->min_rto, rto_max));
}

void sample_rtt_from(arq_cb* block, uint32_t ts) {
    if (time_diff(block->current, ts) >= 0) {
        sample_rtt(block, time_diff(block->current, ts));
    }
}

void grow_congestion_window(arq_cb* block) {
    if (block->cwnd >= block->remote_window) {
        return;
    }
    const uint32_t mss = block->mss;
    if (block->cwnd < block->ssthresh) {
        ++block->cwnd;
        block->incr += mss;
    } else {
        block->incr = std::max(block->incr, mss);
        block->incr += mss * mss / block->incr + mss / 16;
        if ((block->cwnd + 1u) * mss <= block->incr) {
            ++block->cwnd;
        }
    }
    if (block->cwnd > block->remote_window) {
        block->cwnd = block->remote_window;
        block->incr = block->remote_window * mss;
    }
}

// --- receiving side ---

bool owe_ack(arq_cb* block, uint16_t sn, uint32_t ts) {
    if (block->ack_count + 1 > block->ack_capacity) {
        uint32_t capacity = block->ack_capacity ? block->ack_capacity : 8;
        while (capacity < block->ack_count + 1) {
            capacity *= 2;
        }
        auto* grown = static_cast<uint32_t*>(arq_malloc(sizeof(uint32_t) * 2 * capacity));
        if (!grown) {
            return false;
        }
        if (block->ack_list) {
            std::memcpy(grown, block->ack_list, sizeof(uint32_t) * 2 * block->ack_count);
            arq_free(block->ack_list);
        }
        block->ack_list = grown;
        block->ack_capacity = capacity;
    }
    block->ack_list[2 * block->ack_count] = sn;
    block->ack_list[2 * block->ack_count + 1] = ts;
    ++block->ack_count;
    return true;
}

void move_in_order_data(arq_cb* block) {
    while (!list_empty(&block->recv_buf)) {
        arq_segment* segment = as_segment(block->recv_buf.next);
        if (segment->sequence != block->recv_next || block->recv_queue_count >= block->recv_window) {
            break;
        }
        list_unlink(segment);
        --block->recv_buf_count;
        list_push_back(segment, &block->recv_queue);
        ++block->recv_queue_count;
        block->recv_next = arq_seq_next(block->recv_next);
    }
}

void accept_data(arq_cb* block, arq_segment* incoming) {
    const uint16_t sn = incoming->sequence;
    const uint16_t window_end = static_cast<uint16_t>(block->recv_next + block->recv_window);
    if (arq_seq_after_or_equal(sn, window_end) || arq_seq_before(sn, block->recv_next)) {
        arq_free(incoming);
        return;
    }
    arq_link* position = &block->recv_buf;
    bool duplicate = false;
    for (arq_link* node = block->recv_buf.prev; node != &block->recv_buf; node = node->prev) {
        const arq_segment* segment = as_segment(node);
        if (segment->sequence == sn) {
            duplicate = true;
            break;
        }
        if (arq_seq_before(segment->sequence, sn)) {
            position = node;
            break;
        }
    }
    if (duplicate) {
        arq_free(incoming);
    } else {
        list_insert_after(incoming, position);
        ++block->recv_buf_count;
    }
    move_in_order_data(block);
}

// A received copy of the header's fields with its own data.
bool accept_copy(arq_cb* block, const arq_header& header, uint16_t sn, const uint8_t* data, uint16_t length,
                 uint16_t extra_length) {
    arq_segment* segment = segment_new(length);
    if (!segment) {
        return false;
    }
    segment->conversation = header.conv;
    segment->command = arq_cmd_data;
    segment->window = header.wnd;
    segment->timestamp = header.ts;
    segment->sequence = sn;
    segment->una = header.una;
    segment->extra_length = extra_length;
    if (length) {
        std::memcpy(segment->data(), data, length);
    }
    accept_data(block, segment);
    return true;
}

// The records of earlier segments that ride behind a data segment's own bytes.
int accept_redundancy_records(arq_cb* block, const arq_header& header, const uint8_t* records, uint32_t left) {
    const uint16_t window_end = static_cast<uint16_t>(block->recv_next + block->recv_window);
    while (left > arq_record_head_size) {
        const uint16_t sn = arq_get_u16(records);
        const uint16_t length = arq_get_u16(records + 2);
        records += arq_record_head_size;
        left -= arq_record_head_size;
        if (length > left || length > block->mss) {
            return -2;
        }
        if (arq_seq_after(window_end, header.sn) && arq_seq_after_or_equal(sn, block->recv_next)) {
            owe_ack(block, sn, header.ts);
            accept_copy(block, header, sn, records, length, 0);
        }
        records += length;
        left -= length;
    }
    return 0;
}

int accept_data_segment(arq_cb* block, const arq_header& header, const uint8_t* payload) {
    write_log(block, arq_log_in_data, "input psh: sn=%lu ts=%lu", static_cast<unsigned long>(header.sn),
              static_cast<unsigned long>(header.ts));
    if (header.extra > arq_record_head_size) {
        const int result = accept_redundancy_records(block, header, payload + header.len, header.extra);
        if (result < 0) {
            return result;
        }
    }
    const uint16_t window_end = static_cast<uint16_t>(block->recv_next + block->recv_window);
    if (arq_seq_after(window_end, header.sn)) {
        owe_ack(block, header.sn, header.ts);
        if (arq_seq_after_or_equal(header.sn, block->recv_next)) {
            accept_copy(block, header, header.sn, payload, header.len, header.extra);
        }
    }
    return 0;
}

bool is_command(uint8_t cmd) { return cmd >= arq_cmd_data && cmd <= arq_cmd_triple_ack; }

// --- flush helpers ---

class datagram_writer {
public:
    explicit datagram_writer(arq_cb* block) : block(block), end(block->buffer) {}

    std::size_t size() const { return static_cast<std::size_t>(end - block->buffer); }

    void make_room(std::size_t need) {
        if (size() + need > block->mtu) {
            output();
        }
    }

    void output() {
        const std::size_t length = size();
        write_log(block, arq_log_output, "[RO] %ld bytes", static_cast<long>(length));
        if (length > 0 && block->output) {
            block->output(reinterpret_cast<const char*>(block->buffer), static_cast<int>(length), block, block->user);
        }
        end = block->buffer;
    }

    void header(const arq_header& header) { end = arq_encode_header(end, header); }
    void u16(uint16_t value) { end = arq_put_u16(end, value); }
    void bytes(const uint8_t* data, std::size_t length) {
        if (length) {
            std::memcpy(end, data, length);
        }
        end += length;
    }

private:
    arq_cb* block;
    uint8_t* end;
};

void rotate_history(arq_cb* block) {
    std::swap(block->ack_history_current, block->ack_history_previous);
    block->ack_history_current->count = 0;
}

void record_acked(arq_cb* block, uint16_t sn) {
    arq_ack_history* list = block->ack_history_current;
    if (list->count >= list->capacity) {
        return;
    }
    if (std::find(list->numbers, list->numbers + list->count, sn) != list->numbers + list->count) {
        return;
    }
    list->numbers[list->count++] = sn;
    block->prev_acked = block->last_acked;
    block->last_acked = sn;
}

uint16_t owed_sn(const arq_cb* block, uint32_t index) { return static_cast<uint16_t>(block->ack_list[2 * index]); }
uint32_t owed_ts(const arq_cb* block, uint32_t index) { return block->ack_list[2 * index + 1]; }

// Writes the owed acknowledgements; false when they do not fit one acknowledgement list.
bool write_acks(arq_cb* block, datagram_writer& writer, arq_header& header) {
    if (block->ack_count == 0) {
        return true;
    }
    const uint32_t owed = block->ack_count;
    if (!block->ack_merge) {
        header.cmd = arq_cmd_ack;
        for (uint32_t i = 0; i < owed; ++i) {
            writer.make_room(arq_header_size);
            header.sn = owed_sn(block, i);
            header.ts = owed_ts(block, i);
            writer.header(header);
        }
        block->ack_count = 0;
        return true;
    }
    const uint32_t total = block->ack_history_previous->count + block->ack_history_current->count + owed;
    header.ts = owed_ts(block, owed - 1);
    header.sn = owed_sn(block, owed - 1);
    if (total <= 3) {
        rotate_history(block);
        header.cmd = arq_cmd_triple_ack;
        if (owed == 3) {
            header.len = owed_sn(block, 0);
            header.extra = owed_sn(block, 1);
        } else if (owed == 2) {
            header.len = block->last_acked;
            header.extra = owed_sn(block, 0);
        } else {
            header.len = block->prev_acked;
            header.extra = block->last_acked;
        }
        writer.header(header);
        header.len = header.extra = 0;
        for (uint32_t i = 0; i < owed; ++i) {
            record_acked(block, owed_sn(block, i));
        }
    } else {
        if (2 * total > 2 * block->mtu) {
            block->state = arq_state_ack_overflow;
            return false;
        }
        header.cmd = arq_cmd_ack_list;
        header.len = static_cast<uint16_t>(2 * total);
        writer.header(header);
        header.len = 0;
        for (const arq_ack_history* list : {block->ack_history_previous, block->ack_history_current}) {
            for (uint32_t i = 0; i < list->count; ++i) {
                writer.u16(list->numbers[i]);
            }
        }
        rotate_history(block);
        for (uint32_t i = 0; i < owed; ++i) {
            writer.u16(owed_sn(block, i));
            record_acked(block, owed_sn(block, i));
        }
        writer.make_room(arq_header_size);
    }
    block->ack_count = 0;
    return true;
}

void schedule_window_probe(arq_cb* block) {
    if (block->remote_window != 0) {
        block->probe_time = 0;
        block->probe_wait = 0;
        return;
    }
    if (block->probe_wait == 0) {
        block->probe_wait = probe_wait_initial;
        block->probe_time = block->current + block->probe_wait;
    } else if (time_diff(block->current, block->probe_time) >= 0) {
        block->probe_wait = std::max(block->probe_wait, probe_wait_initial);
        block->probe_wait = std::min(block->probe_wait + block->probe_wait / 2, probe_wait_limit);
        block->probe_time = block->current + block->probe_wait;
        block->probe |= probe_ask;
    }
}

void write_probes(arq_cb* block, datagram_writer& writer, arq_header header) {
    for (const auto& [bit, cmd] : {std::pair{probe_ask, arq_cmd_window_probe}, {probe_tell, arq_cmd_window_tell}}) {
        if (block->probe & bit) {
            header.cmd = cmd;
            writer.make_room(arq_header_size);
            writer.header(header);
        }
    }
    block->probe = 0;
}

void write_data_segment(arq_cb* block, datagram_writer& writer, arq_segment* segment, const arq_header& base) {
    ++block->sent_count;
    segment->timestamp = block->current;
    segment->window = base.wnd;
    segment->una = block->recv_next;
    segment->extra_length = 0;
    std::size_t need = arq_header_size + segment->length;
    uint32_t attached = 0;
    if (block->redundancy_on && segment->transmissions <= block->redundancy_max_xmit && block->redundancy_depth > 0) {
        const uint32_t depth = std::min(block->redundancy_depth, arq_max_redundancy_depth);
        for (; attached < depth; ++attached) {
            const arq_segment* copy = block->redundancy_window[attached];
            if (!copy || need + arq_record_head_size + copy->length > block->mtu) {
                break;
            }
            need += arq_record_head_size + copy->length;
            segment->extra_length = static_cast<uint16_t>(segment->extra_length + arq_record_head_size + copy->length);
        }
    }
    writer.make_room(need);
    arq_header header = base;
    header.cmd = arq_cmd_data;
    header.ts = segment->timestamp;
    header.sn = segment->sequence;
    header.len = segment->length;
    header.extra = segment->extra_length;
    writer.header(header);
    writer.bytes(segment->data(), segment->length);
    for (uint32_t i = 0; i < attached; ++i) {
        arq_segment* copy = block->redundancy_window[i];
        writer.u16(copy->sequence);
        writer.u16(copy->length);
        writer.bytes(copy->data(), copy->length);
    }
    if (segment->transmissions >= block->dead_link) {
        block->state = arq_state_dead_link;
    }
}

void remember_for_redundancy(arq_cb* block, arq_segment* segment) {
    for (uint32_t k = arq_max_redundancy_depth - 1; k > 0; --k) {
        block->redundancy_window[k] = block->redundancy_window[k - 1];
    }
    block->redundancy_window[0] = segment;
}

// Step 1 of the redundancy check and what follows; 1 flips redundancy.
int check_redundancy(arq_cb* block) {
    int32_t due = time_diff(block->current, block->next_redundancy_check);
    if (due < -clock_jump) {
        due = 0;
    }
    if (due < 0) {
        return 0;
    }
    block->next_redundancy_check = block->current + block->redundancy_check_interval;
    if (block->sent_count > 0) {
        block->loss_ratio = static_cast<float>(block->retransmits) / static_cast<float>(block->sent_count);
    }
    block->retransmits = 0;
    block->sent_count = 0;
    if (!block->redundancy_on) {
        if (block->loss_ratio >= block->loss_threshold && block->srtt >= block->redundancy_min_srtt) {
            block->redundancy_off_count = 0;
            return 1;
        }
        return 0;
    }
    if (block->loss_threshold > block->loss_ratio || block->srtt < block->redundancy_min_srtt) {
        ++block->redundancy_off_count;
        return block->redundancy_off_count >= block->redundancy_off_limit ? 1 : 0;
    }
    return 0;
}

}  // namespace

void arq_allocator(void* (*allocate)(std::size_t), void (*release)(void*)) {
    allocate_hook = allocate;
    release_hook = release;
}

arq_cb* arq_create(uint32_t conversation, void* user) {
    auto* block = static_cast<arq_cb*>(arq_malloc(sizeof(arq_cb)));
    if (!block) {
        return nullptr;
    }
    std::memset(block, 0, sizeof(arq_cb));
    block->mtu = default_mtu;
    block->buffer = static_cast<uint8_t*>(arq_malloc(3 * (block->mtu + arq_header_size)));
    block->redundancy_window = static_cast<arq_segment**>(arq_malloc(sizeof(arq_segment*) * arq_max_redundancy_depth));
    block->ack_history_current = static_cast<arq_ack_history*>(arq_malloc(sizeof(arq_ack_history)));
    block->ack_history_previous = static_cast<arq_ack_history*>(arq_malloc(sizeof(arq_ack_history)));
    if (!block->buffer || !block->redundancy_window || !block->ack_history_current || !block->ack_history_previous) {
        arq_release(block);
        return nullptr;
    }
    std::fill_n(block->redundancy_window, arq_max_redundancy_depth, nullptr);
    for (arq_ack_history* list : {block->ack_history_current, block->ack_history_previous}) {
        list->capacity = arq_history_capacity;
        list->count = 0;
    }
    block->conversation = conversation;
    block->user = user;
    block->mss = block->mtu - arq_header_size;
    // The first number is 1, and nothing is in flight yet, so una starts there too: a block that keeps
    // its congestion window can send before the peer has spoken.
    block->send_next = 1;
    block->send_una = 1;
    block->recv_next = 1;
    block->send_window = 32;
    block->recv_window = 32;
    block->remote_window = 32;
    block->ssthresh = 2;
    block->rto = rto_default;
    block->min_rto = rto_min;
    block->interval = 100;
    block->next_flush = block->interval;
    block->dead_link = 20;
    for (arq_link* head : {&block->send_queue, &block->recv_queue, &block->send_buf, &block->recv_buf}) {
        list_init(head);
    }
    block->redundancy_check_interval = 500;
    block->redundancy_off_limit = 10;
    block->redundancy_depth = 1;
    block->redundancy_max_xmit = 1;
    return block;
}

void arq_release(arq_cb* block) {
    if (!block) {
        return;
    }
    if (block->send_queue.next) {
        for (arq_link* head : {&block->send_queue, &block->recv_queue, &block->send_buf, &block->recv_buf}) {
            free_list(head);
        }
    }
    arq_free(block->buffer);
    arq_free(block->ack_list);
    arq_free(block->redundancy_window);
    arq_free(block->ack_history_current);
    arq_free(block->ack_history_previous);
    arq_free(block);
}

int arq_set_nodelay(arq_cb* block, int no_delay, int interval, int resend, int nocwnd) {
    if (no_delay >= 0) {
        block->no_delay = static_cast<uint32_t>(no_delay);
        block->min_rto = no_delay ? rto_min_no_delay : rto_min;
    }
    if (interval >= 0) {
        block->interval = static_cast<uint32_t>(std::clamp(interval, 10, 5000));
    }
    if (resend >= 0) {
        block->resend = resend;
    }
    if (nocwnd >= 0) {
        block->nocwnd = nocwnd;
    }
    return 0;
}

int arq_set_windows(arq_cb* block, int send_window, int recv_window) {
    if (block) {
        if (send_window > 0) {
            block->send_window = static_cast<uint16_t>(send_window);
        }
        if (recv_window > 0) {
            block->recv_window = static_cast<uint16_t>(recv_window);
        }
    }
    return 0;
}

int arq_wait_count(const arq_cb* block) { return static_cast<int>(block->send_buf_count + block->send_queue_count); }

int arq_send(arq_cb* block, const char* data, int length) {
    if (length < 0) {
        return -1;
    }
    const uint32_t mss = block->mss;
    if (block->stream && !list_empty(&block->send_queue)) {
        arq_segment* newest = as_segment(block->send_queue.prev);
        if (newest->length < mss && static_cast<uint32_t>(length) <= mss - newest->length) {
            arq_segment* merged = segment_new(newest->length + static_cast<std::size_t>(length));
            if (!merged) {
                return -2;
            }
            std::memcpy(merged->data(), newest->data(), newest->length);
            if (data && length) {
                std::memcpy(merged->data() + newest->length, data, static_cast<std::size_t>(length));
            }
            list_insert_after(merged, newest);
            list_unlink(newest);
            arq_free(newest);
            return 0;
        }
    }
    const uint32_t count = length <= static_cast<int>(mss) ? 1 : (static_cast<uint32_t>(length) + mss - 1) / mss;
    if (count > max_fragments) {
        return -2;
    }
    uint32_t remaining = static_cast<uint32_t>(length);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t size = std::min(remaining, mss);
        arq_segment* segment = segment_new(size);
        if (!segment) {
            return -2;
        }
        if (data && size) {
            std::memcpy(segment->data(), data, size);
            data += size;
        }
        segment->fragment = block->stream ? 0 : count - 1 - i;
        list_push_back(segment, &block->send_queue);
        ++block->send_queue_count;
        remaining -= size;
    }
    return 0;
}

int arq_peek_size(const arq_cb* block) {
    if (list_empty(&block->recv_queue)) {
        return -1;
    }
    const arq_segment* first = as_segment(block->recv_queue.next);
    if (first->fragment == 0) {
        return first->length;
    }
    if (block->recv_queue_count < first->fragment + 1) {
        return -1;
    }
    int size = 0;
    for (const arq_link* node = block->recv_queue.next; node != &block->recv_queue; node = node->next) {
        const arq_segment* segment = as_segment(node);
        size += segment->length;
        if (segment->fragment == 0) {
            break;
        }
    }
    return size;
}

int arq_recv(arq_cb* block, char* buffer, int length) {
    const bool peek = length < 0;
    // Negating INT_MIN would overflow; no message is that large anyway.
    const long room = peek ? -static_cast<long>(length) : length;
    if (list_empty(&block->recv_queue)) {
        return -1;
    }
    if (arq_peek_size(block) < 0) {
        return -2;
    }
    const bool was_full = block->recv_queue_count >= block->recv_window;
    long total = 0;
    for (arq_link* node = block->recv_queue.next; node != &block->recv_queue;) {
        arq_segment* segment = as_segment(node);
        node = node->next;
        if (total + segment->length > room) {
            break;
        }
        if (buffer) {
            std::memcpy(buffer + total, segment->data(), segment->length);
        }
        total += segment->length;
        const uint32_t fragment = segment->fragment;
        write_log(block, arq_log_recv, "recv sn=%lu", static_cast<unsigned long>(segment->sequence));
        if (!peek) {
            list_unlink(segment);
            arq_free(segment);
            --block->recv_queue_count;
        }
        if (fragment == 0) {
            break;
        }
    }
    move_in_order_data(block);
    if (was_full && block->recv_queue_count < block->recv_window) {
        block->probe |= probe_tell;
    }
    return static_cast<int>(total);
}

int arq_input(arq_cb* block, const char* data, long size) {
    write_log(block, arq_log_input, "[RI] %d bytes", static_cast<int>(size));
    const uint16_t old_una = block->send_una;
    if (!data || size < static_cast<long>(arq_header_size)) {
        return -1;
    }
    auto* cursor = reinterpret_cast<const uint8_t*>(data);
    std::size_t left = static_cast<std::size_t>(size);
    bool acked = false;
    uint16_t newest = 0;
    const auto track_newest = [&](uint16_t sn) {
        if (!acked || arq_seq_after(sn, newest)) {
            newest = sn;
        }
        acked = true;
    };

    while (left >= arq_header_size) {
        const arq_header header = arq_decode_header(cursor);
        if (header.conv != block->conversation) {
            return -1;
        }
        if (!is_command(header.cmd)) {
            return -3;
        }
        cursor += arq_header_size;
        left -= arq_header_size;
        const std::size_t payload = header.cmd == arq_cmd_triple_ack ? 0 : std::size_t{header.len} + header.extra;
        // A segment longer than the segment size could never be taken out by the caller.
        if (payload > left || (header.cmd == arq_cmd_data && header.len > block->mss)) {
            return -2;
        }
        block->remote_window = header.wnd;
        drop_acknowledged_before(block, header.una);
        update_send_una(block);

        switch (header.cmd) {
            case arq_cmd_ack:
                sample_rtt_from(block, header.ts);
                acknowledge(block, header.sn);
                update_send_una(block);
                track_newest(header.sn);
                write_log(block, arq_log_in_ack, "input ack: sn=%lu rtt=%ld rto=%ld",
                          static_cast<unsigned long>(header.sn),
                          static_cast<long>(time_diff(block->current, header.ts)), static_cast<long>(block->rto));
                break;
            case arq_cmd_triple_ack:
                sample_rtt_from(block, header.ts);
                for (const uint16_t sn : {header.len, header.extra}) {
                    if (sn != 0) {
                        acknowledge(block, sn);
                        track_newest(sn);
                    }
                }
                acknowledge(block, header.sn);
                track_newest(header.sn);
                update_send_una(block);
                break;
            case arq_cmd_ack_list:
                sample_rtt_from(block, header.ts);
                for (uint32_t i = 0; i < header.len / 2u; ++i) {
                    const uint16_t sn = arq_get_u16(cursor + 2 * i);
                    acknowledge(block, sn);
                    track_newest(sn);
                }
                update_send_una(block);
                break;
            case arq_cmd_data: {
                const int result = accept_data_segment(block, header, cursor);
                if (result < 0) {
                    return result;
                }
                break;
            }
            case arq_cmd_window_probe:
                block->probe |= probe_tell;
                write_log(block, arq_log_in_probe, "input probe");
                break;
            case arq_cmd_window_tell:
                write_log(block, arq_log_in_window, "input wins: %lu", static_cast<unsigned long>(header.wnd));
                break;
        }
        cursor += payload;
        left -= payload;
    }

    if (acked) {
        count_duplicate_acks(block, newest);
    }
    if (arq_seq_after(block->send_una, old_una)) {
        grow_congestion_window(block);
    }
    return 0;
}

void arq_flush(arq_cb* block) {
    if (!block->updated) {
        return;
    }
    const uint32_t current = block->current;
    const uint32_t free_window =
        block->recv_queue_count < block->recv_window ? block->recv_window - block->recv_queue_count : 0;
    arq_header header;
    header.conv = block->conversation;
    // The window field is 8 bits wide: a larger free window is told as the most it can say.
    header.wnd = static_cast<uint8_t>(std::min<uint32_t>(free_window, 255));
    header.una = block->recv_next;

    datagram_writer writer(block);
    if (!write_acks(block, writer, header)) {
        return;
    }
    schedule_window_probe(block);
    write_probes(block, writer, header);

    uint32_t window = std::min(block->send_window, block->remote_window);
    if (!block->nocwnd) {
        window = std::min<uint32_t>(window, block->cwnd);
    }
    while (arq_seq_before(block->send_next, static_cast<uint16_t>(block->send_una + window)) &&
           !list_empty(&block->send_queue)) {
        arq_segment* segment = as_segment(block->send_queue.next);
        list_unlink(segment);
        --block->send_queue_count;
        list_push_back(segment, &block->send_buf);
        ++block->send_buf_count;
        segment->conversation = block->conversation;
        segment->command = arq_cmd_data;
        segment->window = header.wnd;
        segment->timestamp = current;
        segment->sequence = block->send_next;
        block->send_next = arq_seq_next(block->send_next);
        segment->una = block->recv_next;
        segment->resend_time = current;
        segment->rto = static_cast<uint32_t>(block->rto);
        segment->duplicate_acks = 0;
        segment->transmissions = 0;
        segment->extra_length = 0;
    }

    const uint32_t fast_resend = block->resend > 0 ? static_cast<uint32_t>(block->resend) : 0xFFFFFFFFu;
    const uint32_t first_send_margin = block->no_delay ? 0 : static_cast<uint32_t>(block->rto >> 3);
    const uint32_t first_send_delay =
        block->first_send_delay && block->rto <= 150 ? static_cast<uint32_t>(block->rto / 10) : 0;
    std::fill_n(block->redundancy_window, arq_max_redundancy_depth, nullptr);
    bool lost = false;
    bool fast_resent = false;

    for (arq_link* node = block->send_buf.next; node != &block->send_buf; node = node->next) {
        arq_segment* segment = as_segment(node);
        bool send = false;
        if (segment->transmissions == 0) {
            send = true;
            segment->transmissions = 1;
            segment->rto = static_cast<uint32_t>(block->rto);
            segment->resend_time = current + segment->rto + first_send_delay + first_send_margin;
        } else if (time_diff(current, segment->resend_time) >= 0) {
            send = true;
            ++segment->transmissions;
            ++block->retransmits;
            segment->rto += block->no_delay ? static_cast<uint32_t>(block->rto / 2) : static_cast<uint32_t>(block->rto);
            segment->resend_time = current + segment->rto;
            lost = true;
        } else if (segment->duplicate_acks >= fast_resend) {
            send = true;
            ++segment->transmissions;
            ++block->retransmits;
            segment->duplicate_acks = 0;
            segment->resend_time = current + segment->rto;
            fast_resent = true;
        }
        if (send) {
            write_data_segment(block, writer, segment, header);
        }
        remember_for_redundancy(block, segment);
    }
    if (writer.size() > 0) {
        writer.output();
    }

    if (fast_resent) {
        const uint32_t inflight = static_cast<uint16_t>(block->send_next - block->send_una);
        block->ssthresh = std::max<uint32_t>(2, inflight / 2);
        block->cwnd = static_cast<uint16_t>(block->ssthresh + static_cast<uint32_t>(block->resend));
        block->incr = block->cwnd * block->mss;
    }
    if (lost) {
        block->ssthresh = std::max<uint32_t>(2, window / 2);
        block->cwnd = 1;
        block->incr = block->mss;
    }
    if (block->cwnd < 1) {
        block->cwnd = 1;
        block->incr = block->mss;
    }
}

void arq_update(arq_cb* block, uint32_t current) {
    block->current = current;
    if (block->redundancy_check && check_redundancy(block) == 1) {
        block->redundancy_on = !block->redundancy_on;
    }
    if (!block->updated) {
        block->updated = 1;
        block->next_flush = current;
    }
    int32_t slap = time_diff(current, block->next_flush);
    if (slap >= clock_jump || slap < -clock_jump) {
        block->next_flush = current;
        slap = 0;
    }
    if (slap >= 0) {
        block->next_flush += block->interval;
        if (time_diff(current, block->next_flush) >= 0) {
            block->next_flush = current + block->interval;
        }
        arq_flush(block);
    }
}

uint32_t arq_check(const arq_cb* block, uint32_t current) {
    if (!block->updated) {
        return current;
    }
    uint32_t next_flush = block->next_flush;
    const int32_t until_flush_raw = time_diff(current, next_flush);
    if (until_flush_raw >= clock_jump || until_flush_raw < -clock_jump) {
        next_flush = current;
    }
    if (time_diff(current, next_flush) >= 0) {
        return current;
    }
    uint32_t wait = static_cast<uint32_t>(time_diff(next_flush, current));
    for (const arq_link* node = block->send_buf.next; node != &block->send_buf; node = node->next) {
        const int32_t until_resend = time_diff(as_segment(node)->resend_time, current);
        if (until_resend <= 0) {
            return current;
        }
        wait = std::min(wait, static_cast<uint32_t>(until_resend));
    }
    return current + std::min(wait, block->interval);
}

}  // namespace async
