// The ARQ core's behaviour case by case: bytes on the wire against Python's struct, the input
// checks, acceptance, windows, timers and the sender's limits.
#include "zorodero/net/arq.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "arq_test_support.h"
// Included after the types it names.
#include "arq_expectations.inc"

namespace async {
namespace {

using testing::ArqEndpoint;
using testing::data_header;
using testing::data_segment;
using testing::encode;

std::string record(uint16_t sn, std::string_view data) {
    std::string out(4, '\0');
    arq_put_u16(reinterpret_cast<uint8_t*>(out.data()), sn);
    arq_put_u16(reinterpret_cast<uint8_t*>(out.data()) + 2, static_cast<uint16_t>(data.size()));
    return out.append(data);
}

std::string receive_one(arq_cb* block) {
    const int size = arq_peek_size(block);
    if (size < 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(arq_recv(block, out.data(), size), size);
    return out;
}

TEST(ArqCoreTest, AcknowledgementsMatchPythonStruct) {
    {
        ArqEndpoint receiver(kArqConv);
        receiver->ack_merge = 1;
        arq_update(receiver.get(), kArqTs);
        std::string datagram;
        for (uint16_t sn = 1; sn <= 5; ++sn) {
            datagram += data_segment(kArqConv, sn, "x", kArqTs);
        }
        ASSERT_EQ(receiver.input(datagram), 0);
        arq_flush(receiver.get());
        EXPECT_EQ(receiver.take_joined(), kArq_ack_list);
    }
    {
        ArqEndpoint receiver(kArqConv);
        receiver->ack_merge = 1;
        arq_update(receiver.get(), kArqTs);
        const std::string_view expected[] = {kArq_triple_ack_1, kArq_triple_ack_2, kArq_triple_ack_3};
        for (uint16_t sn = 1; sn <= 3; ++sn) {
            ASSERT_EQ(receiver.input(data_segment(kArqConv, sn, "y", kArqTs + sn - 1)), 0);
            arq_flush(receiver.get());
            EXPECT_EQ(receiver.take_joined(), expected[sn - 1]) << sn;
        }
    }
    {
        ArqEndpoint receiver(kArqConv);
        arq_update(receiver.get(), kArqTs);
        ASSERT_EQ(receiver.input(data_segment(kArqConv, 1, "a", kArqTs) + data_segment(kArqConv, 2, "b", kArqTs + 1)),
                  0);
        arq_flush(receiver.get());
        EXPECT_EQ(receiver.take_joined(), kArq_plain_acks);
    }
    {
        ArqEndpoint receiver(kArqConv);
        arq_set_windows(receiver.get(), 32, 1000);
        arq_update(receiver.get(), kArqTs);
        ASSERT_EQ(receiver.input(data_segment(kArqConv, 1, "a", kArqTs)), 0);
        arq_flush(receiver.get());
        EXPECT_EQ(receiver.take_joined(), kArq_wide_window_ack);
    }
}

TEST(ArqCoreTest, RedundantCopyMatchesPythonStruct) {
    ArqEndpoint sender(kArqConv);
    arq_set_nodelay(sender.get(), 1, 10, 2, 1);
    sender->redundancy_on = 1;
    ASSERT_EQ(arq_send(sender.get(), "ab", 2), 0);
    ASSERT_EQ(arq_send(sender.get(), "cde", 3), 0);
    arq_update(sender.get(), kArqTs);
    const std::vector<std::string> datagrams = sender.take_datagrams();
    ASSERT_EQ(datagrams.size(), 1u);
    EXPECT_EQ(datagrams[0], kArq_redundant_pair);

    // The copy stands in for a lost original at the receiver.
    ArqEndpoint receiver(kArqConv);
    const std::string second = datagrams[0].substr(arq_header_size + 2);
    ASSERT_EQ(receiver.input(second), 0);
    EXPECT_EQ(receive_one(receiver.get()), "ab");
    EXPECT_EQ(receive_one(receiver.get()), "cde");
    EXPECT_EQ(receiver->ack_count, 2u);
}

struct InputCase {
    const char* name;
    std::string datagram;
    int result;
    int delivered;  // messages waiting afterwards
};

TEST(ArqCoreTest, InputChecksEveryLengthBeforeUse) {
    constexpr uint32_t conv = 9;
    const std::string good = data_segment(conv, 1, "ok");
    auto with = [&](arq_header header, std::string_view payload) { return encode(header, payload); };
    arq_header long_data = data_header(conv, 1, 10);
    arq_header long_extra = data_header(conv, 1, 2);
    long_extra.extra = 10;
    arq_header oversized = data_header(conv, 1, 979);
    arq_header record_area = data_header(conv, 2, 1);
    record_area.extra = 6;
    arq_header ack_list{conv, arq_cmd_ack_list, 32, 0, 0, 1, 8, 0};
    arq_header triple{conv, arq_cmd_triple_ack, 32, 0, 5, 1, 900, 800};
    const std::vector<InputCase> cases = {
        {"seventeen bytes", good.substr(0, 17), -1, 0},
        {"other conversation", data_segment(conv + 1, 1, "ok"), -1, 0},
        {"unknown command below", with(arq_header{conv, 80, 32, 0, 1, 1, 0, 0}, ""), -3, 0},
        {"unknown command above", with(arq_header{conv, 87, 32, 0, 1, 1, 0, 0}, ""), -3, 0},
        {"payload past the end", with(long_data, "short"), -2, 0},
        {"extra area past the end", with(long_extra, "ab1234"), -2, 0},
        {"ack list past the end", with(ack_list, "\1\0\2\0"), -2, 0},
        {"triple ack lengths are numbers", with(triple, ""), 0, 0},
        {"segment longer than the segment size", with(oversized, std::string(979, 'z')), -2, 0},
        {"record longer than its area", with(record_area, "q" + record(1, "abcde")) + data_segment(conv, 3, "more"), -2,
         0},
        {"earlier segments keep their effect", good + with(arq_header{conv, 99, 0, 0, 0, 0, 0, 0}, ""), -3, 1},
        {"trailing bytes shorter than a header", good + "tail", 0, 1},
    };
    for (const InputCase& test : cases) {
        SCOPED_TRACE(test.name);
        ArqEndpoint receiver(conv);
        EXPECT_EQ(receiver.input(test.datagram), test.result);
        int delivered = 0;
        while (!receive_one(receiver.get()).empty()) {
            ++delivered;
        }
        EXPECT_EQ(delivered, test.delivered);
    }
    ArqEndpoint receiver(conv);
    EXPECT_EQ(arq_input(receiver.get(), nullptr, 40), -1);
}

TEST(ArqCoreTest, DuplicatesAreAcknowledgedAgainNotStored) {
    ArqEndpoint receiver;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(receiver.input(data_segment(0, 3, "later")), 0);
    }
    EXPECT_EQ(receiver->recv_buf_count, 1u);
    EXPECT_EQ(receiver->ack_count, 3u);
    ASSERT_EQ(receiver.input(data_segment(0, 1, "a") + data_segment(0, 2, "b")), 0);
    EXPECT_EQ(receiver->recv_queue_count, 3u);
    EXPECT_EQ(receiver->recv_buf_count, 0u);
    EXPECT_EQ(receive_one(receiver.get()), "a");
    EXPECT_EQ(receive_one(receiver.get()), "b");
    EXPECT_EQ(receive_one(receiver.get()), "later");
}

TEST(ArqCoreTest, CopiesOfDeliveredDataAreIgnored) {
    ArqEndpoint receiver;
    ASSERT_EQ(receiver.input(data_segment(0, 1, "first")), 0);
    EXPECT_EQ(receive_one(receiver.get()), "first");
    arq_header carrying = data_header(0, 2, 6);
    const std::string copy = record(1, "first");
    carrying.extra = static_cast<uint16_t>(copy.size());
    receiver->ack_count = 0;
    ASSERT_EQ(receiver.input(encode(carrying, "second" + copy)), 0);
    ASSERT_EQ(receiver->ack_count, 1u);
    EXPECT_EQ(receiver->ack_list[0], 2u);
    EXPECT_EQ(receive_one(receiver.get()), "second");
    EXPECT_EQ(arq_peek_size(receiver.get()), -1);
}

// A sender with three segments in flight, fed one triple acknowledgement.
TEST(ArqCoreTest, TripleAckAcknowledgesItsNonZeroNumbers) {
    struct Case {
        uint16_t len, extra, sn;
        std::vector<uint16_t> left;
    };
    const Case cases[] = {
        {0, 0, 2, {1, 3}}, {1, 0, 3, {2}}, {0, 3, 1, {2}}, {1, 2, 3, {}}, {9, 8, 7, {1, 2, 3}},
    };
    for (const Case& test : cases) {
        ArqEndpoint sender;
        arq_set_nodelay(sender.get(), 1, 10, 0, 1);
        for (int i = 0; i < 3; ++i) {
            arq_send(sender.get(), "s", 1);
        }
        arq_update(sender.get(), 0);
        ASSERT_EQ(sender->send_buf_count, 3u);
        ASSERT_EQ(sender.input(encode(arq_header{0, arq_cmd_triple_ack, 32, 0, test.sn, 1, test.len, test.extra})), 0);
        std::vector<uint16_t> left;
        for (arq_link* node = sender->send_buf.next; node != &sender->send_buf; node = node->next) {
            left.push_back(static_cast<arq_segment*>(node)->sequence);
        }
        EXPECT_EQ(left, test.left) << test.len << " " << test.extra << " " << test.sn;
    }
}

TEST(ArqCoreTest, LongMessageBecomesTwoSegmentsDeliveredApart) {
    ArqEndpoint sender, receiver;
    arq_set_nodelay(sender.get(), 1, 10, 0, 1);
    const std::string message = std::string(978, 'm') + "xy";
    ASSERT_EQ(arq_send(sender.get(), message.data(), static_cast<int>(message.size())), 0);
    ASSERT_EQ(sender->send_queue_count, 2u);
    const auto* first = static_cast<arq_segment*>(sender->send_queue.next);
    const auto* second = static_cast<arq_segment*>(first->next);
    EXPECT_EQ(first->length, 978);
    EXPECT_EQ(first->fragment, 1u);
    EXPECT_EQ(second->length, 2);
    EXPECT_EQ(second->fragment, 0u);
    arq_update(sender.get(), 0);
    for (const std::string& datagram : sender.take_datagrams()) {
        EXPECT_LE(datagram.size(), sender->mtu);
        ASSERT_EQ(receiver.input(datagram), 0);
    }
    std::vector<char> small(100);
    EXPECT_EQ(arq_recv(receiver.get(), small.data(), 100), 0);
    EXPECT_EQ(receiver->recv_queue_count, 2u);
    EXPECT_EQ(arq_recv(receiver.get(), small.data(), -100), 0);
    EXPECT_EQ(receive_one(receiver.get()), message.substr(0, 978));
    EXPECT_EQ(receive_one(receiver.get()), "xy");
    EXPECT_EQ(arq_recv(receiver.get(), small.data(), 100), -1);
}

TEST(ArqCoreTest, SendLimits) {
    ArqEndpoint sender;
    const std::vector<char> data(255 * 978 + 1, 'd');
    EXPECT_EQ(arq_send(sender.get(), data.data(), -1), -1);
    EXPECT_EQ(arq_send(sender.get(), data.data(), 255 * 978 + 1), -2);
    EXPECT_EQ(sender->send_queue_count, 0u);
    EXPECT_EQ(arq_send(sender.get(), data.data(), 255 * 978), 0);
    EXPECT_EQ(sender->send_queue_count, 255u);
    EXPECT_EQ(arq_send(sender.get(), nullptr, 0), 0);
    EXPECT_EQ(arq_wait_count(sender.get()), 256);
}

TEST(ArqCoreTest, StreamModeAppendsWhatFits) {
    ArqEndpoint sender;
    sender->stream = 1;
    const std::string big(976, 'b');
    struct Step {
        std::string data;
        std::vector<uint16_t> lengths;
    };
    const Step steps[] = {
        {"abc", {3}}, {"de", {5}}, {big, {5, 976}}, {"fg", {5, 978}}, {"h", {5, 978, 1}},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(arq_send(sender.get(), step.data.data(), static_cast<int>(step.data.size())), 0);
        std::vector<uint16_t> lengths;
        for (arq_link* node = sender->send_queue.next; node != &sender->send_queue; node = node->next) {
            lengths.push_back(static_cast<arq_segment*>(node)->length);
            EXPECT_EQ(static_cast<arq_segment*>(node)->fragment, 0u);
        }
        EXPECT_EQ(lengths, step.lengths);
        EXPECT_EQ(sender->send_queue_count, step.lengths.size());
    }
    const auto* first = static_cast<arq_segment*>(sender->send_queue.next);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(const_cast<arq_segment*>(first)->data()), first->length),
              "abcde");
}

TEST(ArqCoreTest, NodelayClampsInterval) {
    struct Case {
        int interval;
        uint32_t stored;
    };
    for (const Case& test :
         {Case{2, 10}, Case{9000, 5000}, Case{-1, 100}, Case{10, 10}, Case{5000, 5000}, Case{42, 42}}) {
        ArqEndpoint block;
        EXPECT_EQ(arq_set_nodelay(block.get(), -1, test.interval, -1, -1), 0);
        EXPECT_EQ(block->interval, test.stored) << test.interval;
        EXPECT_EQ(block->min_rto, 100);
    }
    ArqEndpoint block;
    arq_set_nodelay(block.get(), 1, -1, 3, 1);
    EXPECT_EQ(block->min_rto, 30);
    EXPECT_EQ(block->resend, 3);
    EXPECT_EQ(block->nocwnd, 1);
    arq_set_nodelay(block.get(), 0, -1, -1, -1);
    EXPECT_EQ(block->min_rto, 100);
    EXPECT_EQ(arq_set_windows(nullptr, 5, 5), 0);
    arq_set_windows(block.get(), 0, 64);
    EXPECT_EQ(block->send_window, 32);
    EXPECT_EQ(block->recv_window, 64);
}

TEST(ArqCoreTest, RoundTripFollowsRfc6298) {
    for (const int no_delay : {0, 1}) {
        ArqEndpoint block;
        arq_set_nodelay(block.get(), no_delay, -1, -1, -1);
        const auto& expected = no_delay ? kRfc6298MinRto30 : kRfc6298MinRto100;
        uint32_t now = 100000;
        for (std::size_t i = 0; i < std::size(kRttSamples); ++i) {
            now += 1000;
            block->current = now;
            const uint32_t ts = now - static_cast<uint32_t>(kRttSamples[i]);
            ASSERT_EQ(block.input(encode(arq_header{0, arq_cmd_ack, 32, ts, 1, 1, 0, 0})), 0);
            EXPECT_EQ(block->srtt, expected[i].srtt) << i;
            EXPECT_EQ(block->rttvar, expected[i].rttvar) << i;
            EXPECT_EQ(block->rto, expected[i].rto) << i;
        }
        // A timestamp from the future gives no sample.
        const int32_t rto = block->rto;
        ASSERT_EQ(block.input(encode(arq_header{0, arq_cmd_ack, 32, now + 5, 1, 1, 0, 0})), 0);
        EXPECT_EQ(block->rto, rto);
    }
}

TEST(ArqCoreTest, ReceiveWindowWrapsPastZero) {
    struct Case {
        uint16_t recv_next;
        uint16_t window;
        uint16_t sn;
        bool accepted;
    };
    const Case cases[] = {
        {65530, 32, 65530, true}, {65530, 32, 65535, true},  {65530, 32, 1, true},    {65530, 32, 25, true},
        {65530, 32, 26, false},   {65530, 32, 65529, false}, {65535, 1, 65535, true}, {65535, 1, 0, false},
        {10, 32, 41, true},       {10, 32, 42, false},       {10, 32, 9, false},
    };
    for (const Case& test : cases) {
        ArqEndpoint receiver;
        receiver->recv_next = test.recv_next;
        arq_set_windows(receiver.get(), 32, test.window);
        ASSERT_EQ(receiver.input(data_segment(0, test.sn, "w")), 0);
        EXPECT_EQ(receiver->recv_buf_count + receiver->recv_queue_count, test.accepted ? 1u : 0u)
            << test.recv_next << " " << test.sn;
    }
}

TEST(ArqCoreTest, SendWindowWrapsPastZero) {
    ArqEndpoint sender;
    arq_set_nodelay(sender.get(), 1, 10, 0, 1);
    sender->send_una = sender->send_next = 65520;
    for (int i = 0; i < 40; ++i) {
        arq_send(sender.get(), "n", 1);
    }
    arq_update(sender.get(), 0);
    // The window ends at 65520 + 32, which wraps to 16; 0 is never given out, so the wrapped window
    // holds 65520..65535 and 1..15.
    EXPECT_EQ(sender->send_buf_count, 31u);
    EXPECT_EQ(sender->send_next, 16);
    const auto* last = static_cast<arq_segment*>(sender->send_buf.prev);
    EXPECT_EQ(last->sequence, 15);
    // The peer has everything before 5: its una field frees the wrapped run.
    ASSERT_EQ(sender.input(encode(arq_header{0, arq_cmd_window_tell, 32, 0, 0, 5, 0, 0})), 0);
    EXPECT_EQ(sender->send_una, 5);
    EXPECT_EQ(sender->send_buf_count, 11u);
}

TEST(ArqCoreTest, WindowProbesBackOff) {
    ArqEndpoint sender;
    arq_set_nodelay(sender.get(), 1, 10, 0, 1);
    arq_update(sender.get(), 0);
    ASSERT_EQ(sender.input(encode(arq_header{0, arq_cmd_window_tell, 0, 0, 0, 1, 0, 0})), 0);
    // Each probe goes out at the first flush at or after its time (flushes are 10 ms apart) and
    // sets the wait before the next one: 7000 after the window was seen at 0, then half as much again
    // each time, at most 120000.
    struct Probe {
        uint32_t time;
        uint32_t wait_after;
    };
    std::vector<Probe> probes;
    for (uint32_t now = 10; now <= 700000; now += 10) {
        arq_update(sender.get(), now);
        for (const std::string& datagram : sender.take_datagrams()) {
            if (datagram.size() >= arq_header_size && datagram[4] == static_cast<char>(arq_cmd_window_probe)) {
                probes.push_back({now, sender->probe_wait});
            }
        }
    }
    const std::vector<uint32_t> waits = {10500, 15750, 23625, 35437, 53155, 79732, 119598, 120000, 120000};
    ASSERT_GE(probes.size(), waits.size());
    EXPECT_EQ(probes[0].time, 10u + 7000u);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        EXPECT_EQ(probes[i].wait_after, waits[i]) << i;
        if (i > 0) {
            const uint32_t due = probes[i - 1].time + probes[i - 1].wait_after;
            EXPECT_GE(probes[i].time, due) << i;
            EXPECT_LT(probes[i].time, due + 10) << i;
        }
    }
}

TEST(ArqCoreTest, StateMarksDeadLinkAndAckOverflow) {
    ArqEndpoint sender;
    arq_set_nodelay(sender.get(), 1, 10, 0, 1);
    arq_send(sender.get(), "lost", 4);
    uint32_t now = 0;
    while (sender->state == 0 && now < 10000000) {
        arq_update(sender.get(), now);
        sender.take_datagrams();
        now += 10;
    }
    EXPECT_EQ(sender->state, arq_state_dead_link);
    EXPECT_EQ(static_cast<arq_segment*>(sender->send_buf.next)->transmissions, sender->dead_link);

    ArqEndpoint receiver;
    receiver->ack_merge = 1;
    arq_update(receiver.get(), 0);
    for (uint32_t i = 0; i < 996; ++i) {
        ASSERT_EQ(receiver.input(data_segment(0, 1, "d")), 0);
    }
    arq_flush(receiver.get());
    EXPECT_EQ(receiver->state, 0u);
    const std::vector<std::string> datagrams = receiver.take_datagrams();
    ASSERT_EQ(datagrams.size(), 1u);
    EXPECT_EQ(datagrams[0].size(), arq_header_size + 2 * 996);
    for (uint32_t i = 0; i < 997; ++i) {
        ASSERT_EQ(receiver.input(data_segment(0, 1, "d")), 0);
    }
    arq_flush(receiver.get());
    EXPECT_EQ(receiver->state, arq_state_ack_overflow);
    EXPECT_EQ(receiver->ack_count, 997u);
    EXPECT_TRUE(receiver.take_datagrams().empty());
}

TEST(ArqCoreTest, CongestionWindowLetsAFreshBlockSend) {
    ArqEndpoint sender;
    arq_send(sender.get(), "first", 5);
    arq_update(sender.get(), 0);
    arq_update(sender.get(), 100);
    EXPECT_EQ(sender->send_buf_count, 1u);
    EXPECT_FALSE(sender.take_datagrams().empty());
}

TEST(ArqCoreTest, CheckNamesTheNextUpdate) {
    ArqEndpoint sender;
    arq_set_nodelay(sender.get(), 1, 50, 0, 1);
    EXPECT_EQ(arq_check(sender.get(), 7), 7u);
    arq_update(sender.get(), 1000);
    EXPECT_EQ(arq_check(sender.get(), 1000), 1050u);
    EXPECT_EQ(arq_check(sender.get(), 1049), 1050u);
    EXPECT_EQ(arq_check(sender.get(), 1050), 1050u);
    EXPECT_EQ(arq_check(sender.get(), 1000 + 20000), 1000u + 20000u);
    arq_send(sender.get(), "r", 1);
    arq_update(sender.get(), 1050);
    const uint32_t resend = static_cast<arq_segment*>(sender->send_buf.next)->resend_time;
    arq_set_nodelay(sender.get(), -1, 5000, -1, -1);
    EXPECT_EQ(arq_check(sender.get(), 1060), std::min(resend, 1100u));
    EXPECT_EQ(arq_check(sender.get(), resend), resend);
}

TEST(ArqCoreTest, LogLinesGoThroughTheHook) {
    ArqEndpoint block;
    std::vector<std::string> lines;
    block->user = &lines;
    block->output = nullptr;
    block->log_hook = [](const char* text, arq_cb*, void* user) {
        static_cast<std::vector<std::string>*>(user)->emplace_back(text);
    };
    block->log_mask = arq_log_input | arq_log_in_data | arq_log_recv | arq_log_in_probe;
    ASSERT_EQ(block.input(data_segment(0, 1, "z", 77) + encode(arq_header{0, arq_cmd_window_probe, 32, 0, 0, 1, 0, 0})),
              0);
    char byte;
    ASSERT_EQ(arq_recv(block.get(), &byte, 1), 1);
    const std::vector<std::string> expected = {"[RI] 37 bytes", "input psh: sn=1 ts=77", "input probe", "recv sn=1"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace async

namespace async {
namespace {

TEST(ArqCoreTest, DuplicateAcksTriggerFastResend) {
    ArqEndpoint sender;
    arq_set_nodelay(sender.get(), 1, 10, 2, 1);
    for (int i = 0; i < 4; ++i) {
        arq_send(sender.get(), "f", 1);
    }
    arq_update(sender.get(), 0);
    sender.take_datagrams();
    // 2 and 3 arrive, 1 does not: each later acknowledgement counts against 1 once.
    for (const uint16_t sn : {2, 3}) {
        ASSERT_EQ(sender.input(encode(arq_header{0, arq_cmd_ack, 32, 0, sn, 1, 0, 0})), 0);
    }
    const auto* first = static_cast<arq_segment*>(sender->send_buf.next);
    ASSERT_EQ(first->sequence, 1);
    EXPECT_EQ(first->duplicate_acks, 2u);
    EXPECT_EQ(static_cast<arq_segment*>(first->next)->duplicate_acks, 0u);
    arq_update(sender.get(), 10);
    const std::vector<std::string> datagrams = sender.take_datagrams();
    ASSERT_EQ(datagrams.size(), 1u);
    EXPECT_EQ(arq_decode_header(reinterpret_cast<const uint8_t*>(datagrams[0].data())).sn, 1);
    EXPECT_EQ(first->transmissions, 2u);
    EXPECT_EQ(sender->retransmits, 1u);
    // ssthresh is half of the 4 numbers handed out, cwnd that plus the resend threshold.
    EXPECT_EQ(sender->ssthresh, 2u);
    EXPECT_EQ(sender->cwnd, 4);
}

TEST(ArqCoreTest, LossCheckSwitchesRedundancy) {
    struct Case {
        const char* name;
        float threshold;
        int32_t min_srtt;
        int32_t srtt;
        std::vector<int32_t> expected;  // redundancy_on after each check
    };
    const std::vector<Case> cases = {
        {"initial settings switch on and stay", 0.0f, 0, 0, {1, 1, 1, 1}},
        {"loss below the threshold never switches on", 0.5f, 0, 0, {0, 0, 0, 0}},
        {"too short a round trip keeps it off", 0.0f, 50, 10, {0, 0, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ArqEndpoint block;
        block->redundancy_check = 1;
        block->loss_threshold = test.threshold;
        block->redundancy_min_srtt = test.min_srtt;
        block->srtt = test.srtt;
        std::vector<int32_t> seen;
        for (uint32_t check = 0; check < test.expected.size(); ++check) {
            arq_update(block.get(), check * 500);
            seen.push_back(block->redundancy_on);
        }
        EXPECT_EQ(seen, test.expected);
    }
    // Once on, ten checks that vote against it switch it off; they need not be in a row.
    ArqEndpoint block;
    block->redundancy_check = 1;
    arq_update(block.get(), 0);
    ASSERT_EQ(block->redundancy_on, 1);
    block->loss_threshold = 0.5f;
    uint32_t now = 0;
    for (int vote = 1; vote <= 10; ++vote) {
        now += 500;
        arq_update(block.get(), now);
        EXPECT_EQ(block->redundancy_on, vote < 10 ? 1 : 0) << vote;
    }
    EXPECT_EQ(block->redundancy_off_count, 10);
}

// An allocator that fails from the n-th call on, so every allocation of the core can fail once.
struct FailingAllocator {
    static inline int left = 0;
    static void* allocate(std::size_t size) { return left-- > 0 ? std::malloc(size) : nullptr; }
};

TEST(ArqCoreTest, FailedAllocationsLoseNothingAndLeakNothing) {
    for (int allowed = 0; allowed < 5; ++allowed) {
        FailingAllocator::left = allowed;
        arq_allocator(&FailingAllocator::allocate, &std::free);
        EXPECT_EQ(arq_create(1, nullptr), nullptr) << allowed;
    }
    FailingAllocator::left = 5 + 2;
    arq_cb* block = arq_create(1, nullptr);
    ASSERT_NE(block, nullptr);
    const std::vector<char> data(4 * 978, 'q');
    EXPECT_EQ(arq_send(block, data.data(), static_cast<int>(data.size())), -2);
    EXPECT_EQ(block->send_queue_count, 2u);
    arq_allocator(nullptr, nullptr);
    EXPECT_EQ(arq_send(block, data.data(), static_cast<int>(data.size())), 0);
    EXPECT_EQ(block->send_queue_count, 6u);
    arq_release(block);
}

}  // namespace
}  // namespace async
