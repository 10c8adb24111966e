// The control datagrams' layout and the cookie's dependence on everything it binds.
#include <gtest/gtest.h>

#include "zorodero/net/arq/arq_datagrams.h"

namespace {

using boost::asio::ip::make_address;
using boost::asio::ip::udp;

TEST(ArqDatagrams, SyncIsLittleEndianKindTimeCookieNonce) {
    async::arq_sync sync{2, 0x0102030405060708ull, 0x1112131415161718ull, 0x21222324u};
    const auto bytes = async::encode_sync(sync);
    const std::array<uint8_t, 21> expected{2,    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x18, 0x17,
                                           0x16, 0x15, 0x14, 0x13, 0x12, 0x11, 0x24, 0x23, 0x22, 0x21};
    EXPECT_EQ(bytes, expected);
    const auto back = async::decode_sync(bytes.data());
    EXPECT_EQ(back.kind, 2);
    EXPECT_EQ(back.time, sync.time);
    EXPECT_EQ(back.cookie, sync.cookie);
    EXPECT_EQ(back.nonce, sync.nonce);
}

TEST(ArqDatagrams, KeepAliveIsKindFourAndZeros) {
    const auto& keep = async::arq_keep_alive();
    ASSERT_EQ(keep.size(), 18u);
    EXPECT_EQ(keep[0], 4);
    for (std::size_t i = 1; i < keep.size(); ++i) {
        EXPECT_EQ(keep[i], 0);
    }
}

TEST(ArqDatagrams, TheCookieBindsBothEndpointsTheNonceAndTheTime) {
    const udp::endpoint local(make_address("127.0.0.1"), 4000);
    const udp::endpoint peer(make_address("127.0.0.1"), 5000);
    const uint64_t base = async::arq_cookie(local, peer, 7, 1000);
    EXPECT_EQ(async::arq_cookie(local, peer, 7, 1000), base);
    struct changed {
        udp::endpoint local, peer;
        uint32_t nonce;
        uint64_t time;
    };
    const changed cases[] = {
        {local, udp::endpoint(make_address("127.0.0.1"), 5001), 7, 1000},
        {local, udp::endpoint(make_address("127.0.0.2"), 5000), 7, 1000},
        {local, udp::endpoint(make_address("::1"), 5000), 7, 1000},
        {udp::endpoint(make_address("127.0.0.1"), 4001), peer, 7, 1000},
        {local, peer, 8, 1000},
        {local, peer, 7, 1001},
    };
    for (const auto& each : cases) {
        EXPECT_NE(async::arq_cookie(each.local, each.peer, each.nonce, each.time), base);
    }
}

}  // namespace
