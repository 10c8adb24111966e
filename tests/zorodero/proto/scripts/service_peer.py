# The far end of a recorded connection: frames made with struct, bodies encoded and decoded by
# protoc from the protocol files, script errors the bridge prints caught from stderr.
import os
import struct
import sys
import unittest
from StringIO import StringIO

import zorodero
import _zorodero_service_test as links
import _script_test as harness
import spawned

SCRIPT_CHANNEL = 13
PROTOCOL_FILES = {'mobile.server.': ('mobile', ['client_gate.proto', 'dbmanager.proto', 'gate_game.proto',
                                                'gamemanager.proto']),
                  'gt.mb.': ('gt', ['mb.proto'])}


def _protoc(mode, message_type, data):
    for prefix, (folder, names) in PROTOCOL_FILES.items():
        if message_type.startswith(prefix):
            break
    command = [links.protoc(), '--%s=%s' % (mode, message_type), '-I',
               os.path.join(links.protocol_dir(), folder)] + names
    code, out, err = spawned.run(command, data)
    if code != 0:
        raise AssertionError('protoc %s %s failed: %s' % (mode, message_type, err))
    return out, err


def encode(message_type, text):
    return _protoc('encode', message_type, text)[0]


def decode(message_type, body):
    # The text form, and whether protoc found required fields missing.
    out, err = _protoc('decode', message_type, body)
    return out, 'missing required fields' in err


def fields(message_type, body):
    # The decoded text as sorted lines, for comparing regardless of line breaks at the end.
    return decode(message_type, body)[0].strip().splitlines()


def frame(index, body):
    return struct.pack('<IH', 2 + len(body), index) + body


def frames(data):
    # (method index, body) of each frame in the bytes.
    out = []
    while data:
        length, index = struct.unpack('<IH', data[:6])
        out.append((index, data[6:4 + length]))
        data = data[4 + length:]
    return out


def sent(link):
    return frames(''.join(links.written(link)))


def run_queued(passes=1):
    # Queued calls run on the main thread inside poll (the library must be started).
    for _ in range(passes):
        zorodero.poll(True)


class PrintedErrors(object):
    # What the bridge prints with PyErr_Print while the block runs.
    def __enter__(self):
        self.saved = sys.stderr
        sys.stderr = self.stream = StringIO()
        return self

    def __exit__(self, *exc):
        sys.stderr = self.saved

    def text(self):
        return self.stream.getvalue()


def log_messages():
    harness.clear_log()
    zorodero.flush_cached_log()
    return [text.split(' ', 5)[-1] for channel, level, text in harness.log_lines() if channel == SCRIPT_CHANNEL]


class Recorder(zorodero.rpc_handler):
    # Records every call the service makes on it.
    def __init__(self, kind):
        zorodero.rpc_handler.__init__(self, kind)
        self.calls = []

    def __getattr__(self, name):
        if name.startswith('__'):
            raise AttributeError(name)

        def record(*args):
            self.calls.append((name,) + args)
        return record


class LinkTest(unittest.TestCase):
    # A recorded connection with a Recorder of KIND bound, inside a started library.
    KIND = None

    def setUp(self):
        zorodero.start()
        log_messages()
        self.link = links.new_link()
        self.handler = Recorder(self.KIND)
        self.assertTrue(links.set_handler(self.link, self.handler))

    def tearDown(self):
        links.drop(self.link)
        zorodero.stop()

    def check_builders(self, package, table):
        # Rows of (dispatch name, script arguments, method index sent, request type, protoc's text).
        for name, args, index, kind, text in table:
            self.assertIs(self.handler.dispatch_rpc(name, *args), True, name)
            [(sent_index, body)] = sent(self.link)
            self.assertEqual(sent_index, index, name)
            self.assertEqual(fields(package + kind, body), text.splitlines(), (name, args))

    def check_incoming(self, package, table):
        # Rows of (method index, request type, protoc's text, the handler call with its value types).
        for index, kind, text, call in table:
            self.assertTrue(links.feed(self.link, frame(index, encode(package + kind, text))))
            run_queued()
            self.assertEqual(self.handler.calls, [call], (index, text))
            self.assertEqual([type(value) for value in self.handler.calls[0]], [type(value) for value in call])
            del self.handler.calls[:]
