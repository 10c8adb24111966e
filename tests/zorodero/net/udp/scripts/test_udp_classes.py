# The script ENet classes end to end on loopback: a script UDP server preparing a gate service for
# each peer, a script UDP client with a gate-client handler, frames both ways, and the properties.
import os
import socket
import sys
import unittest

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tcp', 'scripts'))

import zorodero  # noqa: E402
from tcp_peer import Recorder, log_messages, poll_for, poll_until  # noqa: E402


def free_udp_port():
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(('127.0.0.1', 0))
    port = sock.getsockname()[1]
    sock.close()
    return port


class UdpServer(zorodero.async_udp_server):
    def __init__(self):
        zorodero.async_udp_server.__init__(self)
        self.handlers = []
        self.closes = 0

    def reset_connection(self):
        self.handlers.append(Recorder(zorodero.service_type.gate))
        self.set_handler(self.handlers[-1])
        zorodero.async_udp_server.reset_connection(self)

    def on_close(self):
        self.closes += 1


class UdpClient(zorodero.async_udp_connection):
    def __init__(self):
        zorodero.async_udp_connection.__init__(self)
        self.events = []

    def handle_connected(self):
        self.events.append('connected')

    def handle_close(self):
        self.events.append('close')


class UdpClassesTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        poll_for(0.05)
        log_messages()

    def tearDown(self):
        zorodero.stop()

    def test_properties(self):
        client = UdpClient()
        self.assertEqual(client.timeout, 10.0)
        client.timeout = 45
        self.assertEqual(client.timeout, 45.0)
        with self.assertRaises(ValueError):
            client.timeout = -1
        self.assertEqual(client.timeout, 45.0)
        client.buffer_size = 4096
        self.assertEqual(client.buffer_size, 0)
        client.send_limit = 100
        self.assertEqual(client.send_limit, 100)
        server = UdpServer()
        self.assertEqual(server.max_peer, 2048)
        self.assertEqual(server.timeout, 10.0)
        server.timeout = 45
        self.assertEqual(server.timeout, 45.0)

    def test_a_client_and_a_server_exchange_frames_through_their_services(self):
        port = free_udp_port()
        server = UdpServer()
        server.bind('127.0.0.1', port)
        server.listen()
        client = UdpClient()
        handler = Recorder(zorodero.service_type.gate_client)
        self.assertIs(client.set_handler(handler), True)
        client.connect('127.0.0.1', port)
        poll_until(lambda: client.events == ['connected'], 'handle_connected')
        self.assertIs(handler.dispatch_rpc('send_seed_request'), True)
        poll_until(lambda: server.handlers[0].calls == [('seed_request',)], 'the seed request')
        self.assertIs(server.handlers[0].dispatch_rpc('send_seed_reply', 42), True)
        poll_until(lambda: handler.calls == [('seed_reply', 42)], 'the seed reply')
        self.assertEqual(len(server.handlers), 2)
        client.disconnect()
        poll_until(lambda: ('on_channel_disconnected',) in handler.calls, 'the client service told')
        poll_until(lambda: ('on_channel_disconnected',) in server.handlers[0].calls, 'the server service told')
        self.assertEqual(client.events, ['connected'])
        server.stop()
        server.stop()
        self.assertEqual(server.closes, 1)

    def test_a_client_nobody_answers_hears_handle_close(self):
        client = UdpClient()
        handler = Recorder(zorodero.service_type.gate_client)
        client.set_handler(handler)
        client.timeout = 0.3
        client.connect('127.0.0.1', free_udp_port())
        poll_until(lambda: client.events == ['close'], 'handle_close')
        poll_for(0.05)
        self.assertEqual(handler.calls, [])


if __name__ == '__main__':
    unittest.main()
