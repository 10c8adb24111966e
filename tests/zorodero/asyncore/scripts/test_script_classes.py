# The six script classes of servers and connections seen together: their settings with defaults
# and units, and where handle_close falls beside the service's notice on TCP and UDP (ARQ's order,
# the other way round, is in the ARQ transport's own tests).
import os
import socket
import sys
import unittest

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'net', 'tcp', 'scripts'))

import zorodero  # noqa: E402
from tcp_peer import Listener, Recorder, log_messages, poll_for, poll_until  # noqa: E402

DEFAULTS = [
    (zorodero.async_connection, [('buffer_size', 1024), ('send_limit', 0)]),
    (zorodero.async_udp_server, [('max_peer', 2048), ('timeout', 10)]),
    (zorodero.async_udp_connection, [('send_limit', 0), ('buffer_size', 0), ('timeout', 10)]),
    (zorodero.async_arq_server, [('timeout', 10), ('interval', 20), ('resend', 2), ('sndwnd', 32), ('rcvwnd', 64),
                                 ('nocwnd', 1), ('stream', 1), ('split_limit', 7968), ('rcvbuf', 131072),
                                 ('sndbuf', 131072)]),
    (zorodero.async_arq_connection, [('interval', 10), ('resend', 2), ('sndwnd', 32), ('rcvwnd', 64), ('nocwnd', 1),
                                     ('stream', 1), ('split_limit', 7968), ('send_limit', 0), ('buffer_size', 1024),
                                     ('timeout', 5)]),
]

# Units as the scripts write them and read them back.
WRITTEN = [
    (zorodero.async_udp_server, 'timeout', 3, 3),
    (zorodero.async_udp_connection, 'timeout', 0.25, 0.25),
    (zorodero.async_udp_connection, 'buffer_size', 4096, 0),
    (zorodero.async_arq_server, 'timeout', 3, 3),
    (zorodero.async_arq_connection, 'send_limit', 100, 100),
    (zorodero.async_connection, 'buffer_size', 4096, 4096),
]


def free_udp_port():
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(('127.0.0.1', 0))
    port = sock.getsockname()[1]
    sock.close()
    return port


class OrderedRecorder(Recorder):
    def __init__(self, kind, record):
        Recorder.__init__(self, kind)
        self.record = record

    def on_channel_disconnected(self):
        self.record.append('on_channel_disconnected')


def recording(base):
    class Recording(base):
        def __init__(self, record):
            base.__init__(self)
            self.record = record

        def handle_connected(self):
            self.record.append('connected')

        def handle_close(self):
            self.record.append('close')
    return Recording


class ScriptClassesTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        poll_for(0.05)
        log_messages()

    def tearDown(self):
        zorodero.stop()

    def test_settings_start_at_their_defaults(self):
        for cls, settings in DEFAULTS:
            made = cls()
            for name, value in settings:
                self.assertEqual(getattr(made, name), value, '%s.%s' % (cls.__name__, name))

    def test_settings_read_back_in_the_units_written(self):
        for cls, name, written, read in WRITTEN:
            made = cls()
            setattr(made, name, written)
            self.assertEqual(getattr(made, name), read, '%s.%s' % (cls.__name__, name))

    def test_tcp_tells_the_script_before_the_service(self):
        listener = Listener()
        record = []
        connection = recording(zorodero.async_connection)(record)
        connection.set_handler(OrderedRecorder(zorodero.service_type.gate_client, record))
        connection.connect('127.0.0.1', listener.port)
        peer = listener.accept()
        poll_until(lambda: record == ['connected'], 'handle_connected')
        peer.close()
        poll_until(lambda: 'on_channel_disconnected' in record, 'the service told')
        self.assertEqual(record, ['connected', 'close', 'on_channel_disconnected'])
        listener.close()

    def test_udp_tells_the_script_before_the_service(self):
        port = free_udp_port()
        handlers = []

        class Server(zorodero.async_udp_server):
            # One peer only: a pending connection left at the library's stop would queue a notice
            # that nothing runs any more.
            def reset_connection(self):
                if not handlers:
                    handlers.append(Recorder(zorodero.service_type.gate))
                    self.set_handler(handlers[-1])
                    zorodero.async_udp_server.reset_connection(self)

        server = Server()
        server.bind('127.0.0.1', port)
        server.listen()
        record = []
        client = recording(zorodero.async_udp_connection)(record)
        client_handler = OrderedRecorder(zorodero.service_type.gate_client, record)
        client.set_handler(client_handler)
        client.connect('127.0.0.1', port)
        poll_until(lambda: record == ['connected'], 'handle_connected')
        handlers[0].dispatch_rpc('send_seed_reply', 1)
        poll_until(lambda: client_handler.calls == [('seed_reply', 1)], 'the peer taken')
        handlers[0].disconnect()
        poll_until(lambda: 'on_channel_disconnected' in record, 'the service told')
        self.assertEqual(record, ['connected', 'close', 'on_channel_disconnected'])
        poll_until(lambda: ('on_channel_disconnected',) in handlers[0].calls, 'the server side told')
        server.stop()
        # The close notices of the stop run here, not after the library has gone.
        poll_for(0.1)


if __name__ == '__main__':
    unittest.main()
