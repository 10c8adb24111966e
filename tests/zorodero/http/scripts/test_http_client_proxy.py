# The script class http_client_proxy against the scripted loopback peer (a Python 3 process):
# callbacks inside poll, the refused requests, the time limit's conversion and what each outcome
# hands the script.
import gc
import os
import socket
import sys
import time
import unittest
import weakref
from StringIO import StringIO

import zorodero
import _script_test as harness
import spawned

SCRIPT_CHANNEL = 13
DEADLINE = 10
PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'http_peer.py')
E = zorodero.http_error_types


def messages():
    harness.clear_log()
    zorodero.flush_cached_log()
    return [text.split(' ', 5)[-1] for channel, level, text in harness.log_lines() if channel == SCRIPT_CHANNEL]


def poll_until(condition, what):
    end = time.time() + DEADLINE
    while not condition():
        if time.time() > end:
            raise AssertionError('timed out waiting for ' + what)
        zorodero.poll(True)
        time.sleep(0.001)


def poll_for(seconds):
    end = time.time() + seconds
    while time.time() < end:
        zorodero.poll(True)
        time.sleep(0.001)


class Peer(object):
    # One script of steps per accepted connection (see http_peer.py).
    def __init__(self, *scripts):
        self.process = spawned.Started(['/usr/bin/python3', PEER] + list(scripts))
        self.port = int(self.process.stdout.readline())

    def request(self):
        # The bytes of the next request the peer read; lines of closes on the way are passed over.
        line = ['closed']
        while line == ['closed']:
            line = self.process.stdout.readline().split()
        return line[1].decode('hex') if len(line) == 2 and line[0] == 'request' else ''

    def close(self):
        self.process.stdout.close()
        self.process.wait()


def send(text):
    return 'S' + text.encode('hex')


class Request(zorodero.http_client_proxy):
    calls = []

    def callback(self, error, headers, body):
        Request.calls.append((error, headers, body))


class Bare(zorodero.http_client_proxy):
    pass


def request(port, method='GET', path='/', headers='', timeout=5.0, body='', keep_alive=False, kind=Request):
    return kind('127.0.0.1', port, method, path, headers, timeout, False, body, keep_alive)


class HttpClientProxyTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        messages()
        Request.calls = []

    def tearDown(self):
        zorodero.stop()

    def test_a_reply_reaches_the_callback_with_headers_and_a_body_with_zero_bytes(self):
        body = 'a\x00b\x00'
        peer = Peer('R,' + send('HTTP/1.1 404 Not Found\r\nX-Same: one\r\nX-Same: Two\r\nContent-Length: 4\r\n\r\n' +
                                body) + ',W')
        request(peer.port, 'POST', '/up', 'X-Mine: 1', 5.0, 'n\x00l').start()
        poll_until(lambda: Request.calls, 'the callback')
        self.assertEqual(Request.calls, [(E.http_no_error, {'x-same': 'two', 'content-length': '4'}, body)])
        self.assertIs(type(Request.calls[0][0]), E)
        self.assertEqual(peer.request(), 'POST /up HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n'
                                         'Content-Length: 3\r\nX-Mine: 1\r\n\r\nn\x00l')
        peer.close()

    def test_a_failure_gives_none_none_even_after_part_of_a_reply(self):
        peer = Peer('R,' + send('HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc') + ',C')
        request(peer.port).start()
        poll_until(lambda: Request.calls, 'the callback')
        self.assertEqual(Request.calls, [(E.http_err_read, None, None)])
        peer.close()

    def test_refused_requests_log_and_never_call_back(self):
        for method, path, headers in [('get', '/', ''), ('PATCH', '/', ''), ('GET', '/a b', ''),
                                      ('GET', '/a\r\nX: y', ''), ('GET', '/', 'X: 1\r\n\r\nGET / HTTP/1.1'),
                                      ('GET', '/', '\r\nGET /x HTTP/1.1\r\nHost: h'), ('POST', '/', 'X: 1\r\n')]:
            proxy = request(1, method, path, headers)
            proxy.start()
            # Nothing can come back to a refused proxy, so it does not keep itself alive.
            watched = weakref.ref(proxy)
            del proxy
            gc.collect()
            self.assertIsNone(watched(), (method, path, headers))
        poll_for(0.1)
        self.assertEqual(Request.calls, [])
        lines = messages()
        self.assertEqual(len(lines), 7, lines)
        self.assertTrue(lines[0].endswith(
            'async::http::http_client_proxy::startonly support GET or POST or PUT or DELETE method currently, '
            'but got get'), lines[0])
        self.assertIn('path holds CR, LF or a space', lines[2])

    def test_time_limits_in_milliseconds(self):
        # Accepts into its backlog and never answers.
        silent = socket.socket()
        silent.bind(('127.0.0.1', 0))
        silent.listen(4)
        port = silent.getsockname()[1]
        # 0.0009 s is 0 ms: the limit passes at once (the conversion's table is a native test).
        request(port, timeout=0.0009).start()
        poll_until(lambda: Request.calls, 'the callback')
        self.assertEqual(Request.calls, [(E.http_err_timeout, None, None)])
        silent.close()

    def test_two_starts_give_two_requests_and_one_callback(self):
        reply = send('HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok')
        peer = Peer('R,' + reply + ',W', 'R,' + reply + ',W')
        proxy = request(peer.port)
        proxy.start()
        proxy.start()
        watched = weakref.ref(proxy)
        del proxy
        self.assertEqual(peer.request()[:3], 'GET')
        self.assertEqual(peer.request()[:3], 'GET')
        poll_for(0.3)
        self.assertEqual(len(Request.calls), 1)
        gc.collect()
        self.assertIsNone(watched())
        peer.close()

    def test_a_subclass_without_callback_prints_the_error_and_is_freed(self):
        peer = Peer('R,' + send('HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n') + ',W')
        proxy = request(peer.port, kind=Bare)
        proxy.start()
        watched = weakref.ref(proxy)
        del proxy
        captured = StringIO()
        saved, sys.stderr = sys.stderr, captured
        try:
            poll_until(lambda: 'AttributeError' in captured.getvalue(), 'the printed error')
        finally:
            sys.stderr = saved
        gc.collect()
        self.assertIsNone(watched())
        peer.close()

    def test_a_refused_port(self):
        request(1).start()
        poll_until(lambda: Request.calls, 'the callback')
        self.assertEqual(Request.calls, [(E.http_err_connect, None, None)])

    def test_arguments_are_checked(self):
        self.assertRaises(TypeError, Request, '127.0.0.1', 80, 'GET', '/', '', 1.0, False, '')
        self.assertRaises(TypeError, Request, '127.0.0.1', 80, 'GET', '/', '', '1', False, '', False)
        proxy = request(1, 'get')
        self.assertRaises(TypeError, proxy.start, 1)


if __name__ == '__main__':
    unittest.main()
