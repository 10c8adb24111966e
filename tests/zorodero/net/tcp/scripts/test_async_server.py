# The script TCP server on loopback with Python socket clients: each accepted peer served by the
# handler prepared for it, the script's own connection objects, the receive limit, bind's refusals,
# a peer arriving with no connection prepared, stop with an accept pending, the module's stop closing
# a listening server at once, and a script's error printed on the I/O thread (to the stream it began
# on, through the scripts' excepthook).
import socket
import sys
import unittest
import weakref
from StringIO import StringIO

import zorodero
from tcp_peer import (Connection, Peer, Recorder, encode, frame, frames, free_port, log_messages, poll_for,
                      poll_until)

M = 'mobile.server.'
GATE = zorodero.service_type.gate


def client(port):
    # The server listens once the I/O thread has run its start: until then the port refuses.
    made = []

    def connected():
        try:
            made.append(socket.create_connection(('127.0.0.1', port)))
        except socket.error:
            return False
        return True
    poll_until(connected, 'the server listening')
    made[0].setblocking(False)
    return Peer(made[0])


class Server(zorodero.async_server):
    # Prepares every connection with a handler of its own, unless told to use one handler only.
    def __init__(self, fresh_handlers=True):
        zorodero.async_server.__init__(self)
        self.fresh_handlers = fresh_handlers
        self.handlers = []
        self.closes = 0

    def reset_connection(self):
        if self.fresh_handlers:
            self.handlers.append(Recorder(GATE))
            self.set_handler(self.handlers[-1])
        zorodero.async_server.reset_connection(self)

    def on_close(self):
        self.closes += 1


def listens(port):
    # Whether a socket listens on the loopback port, as the kernel's table of TCP sockets shows.
    with open('/proc/net/tcp') as table:
        rows = [row.split() for row in list(table)[1:]]
    return any(int(row[1].split(':')[1], 16) == port and row[3] == '0A' for row in rows)


class FailingNext(Server):
    # Prepares the connection at listen; preparing the next, on the I/O thread, raises.
    def reset_connection(self):
        if self.handlers:
            raise RuntimeError('no connection for the next peer')
        Server.reset_connection(self)


class ServerTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        # What an earlier test's servers left for the loop runs now, before this test's lines.
        poll_for(0.05)
        log_messages()
        self.port = free_port()

    def tearDown(self):
        zorodero.stop()

    def listening(self, server):
        server.bind('127.0.0.1', self.port)
        server.listen(16)
        return server

    def test_every_peer_gets_its_own_service(self):
        server = self.listening(Server())
        peers = [client(self.port) for _ in range(2)]
        for peer in peers:
            peer.send(frame(0, ''))
        poll_until(lambda: [h.calls for h in server.handlers[:2]] == [[('seed_request',)]] * 2, 'two seed requests')
        for number, handler in enumerate(server.handlers[:2]):
            self.assertIs(handler.dispatch_rpc('send_seed_reply', number), True)
        for number, peer in enumerate(peers):
            expected = frame(0, encode(M + 'SessionSeed', 'seed: %d' % number))
            peer.read_until(len(expected))
            self.assertEqual(frames(peer.received), frames(expected))
        peers[0].close()
        poll_until(lambda: ('on_channel_disconnected',) in server.handlers[0].calls, 'the first service told')
        server.stop()
        self.assertEqual(server.closes, 1)
        server.stop()
        self.assertEqual(server.closes, 1)

    def test_one_handler_serves_one_peer_and_the_next_is_taken_and_closed(self):
        server = Server(fresh_handlers=False)
        handler = Recorder(GATE)
        server.set_handler(handler)
        saved, sys.stderr = sys.stderr, StringIO()
        try:
            self.listening(server)
            first = client(self.port)
            first.send(frame(0, ''))
            poll_until(lambda: handler.calls == [('seed_request',)], 'the first peer served')
            second = client(self.port)
            second.read_to_end()
            # Taking the second peer prepares the next connection, which fails again.
            poll_until(lambda: sys.stderr.getvalue().count('set_handler(NoneType)') == 2, 'the second error printed')
            printed = sys.stderr.getvalue()
        finally:
            sys.stderr = saved
        self.assertEqual(printed.count('ArgumentError'), 2, printed)
        self.assertTrue(any('async::tcp_server::handle_accept no connection to take the peer ' in line
                            for line in log_messages()))
        # The first peer's connection is untouched by the second.
        first.send(frame(0, ''))
        poll_until(lambda: len(handler.calls) == 2, 'the first peer still served')
        server.stop()

    def test_an_error_printed_on_the_io_thread_keeps_its_stream_when_the_stream_is_replaced(self):
        # The main thread may replace sys.stderr while the I/O thread prints a script's error; the
        # stream here does it from its first write, which leaves the printer its only holder.
        events = []

        class Stream(object):
            def __init__(self, replaced):
                self.replaced = replaced

            def write(self, text):
                events.append(text)
                if self.replaced is not None:
                    sys.stderr, self.replaced = self.replaced, None

        server = self.listening(FailingNext())
        saved, sys.stderr = sys.stderr, Stream(sys.stderr)
        gone = weakref.ref(sys.stderr, lambda _: events.append(None))
        try:
            peer = client(self.port)
            poll_until(lambda: None in events, 'the replaced stream freed')
        finally:
            sys.stderr = saved
        self.assertIsNone(gone())
        self.assertEqual(events[-1], None)
        printed = ''.join(events[:-1])
        self.assertTrue(printed.startswith('Traceback (most recent call last):\n'), printed)
        self.assertTrue(printed.endswith('RuntimeError: no connection for the next peer\n'), printed)
        peer.send(frame(0, ''))
        poll_until(lambda: server.handlers[0].calls == [('seed_request',)], 'the accepted peer served')
        server.stop()

    def test_an_error_on_the_io_thread_reaches_the_scripts_excepthook_as_the_interpreter_would_pass_it(self):
        hooked = []

        def hook(kind, value, traceback):
            hooked.append((kind, str(value), traceback is not None))
            raise ValueError('the hook failed')

        server = self.listening(FailingNext())
        saved, sys.stderr, sys.excepthook = sys.stderr, StringIO(), hook
        try:
            peer = client(self.port)
            poll_until(lambda: 'Original exception was:\n' in sys.stderr.getvalue() and
                       sys.stderr.getvalue().endswith('RuntimeError: no connection for the next peer\n'),
                       'both errors printed')
            printed = sys.stderr.getvalue()
        finally:
            sys.stderr, sys.excepthook = saved, sys.__excepthook__
        self.assertEqual(hooked, [(RuntimeError, 'no connection for the next peer', True)])
        self.assertTrue(printed.startswith('Error in sys.excepthook:\nTraceback (most recent call last):\n'), printed)
        self.assertIn('ValueError: the hook failed\n\nOriginal exception was:\nTraceback', printed)
        self.assertIs(sys.last_type, RuntimeError)
        sys.last_type = sys.last_value = sys.last_traceback = None
        peer.close()
        server.stop()

    def test_a_script_connection_object_takes_the_peer(self):
        connection = Connection()
        handler = Recorder(GATE)
        self.assertIs(connection.set_handler(handler), True)

        class Own(Server):
            def reset_connection(inner):
                if connection is not None and not inner.handlers:
                    inner.handlers.append(handler)
                    inner.set_connection(connection)

        server = self.listening(Own())
        peer = client(self.port)
        poll_until(lambda: connection.events == ['connected'], 'handle_connected')
        poll_for(0.05)
        self.assertEqual(connection.events, ['connected'])
        peer.send(frame(0, ''))
        poll_until(lambda: handler.calls == [('seed_request',)], 'the seed request')
        peer.close()
        poll_until(lambda: connection.events == ['connected', 'close'], 'handle_close')
        with self.assertRaises(TypeError):
            server.set_connection(object())
        server.stop()

    def test_the_receive_limit_reaches_each_prepared_connection(self):
        server = Server()
        server.set_recv_limit(16)
        self.listening(server)
        peer = client(self.port)
        peer.send(frame(0, ''))
        poll_until(lambda: server.handlers[0].calls == [('seed_request',)], 'a small frame')
        peer.send(frame(5, encode(M + 'SoulMessage', 'content: "%s"' % ('x' * 32))))
        peer.read_to_end()
        self.assertTrue(any(' failed in handle_data ' in line for line in log_messages()))
        server.stop()

    def test_bind_refuses_the_same_host_and_binding_after_listen_is_ignored(self):
        fresh = Server()
        fresh.bind('', 0)
        server = Server()
        server.bind('127.0.0.1', self.port)
        server.bind('127.0.0.1', self.port)
        lines = [line for line in log_messages() if 'bind the same host' in line]
        self.assertEqual(lines, ['async::tcp_server::bind bind the same host'] * 2)
        server.listen(4)
        server.bind('127.0.0.1', free_port())
        self.assertEqual([line for line in log_messages() if 'async::tcp_server::bind' in line], [])
        peer = client(self.port)
        peer.send(frame(0, ''))
        poll_until(lambda: server.handlers[0].calls == [('seed_request',)], 'served on the first port')
        fresh.stop()
        server.stop()

    def test_stop_with_an_accept_pending(self):
        server = self.listening(Server())
        poll_until(lambda: listens(self.port), 'the accept pending')
        server.stop()
        poll_until(lambda: not listens(self.port), 'the acceptor closed')
        # The loop runs in order: once a connect after the close has failed, the cancelled accept
        # has reported. An earlier test's server may report its own there too, once.
        refused = Connection()
        refused.connect('127.0.0.1', self.port)
        poll_until(lambda: refused.events == ['close'], 'the connect refused')
        lines = [line for line in log_messages() if 'handle_accept error' in line]
        self.assertTrue(lines)
        self.assertEqual(len(set(line.split(' code: ')[0] for line in lines)), len(lines), lines)
        for line in lines:
            self.assertTrue(line.startswith('async::tcp_server::handle_accepthandle_accept error'), line)
            self.assertTrue(line.endswith(' code: 125 msg: Operation canceled'), line)

    def test_the_global_stop_closes_a_listening_server_before_the_loop_runs_again(self):
        server = self.listening(Server())
        poll_until(lambda: listens(self.port), 'the accept pending')
        zorodero.stop()
        # The loop stays stopped until the next start: the port refuses already.
        self.assertFalse(listens(self.port))
        self.assertRaises(socket.error, socket.create_connection, ('127.0.0.1', self.port))

    def test_a_server_dropped_without_listening_is_freed(self):
        server = Server()
        server.bind('127.0.0.1', self.port)
        gone = weakref.ref(server)
        del server
        self.assertIsNone(gone())

    def test_a_stopped_server_is_freed_and_told_once_even_when_on_close_raises(self):
        class Failing(Server):
            def on_close(self):
                Server.on_close(self)
                raise RuntimeError('on_close failed')
        server = self.listening(Failing())
        stderr, sys.stderr = sys.stderr, StringIO()
        try:
            server.stop()
            server.stop()
        finally:
            printed, sys.stderr = sys.stderr.getvalue(), stderr
        self.assertEqual(server.closes, 1)
        self.assertEqual(printed.count('RuntimeError: on_close failed'), 1, printed)
        # The printed error's traceback holds the server through on_close's frame.
        sys.last_type = sys.last_value = sys.last_traceback = None
        gone = weakref.ref(server)
        del server
        self.assertIsNone(gone())


if __name__ == '__main__':
    unittest.main()
