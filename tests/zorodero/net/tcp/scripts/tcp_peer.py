# The far end of a real loopback TCP connection: a Python socket the test drives between polls of
# the library, and a script connection that records what it hears.
import os
import socket
import sys
import time

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'proto', 'scripts'))

import zorodero
from service_peer import Recorder, encode, frame, frames, log_messages  # noqa: E402,F401

DEADLINE = 10.0


def poll_until(condition, what='condition'):
    # Polls the library until the condition holds; fails after DEADLINE seconds.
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


class Listener(object):
    # A listening socket on a port the system picks.
    def __init__(self):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.socket.bind(('127.0.0.1', 0))
        self.socket.listen(8)
        self.socket.setblocking(False)
        self.port = self.socket.getsockname()[1]

    def accept(self):
        found = []

        def ready():
            try:
                found.append(self.socket.accept()[0])
            except socket.error:
                return False
            return True
        poll_until(ready, 'a connection')
        found[0].setblocking(False)
        return Peer(found[0])

    def close(self):
        self.socket.close()


class Peer(object):
    # The accepted socket: reads and writes without blocking the polls.
    def __init__(self, sock):
        self.socket = sock
        self.received = ''
        self.ended = False

    def pump(self):
        while True:
            try:
                data = self.socket.recv(65536)
            except socket.error:
                return
            if not data:
                self.ended = True
                return
            self.received += data

    def read_until(self, count):
        def enough():
            self.pump()
            return len(self.received) >= count or self.ended
        poll_until(enough, '%d bytes' % count)

    def read_to_end(self):
        def done():
            self.pump()
            return self.ended
        poll_until(done, 'the end of the stream')

    def send(self, data):
        self.socket.setblocking(True)
        self.socket.sendall(data)
        self.socket.setblocking(False)

    def close(self):
        self.socket.close()


def free_port():
    # A port nobody listens on (so it refuses) that a server may take: bound, then closed.
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(('127.0.0.1', 0))
    port = sock.getsockname()[1]
    sock.close()
    return port


class Connection(zorodero.async_connection):
    # Records the notifications the library gives the script.
    def __init__(self):
        zorodero.async_connection.__init__(self)
        self.events = []

    def handle_connected(self):
        self.events.append('connected')

    def handle_close(self):
        self.events.append('close')
