# A gate that sends its client 30,000 calls in one write, over loopback: far more than the
# client's channel queues at once. The connection stops reading while the calls wait and reads
# on as the polls run them; every call reaches the handler, in order, and the connection stays
# open. The frames are written here with struct, each one encoded once with protoc.
import unittest

import zorodero
from tcp_peer import Listener, Connection, encode, frame, poll_until

M = 'mobile.server.'
CALLS = 30000
STAMPS = 100
PING_GATE_ACK = 9  # its place in IGateClient


class Pinged(zorodero.rpc_handler):
    def __init__(self):
        zorodero.rpc_handler.__init__(self, zorodero.service_type.gate_client)
        self.stamps = []
        self.disconnected = False

    def ping_gate_ack(self, ts):
        self.stamps.append(ts)

    def on_channel_disconnected(self):
        self.disconnected = True


class CallBudgetTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        self.listener = Listener()

    def tearDown(self):
        self.listener.close()
        zorodero.stop()

    def test_a_block_of_many_calls_arrives_whole_as_the_polls_run_them(self):
        link = Connection()
        handler = Pinged()
        self.assertIs(link.set_handler(handler), True)
        link.buffer_size = 65536
        link.connect('127.0.0.1', self.listener.port)
        peer = self.listener.accept()
        poll_until(lambda: link.events == ['connected'], 'handle_connected')

        pings = [frame(PING_GATE_ACK, encode(M + 'PingTimestamp', 'ts: %d' % stamp)) for stamp in range(STAMPS)]
        peer.send(''.join(pings[call % STAMPS] for call in range(CALLS)))
        poll_until(lambda: len(handler.stamps) == CALLS, 'every call')
        self.assertEqual(handler.stamps, [call % STAMPS for call in range(CALLS)])
        self.assertEqual(link.events, ['connected'])
        self.assertFalse(handler.disconnected)

        # Reading goes on as before once the held input is gone.
        peer.send(pings[7])
        poll_until(lambda: len(handler.stamps) == CALLS + 1, 'the call after')
        self.assertEqual(handler.stamps[-1], 7)
        link.disconnect()
        peer.read_to_end()


if __name__ == '__main__':
    unittest.main()
