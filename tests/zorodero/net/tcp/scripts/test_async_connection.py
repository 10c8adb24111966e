# The script connection to a gate over loopback: connect and its failures, frames both ways with
# a bound handler, the write queue, the send limit, the read buffer and the orderly end.
import gc
import socket
import sys
import unittest
import weakref

import zorodero
import _zorodero_service_test as links
from tcp_peer import (Connection, Listener, Recorder, encode, frame, frames, log_messages, poll_for, poll_until,
                      free_port)

M = 'mobile.server.'
GATE_CLIENT = zorodero.service_type.gate_client


def ping_ack(ts):
    return frame(9, encode(M + 'PingTimestamp', 'ts: %d' % ts))


class ConnectionTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        log_messages()
        self.listener = Listener()

    def tearDown(self):
        self.listener.close()
        zorodero.stop()

    def connected(self, handler_kind=GATE_CLIENT):
        link = Connection()
        handler = Recorder(handler_kind)
        self.assertIs(link.set_handler(handler), True)
        link.connect('127.0.0.1', self.listener.port)
        peer = self.listener.accept()
        poll_until(lambda: link.events == ['connected'], 'handle_connected')
        return link, handler, peer

    def test_frames_both_ways_with_a_bound_gate_client(self):
        link, handler, peer = self.connected()
        peer.send(ping_ack(77) + ping_ack(78))
        poll_until(lambda: len(handler.calls) == 2, 'two calls')
        self.assertEqual(handler.calls, [('ping_gate_ack', 77), ('ping_gate_ack', 78)])
        self.assertIs(handler.dispatch_rpc('send_ping_gate', 5), True)
        expected = frame(7, encode(M + 'PingTimestamp', 'ts: 5'))
        peer.read_until(len(expected))
        self.assertEqual(peer.received, expected)
        self.assertEqual(handler.getpeername(), ('127.0.0.1', self.listener.port))
        peer.close()
        poll_until(lambda: 'close' in link.events, 'handle_close')
        poll_until(lambda: ('on_channel_disconnected',) in handler.calls, 'the service told')
        self.assertEqual(link.events, ['connected', 'close'])
        self.assertTrue(any(' failed in handle_connected_read ' in line for line in log_messages()))

    def test_an_unresolvable_name_closes_without_telling_the_service(self):
        link = Connection()
        handler = Recorder(GATE_CLIENT)
        link.set_handler(handler)
        link.connect('no-such-host.invalid', 80)
        poll_until(lambda: link.events == ['close'], 'handle_close')
        poll_for(0.05)
        self.assertEqual(handler.calls, [])
        lines = [line for line in log_messages() if 'resove addr error' in line]
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith('async::async_connection::handle_resolveresove addr error'))

    def test_every_address_refusing_closes_without_telling_the_service(self):
        link = Connection()
        handler = Recorder(GATE_CLIENT)
        link.set_handler(handler)
        link.connect('127.0.0.1', free_port())
        poll_until(lambda: link.events == ['close'], 'handle_close')
        poll_for(0.05)
        self.assertEqual(handler.calls, [])
        lines = [line for line in log_messages() if 'handle_connect error' in line]
        self.assertEqual(len(lines), 1, lines)
        self.assertIn(' code: 111 msg: Connection refused', lines[0])

    def test_a_peer_that_closes_ends_the_connection_once(self):
        link, handler, peer = self.connected()
        peer.close()
        poll_until(lambda: ('on_channel_disconnected',) in handler.calls, 'the service told')
        poll_for(0.05)
        self.assertEqual(link.events, ['connected', 'close'])
        self.assertEqual(handler.calls, [('on_channel_disconnected',)])
        self.assertIs(handler.dispatch_rpc('send_ping_gate', 1), False)

    def test_send_limit_100_passes_with_100_waiting_and_drops_with_101(self):
        link, handler, peer = self.connected()
        link.send_limit = 100
        self.assertEqual(link.send_limit, 100)
        # The peer does not read: the first write stays in flight and later ones wait behind it.
        blocker = 'x' * (16 << 20)
        link.async_write(blocker)
        link.async_write('a' * 100)  # 0 waiting: queued
        link.async_write('b')  # 100 waiting: queued
        link.async_write('c')  # 101 waiting: dropped
        link.async_write('d')
        peer.read_until(len(blocker) + 101)
        poll_for(0.1)
        peer.pump()
        self.assertEqual(len(peer.received), len(blocker) + 101)
        self.assertEqual(peer.received[len(blocker):], 'a' * 100 + 'b')

    def test_a_peer_that_never_reads_stops_the_writes_at_the_queue_limit(self):
        # Without a send limit, 300 MB written to a peer that reads nothing: the queue stops a
        # little past 64 MiB with one ERROR line, and the heap with it.
        link, handler, peer = self.connected()
        chunk = 'x' * (1 << 20)
        start = links.heap_in_use()
        peak = 0
        lines = []
        for written in range(1, 301):
            link.async_write(chunk)
            if written % 10 == 0:
                poll_for(0.005)
                peak = max(peak, links.heap_in_use() - start)
                lines += log_messages()
        poll_for(0.05)
        lines += log_messages()
        refusals = [line for line in lines if ' exceed send limit 67108864 (none set)' in line]
        self.assertEqual(len(refusals), 1)
        self.assertTrue(refusals[0].startswith('async::tcp_listen_connection::do_async_write_data'))
        self.assertLess(peak, 100 << 20)
        self.assertEqual(link.events, ['connected'])
        # Once the peer reads, what was queued arrives whole and writes are taken again. The bytes
        # are counted as they come, not kept.
        got = {'count': 0, 'tail': ''}

        def read_until(count):
            def enough():
                while True:
                    try:
                        data = peer.socket.recv(1 << 20)
                    except socket.error:
                        break
                    got['count'] += len(data)
                    got['tail'] = (got['tail'] + data)[-16:]
                return got['count'] >= count
            poll_until(enough, '%d bytes' % count)
        read_until(64 << 20)
        poll_for(0.1)
        read_until(0)
        queued = got['count']
        self.assertGreater(queued, 64 << 20)
        self.assertEqual(queued % len(chunk), 0)
        link.async_write('end')
        read_until(queued + 3)
        self.assertEqual(got['tail'], 'x' * 13 + 'end')

    def test_a_compressed_frame_over_the_send_limit_closes_instead_of_breaking_the_stream(self):
        link, handler, peer = self.connected()
        handler.enable_compressor(True)
        link.send_limit = 100
        link.async_write('x' * (16 << 20))
        for _ in range(40):
            handler.dispatch_rpc('send_ping_gate', 7)
        poll_until(lambda: 'close' in link.events, 'handle_close')
        lines = [line for line in log_messages() if 'dropped a converted frame over the send limit 100' in line]
        self.assertEqual(len(lines), 1)
        self.assertTrue(lines[0].startswith('async::async_connection::do_async_write_data'))
        peer.read_to_end()

    def test_disconnect_with_writes_in_flight_sends_everything_first(self):
        link, handler, peer = self.connected()
        blocker = 'x' * (8 << 20)
        link.async_write(blocker)
        for tail in ['one', 'two', 'three']:
            link.async_write(tail)
        link.disconnect()
        link.async_write('four')
        peer.read_to_end()
        self.assertEqual(len(peer.received), len(blocker) + len('onetwothreefour'))
        self.assertTrue(peer.received.endswith('onetwothreefour'))
        poll_until(lambda: ('on_channel_disconnected',) in handler.calls, 'the service told')
        # A disconnect the script asked for is no surprise: no handle_close.
        self.assertEqual(link.events, ['connected'])
        watch = weakref.ref(link)
        del link
        gc.collect()
        self.assertIsNone(watch())

    def test_disconnect_without_a_handler_closes_at_once(self):
        link = Connection()
        link.connect('127.0.0.1', self.listener.port)
        peer = self.listener.accept()
        poll_until(lambda: link.events == ['connected'], 'handle_connected')
        link.disconnect()
        link.disconnect()
        peer.read_to_end()
        poll_for(0.05)
        self.assertEqual(link.events, ['connected'])

    def test_data_without_a_handler_logs_a_bounded_prefix_and_closes(self):
        link = Connection()
        link.connect('127.0.0.1', self.listener.port)
        peer = self.listener.accept()
        poll_until(lambda: link.events == ['connected'], 'handle_connected')
        peer.send('\x01\x02' + 'z' * 998)
        poll_until(lambda: link.events == ['connected', 'close'], 'handle_close')
        lines = log_messages()
        data = [line for line in lines if ' data:' in line]
        self.assertEqual(len(data), 1, lines)
        self.assertIn(' data:0102' + '7a' * 62 + '... system:0 1000 ref: ', data[0])
        self.assertTrue(any(' non-service is not supported ' in line for line in lines))
        peer.read_to_end()

    def test_buffer_size(self):
        link = Connection()
        self.assertEqual(link.buffer_size, 1024)
        with self.assertRaises(ValueError):
            link.buffer_size = 0
        self.assertEqual(link.buffer_size, 1024)
        link.buffer_size = 4096
        self.assertEqual(link.buffer_size, 4096)
        # Without a handler the first read shows its size in the data line.
        link.connect('127.0.0.1', self.listener.port)
        peer = self.listener.accept()
        poll_until(lambda: link.events == ['connected'], 'handle_connected')
        peer.send('q' * 10000)
        poll_until(lambda: 'close' in link.events, 'handle_close')
        [line] = [line for line in log_messages() if ' data:' in line]
        self.assertIn(' system:0 4096 ref: ', line)
        peer.read_to_end()

    def test_set_handler_with_a_type_that_has_no_service(self):
        link = Connection()
        self.assertIs(link.set_handler(Recorder(zorodero.service_type.hub_client)), False)
        self.assertTrue(any('async::async_connection::set_handler error to create service ' in line
                            for line in log_messages()))
        with self.assertRaises(TypeError):
            link.set_handler(object())

    def test_setsockopt_before_connect_opens_an_ipv4_socket(self):
        link = Connection()
        self.assertIs(link.setsockopt(), True)
        self.assertTrue(any(line.endswith('async::async_connection::setsockoptuse ipv6? 0') for line in log_messages()))
        link.connect('127.0.0.1', self.listener.port)
        peer = self.listener.accept()
        poll_until(lambda: link.events == ['connected'], 'handle_connected')
        link.disconnect()
        peer.read_to_end()


if __name__ == '__main__':
    unittest.main()
