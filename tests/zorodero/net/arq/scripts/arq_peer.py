# The far end of the ARQ handshake as a plain Python UDP socket: it speaks sync_1, sync_2 and sync_3
# with struct, and records what it receives with the time it came.
import os
import socket
import struct
import sys
import time

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tcp', 'scripts'))

import zorodero  # noqa: E402
from tcp_peer import Recorder, log_messages, poll_for, poll_until  # noqa: E402,F401

SYNC_2 = struct.Struct('<BQQI')
NONCE_ADJUSTMENT = 0x9E3779B9
SYNC_1 = '\x01' + '\x00' * 17
KEEP_ALIVE = '\x04' + '\x00' * 17


class UdpPeer(object):
    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(('127.0.0.1', 0))
        self.sock.setblocking(False)
        self.port = self.sock.getsockname()[1]
        self.received = []  # (time, data, sender)

    def pump(self):
        while True:
            try:
                data, sender = self.sock.recvfrom(2048)
            except socket.error:
                return
            self.received.append((time.time(), data, sender))

    def next(self, what='a datagram', accept=lambda data: True):
        # The next received datagram that `accept` takes; those before it are dropped.
        found = []

        def ready():
            self.pump()
            while self.received:
                entry = self.received.pop(0)
                if accept(entry[1]):
                    found.append(entry)
                    return True
            return False
        poll_until(ready, what)
        return found[0]

    def send(self, data, to):
        self.sock.sendto(data, to)

    def close(self):
        self.sock.close()


def sync_3_of(sync_2):
    kind, stamp, cookie, nonce = SYNC_2.unpack(sync_2)
    return SYNC_2.pack(3, stamp, cookie, (nonce + NONCE_ADJUSTMENT) & 0xFFFFFFFF)


class ArqClient(zorodero.async_arq_connection):
    # Records the notices, into a shared list when one is given.
    def __init__(self, record=None):
        zorodero.async_arq_connection.__init__(self)
        self.events = record if record is not None else []

    def handle_connected(self):
        self.events.append('connected')

    def handle_close(self):
        self.events.append('close')


class OrderedRecorder(Recorder):
    # Writes the service's notices into the same list as its connection's.
    def __init__(self, kind, record):
        Recorder.__init__(self, kind)
        self.record = record

    def on_channel_disconnected(self):
        self.record.append('on_channel_disconnected')
