# The script class async_arq_server: crafted handshake datagrams from Python sockets, and a script
# client and server carrying the gate session's first frames both ways.
import socket
import time
import unittest

import zorodero
from arq_peer import (KEEP_ALIVE, SYNC_1, SYNC_2, ArqClient, Recorder, UdpPeer, log_messages, poll_for, poll_until,
                      sync_3_of)

GATE = zorodero.service_type.gate


class ArqServer(zorodero.async_arq_server):
    def __init__(self):
        zorodero.async_arq_server.__init__(self)
        self.handlers = []
        self.closes = 0

    def reset_connection(self):
        self.handlers.append(Recorder(GATE))
        self.set_handler(self.handlers[-1])
        zorodero.async_arq_server.reset_connection(self)

    def on_close(self):
        self.closes += 1


class ArqServerTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        poll_for(0.05)
        log_messages()
        self.peer = UdpPeer()
        probe = UdpPeer()
        self.port = probe.port
        probe.close()

    def tearDown(self):
        self.peer.close()
        zorodero.stop()

    def listening(self, server):
        server.bind('127.0.0.1', self.port)
        server.listen()
        return server

    def test_properties_and_their_defaults(self):
        server = ArqServer()
        defaults = [('timeout', 10), ('interval', 20), ('resend', 2), ('sndwnd', 32), ('rcvwnd', 64),
                    ('nocwnd', 1), ('stream', 1), ('split_limit', 7968), ('rcvbuf', 131072), ('sndbuf', 131072)]
        for name, value in defaults:
            self.assertEqual(getattr(server, name), value, name)
        server.timeout = 3
        self.assertEqual(server.timeout, 3)
        server.nocwnd = 0
        self.assertEqual(server.nocwnd, 0)
        self.assertTrue(any('async::connection_manager::set_nocwnd_rt size: ' in line for line in log_messages()))
        with self.assertRaises(ValueError):
            server.bind('127.0.0.1', 70000)
        with self.assertRaises(ValueError):
            server.bind('not an address', 4000)

    def test_crafted_handshake_datagrams(self):
        server = self.listening(ArqServer())
        to = ('127.0.0.1', self.port)
        self.peer.send(SYNC_1[:17], to)
        self.peer.send(SYNC_1, to)
        stamp, sync_2, sender = self.peer.next('sync_2')
        self.assertEqual(len(sync_2), 21)
        kind, server_time, cookie, nonce = SYNC_2.unpack(sync_2)
        self.assertEqual(kind, 2)
        self.assertTrue(abs(server_time / 1e6 - time.time()) < 5)
        self.assertTrue(0 <= nonce <= 32767)
        poll_for(0.1)
        self.peer.pump()
        self.assertEqual(self.peer.received, [], 'the 17-byte sync_1 got an answer')

        other = UdpPeer()
        other.send(sync_3_of(sync_2), to)
        poll_until(lambda: any(' arq sync mismatch hash value: ' in line for line in log_messages()), 'mismatch')
        other.close()
        future = SYNC_2.pack(3, server_time + 60 * 1000000, cookie, nonce)
        self.peer.send(future, to)
        poll_until(lambda: any(' arq sync out of time: ' in line for line in log_messages()), 'out of time')

        self.peer.send(sync_3_of(sync_2), to)
        self.peer.next('the probe reply', lambda data: data == '\x04')
        self.peer.next('the keep-alive', lambda data: data == KEEP_ALIVE)
        self.assertEqual(self.peer.received[:0], [])
        poll_until(lambda: len(server.handlers) == 2, 'the next pending connection')
        server.stop()
        self.assertEqual(server.closes, 1)

    def test_a_script_client_and_server_exchange_frames_through_their_services(self):
        server = self.listening(ArqServer())
        client = ArqClient()
        handler = Recorder(zorodero.service_type.gate_client)
        self.assertIs(client.set_handler(handler), True)
        client.connect('127.0.0.1', self.port)
        poll_until(lambda: client.events == ['connected'], 'handle_connected')
        self.assertIs(handler.dispatch_rpc('send_seed_request'), True)
        poll_until(lambda: server.handlers[0].calls == [('seed_request',)], 'the seed request')
        self.assertIs(server.handlers[0].dispatch_rpc('send_seed_reply', 42), True)
        poll_until(lambda: handler.calls == [('seed_reply', 42)], 'the seed reply')
        self.assertEqual(handler.getpeername(), ('127.0.0.1', self.port))
        self.assertEqual(server.handlers[0].getsockname(), ('127.0.0.1', self.port))
        client.disconnect()
        poll_until(lambda: ('on_channel_disconnected',) in handler.calls, 'the client service told')
        self.assertEqual(client.events, ['connected'])
        server.stop()
        server.stop()
        self.assertEqual(server.closes, 1)

    def test_a_script_connection_object_takes_the_peer_and_hears_connected_once(self):
        taken = ArqClient()
        taken_handler = Recorder(GATE)
        taken.set_handler(taken_handler)

        class Own(ArqServer):
            def reset_connection(inner):
                if not inner.handlers:
                    inner.handlers.append(taken_handler)
                    inner.set_connection(taken)

        server = self.listening(Own())
        client = ArqClient()
        handler = Recorder(zorodero.service_type.gate_client)
        client.set_handler(handler)
        client.connect('127.0.0.1', self.port)
        poll_until(lambda: taken.events == ['connected'] and client.events == ['connected'], 'both connected')
        handler.dispatch_rpc('send_seed_request')
        poll_until(lambda: taken_handler.calls == [('seed_request',)], 'the seed request')
        poll_for(0.05)
        self.assertEqual(taken.events, ['connected'])
        self.assertEqual(taken.get_remote_address_str(), 'arq:127.0.0.1:%d' % client.local_port())
        with self.assertRaises(TypeError):
            server.set_connection(object())
        server.stop()

    def test_the_global_stop_frees_a_listening_servers_port_before_the_loop_runs_again(self):
        server = self.listening(ArqServer())
        self.peer.send(SYNC_1, ('127.0.0.1', self.port))
        self.peer.next('the sync_2 of a receiving server')
        zorodero.stop()
        # The loop stays stopped until the next start: the port is free already.
        probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            probe.bind(('127.0.0.1', self.port))
        finally:
            probe.close()

    def test_the_default_preparation_consumes_the_handler(self):
        server = ArqServer()
        server.set_handler(Recorder(GATE))
        zorodero.async_arq_server.reset_connection(server)
        with self.assertRaises(TypeError):
            zorodero.async_arq_server.reset_connection(server)


if __name__ == '__main__':
    unittest.main()
