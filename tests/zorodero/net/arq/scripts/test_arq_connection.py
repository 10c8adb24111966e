# The script class async_arq_connection against a Python socket that plays the server's side of the
# handshake: sizes, layouts and resend times of what the client sends, keep-alive and silence.
import time
import unittest
import weakref

import zorodero
from arq_peer import (KEEP_ALIVE, SYNC_1, SYNC_2, ArqClient, OrderedRecorder, Recorder, UdpPeer, log_messages,
                      poll_for, poll_until, sync_3_of)


class ArqConnectionTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        poll_for(0.05)
        log_messages()
        self.peer = UdpPeer()

    def tearDown(self):
        self.peer.close()
        zorodero.set_arq_timeout(30000)
        zorodero.stop()

    def handshake(self, client):
        # Answers the client's sync_1 and sync_3 as a server would; returns the client's address.
        client.connect('127.0.0.1', self.peer.port)
        sent, data, sender = self.peer.next('sync_1')
        self.assertEqual(data, SYNC_1)
        sync_2 = SYNC_2.pack(2, 1234567890123456, 0x0123456789ABCDEF, 4242)
        self.peer.send(sync_2, sender)
        # On a loaded machine the client's resend timer may send sync_1 again before sync_2 reaches it.
        sent, data, sender = self.peer.next('sync_3', lambda data: data[:1] == '\x03')
        self.assertEqual(data, sync_3_of(sync_2))
        self.assertEqual(SYNC_2.unpack(data)[3], (4242 + 0x9E3779B9) & 0xFFFFFFFF)
        self.peer.send(KEEP_ALIVE, sender)
        poll_until(lambda: 'connected' in client.events, 'handle_connected')
        return sender

    def test_properties_and_their_defaults(self):
        client = ArqClient()
        defaults = [('interval', 10), ('resend', 2), ('sndwnd', 32), ('rcvwnd', 64), ('nocwnd', 1), ('stream', 1),
                    ('split_limit', 7968), ('send_limit', 0), ('buffer_size', 1024), ('timeout', 5)]
        for name, value in defaults:
            self.assertEqual(getattr(client, name), value, name)
            setattr(client, name, value + 3)
            self.assertEqual(getattr(client, name), value + 3, name)
        # No socket yet: the buffer sizes cannot be asked.
        self.assertEqual(client.rcvbuf, 0)
        self.assertTrue(any(' failed to get receive buffer size: ' in line for line in log_messages()))
        self.assertEqual(client.get_remote_address_str(), 'arq:0.0.0.0:0')

    def test_connect_raises_for_text_that_is_no_address(self):
        client = ArqClient()
        with self.assertRaises(ValueError):
            client.connect('no.such.host', 4000)
        gone = weakref.ref(client)
        del client
        self.assertIsNone(gone())

    def test_a_handshake_then_probe_keep_alive_and_silence(self):
        zorodero.set_arq_timeout(5500)
        record = []
        client = ArqClient(record)
        handler = OrderedRecorder(zorodero.service_type.gate_client, record)
        self.assertIs(client.set_handler(handler), True)
        client.async_write('early', False, 0)
        self.assertTrue(any(' connection disconnected' in line for line in log_messages()))
        address = self.handshake(client)
        self.assertEqual(client.get_remote_address_str(), 'arq:127.0.0.1:%d' % self.peer.port)
        self.assertEqual(client.local_port(), address[1])
        self.assertTrue(client.rcvbuf > 0)
        # The probe is answered by its reply; the start's probe reply never came here.
        self.peer.send('\x03', address)
        self.peer.next('the probe reply', lambda data: data == '\x04')
        # Idle past a sixth of the silence limit: a keep-alive.
        quiet_since = time.time()
        stamp, data, sender = self.peer.next('a keep-alive', lambda data: data == KEEP_ALIVE)
        self.assertGreater(stamp - quiet_since, 0.8)
        # Silent past the limit: the client closes; its service hears first, then the script.
        poll_until(lambda: 'close' in record, 'the silence close')
        self.assertTrue(any('find arq timeout  5500 916 ' in line for line in log_messages()))
        self.assertEqual(record, ['connected', 'on_channel_disconnected', 'close'])
        gone = weakref.ref(client)
        del client
        self.assertIsNone(gone())

    def test_the_client_resends_every_half_second_and_gives_up_at_six(self):
        client = ArqClient()
        start = time.time()
        client.connect('127.0.0.1', self.peer.port)
        poll_until(lambda: self.peer.pump() or client.events == ['close'], 'handle_close')
        ended = time.time()
        stamps = [stamp for stamp, data, sender in self.peer.received if data == SYNC_1]
        self.assertEqual(len(stamps), 12)
        gaps = [later - earlier for earlier, later in zip(stamps, stamps[1:])]
        self.assertTrue(all(0.4 < gap < 0.8 for gap in gaps), gaps)
        self.assertTrue(5.8 < ended - start < 7.5, ended - start)
        self.assertTrue(any(' failed to connect: 127.0.0.1:%d for 11 times(1)' % self.peer.port in line
                            for line in log_messages()))

    def test_a_wrong_reply_kind_closes_and_a_closed_connection_does_not_connect_again(self):
        client = ArqClient()
        client.connect('127.0.0.1', self.peer.port)
        sent, data, sender = self.peer.next('sync_1')
        self.peer.send(SYNC_2.pack(5, 0, 0, 0), sender)
        poll_until(lambda: client.events == ['close'], 'handle_close')
        self.assertTrue(any(' arq sync code error: 5' in line for line in log_messages()))
        client.connect('127.0.0.1', self.peer.port)
        poll_for(0.2)
        self.peer.pump()
        self.assertEqual(self.peer.received, [])

    def test_disconnect_tells_the_service_but_not_handle_close(self):
        record = []
        client = ArqClient(record)
        handler = OrderedRecorder(zorodero.service_type.gate_client, record)
        client.set_handler(handler)
        self.handshake(client)
        handler.disconnect()
        poll_until(lambda: 'on_channel_disconnected' in record, 'the service told')
        poll_for(0.05)
        self.assertEqual(record, ['connected', 'on_channel_disconnected'])


if __name__ == '__main__':
    unittest.main()
