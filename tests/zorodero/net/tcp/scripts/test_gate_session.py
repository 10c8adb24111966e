# A client's session with its gate over loopback, the client side in script handlers bound to a
# real connection, the gate a Python socket: seed, a session key the client encrypts with
# `openssl pkeyutl` and the gate decrypts, the delayed RC4 and compressor switch, connect and
# reply, ping. The gate deciphers with `openssl enc -rc4` and inflates with Python's zlib.
import os
import shutil
import tempfile
import unittest
import zlib

import zorodero
import _zorodero_service_test as links
import spawned
from tcp_peer import Listener, Connection, encode, frame, frames, poll_until
from service_peer import decode, fields  # on the path tcp_peer sets

M = 'mobile.server.'
KEY = 'fedcba9876543210'
SEED = -123456789


def octal(data):
    return ''.join('\\%03o' % ord(c) for c in data)


def openssl(arguments, data):
    code, out, err = spawned.run([links.openssl()] + arguments, data)
    if code != 0:
        raise AssertionError('openssl %s failed: %s' % (arguments[0], err))
    return out


class Rc4Stream(object):
    # One direction's RC4 stream, continued across messages by enciphering everything so far.
    def __init__(self):
        self.seen = ''

    def apply(self, data):
        self.seen += data
        out = openssl(['enc', '-rc4', '-nosalt', '-provider', 'legacy', '-provider', 'default', '-K',
                       KEY.encode('hex')], self.seen)
        return out[-len(data):] if data else ''


class GateClient(zorodero.rpc_handler):
    # The client's script side of the session.
    def __init__(self, public_key):
        zorodero.rpc_handler.__init__(self, zorodero.service_type.gate_client)
        self.public_key = public_key
        self.events = []

    def seed_reply(self, seed):
        self.events.append(('seed_reply', seed))
        plain = encode(M + 'SessionKey', 'random_padding_header: "h" session_key: "%s" seed: %d '
                       'random_padding_tail: "t"' % (KEY, seed))
        encrypted = openssl(['pkeyutl', '-encrypt', '-pubin', '-inkey', self.public_key, '-pkeyopt',
                             'rsa_padding_mode:oaep'], plain)
        self.dispatch_rpc('send_session_key', encrypted)

    def session_key_ok(self):
        self.events.append(('session_key_ok',))
        # Both switches wait for the next frame, which leaves as it is.
        self.set_dalayed_encrypter_key(KEY)
        self.set_dalayed_compressor_enable(True)
        self.dispatch_rpc('send_connect_server', 1, 'device', 'entity', 'auth')

    def connect_reply(self, kind, entity, extra):
        self.events.append(('connect_reply', kind, entity, extra))
        self.dispatch_rpc('send_ping_gate', 4000000000)

    def ping_gate_ack(self, ts):
        self.events.append(('ping_gate_ack', ts))

    def on_channel_disconnected(self):
        self.events.append(('on_channel_disconnected',))


class Gate(object):
    # The gate's end: reads the client's frames, plain until the switch, then deciphered and
    # inflated; writes its own the same way.
    def __init__(self, peer):
        self.peer = peer
        self.switched = False
        self.receive_cipher, self.send_cipher = Rc4Stream(), Rc4Stream()
        self.inflater = zlib.decompressobj()
        self.deflater = zlib.compressobj()
        self.plain = ''

    def next_frame(self):
        def whole():
            self.peer.pump()
            data, self.peer.received = self.peer.received, ''
            if data and self.switched:
                data = self.inflater.decompress(self.receive_cipher.apply(data))
            self.plain += data
            return len(self.plain) >= 4 and len(self.plain) >= 4 + int(self.plain[:4][::-1].encode('hex'), 16)
        poll_until(whole, 'a frame from the client')
        [(index, body)] = frames(self.plain)
        self.plain = ''
        return index, body

    def send(self, index, message_type, text):
        data = frame(index, encode(M + message_type, text))
        if self.switched:
            data = self.send_cipher.apply(self.deflater.compress(data) + self.deflater.flush(zlib.Z_SYNC_FLUSH))
        self.peer.send(data)


class GateSessionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.private_key = os.path.join(cls.folder, 'gate.pem')
        cls.public_key = os.path.join(cls.folder, 'gate.pub.pem')
        spawned.output([links.openssl(), 'genpkey', '-algorithm', 'RSA', '-pkeyopt', 'rsa_keygen_bits:2048',
                        '-out', cls.private_key])
        spawned.output([links.openssl(), 'pkey', '-in', cls.private_key, '-pubout', '-out', cls.public_key])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def setUp(self):
        zorodero.start()
        self.listener = Listener()

    def tearDown(self):
        self.listener.close()
        zorodero.stop()

    def test_seed_key_switch_connect_and_ping(self):
        link = Connection()
        client = GateClient(self.public_key)
        self.assertIs(link.set_handler(client), True)
        link.connect('127.0.0.1', self.listener.port)
        gate = Gate(self.listener.accept())
        poll_until(lambda: link.events == ['connected'], 'handle_connected')

        client.dispatch_rpc('send_seed_request')
        self.assertEqual(gate.next_frame(), (0, ''))
        gate.send(0, 'SessionSeed', 'seed: %d' % SEED)

        index, body = gate.next_frame()
        self.assertEqual(index, 1)
        self.assertEqual(client.events, [('seed_reply', SEED)])
        blob = decode(M + 'EncryptString', body)[0]
        cipher = eval(blob.split(':', 1)[1].strip())  # protoc's C-escaped string
        session = openssl(['pkeyutl', '-decrypt', '-inkey', self.private_key, '-pkeyopt', 'rsa_padding_mode:oaep'],
                          cipher)
        self.assertIn('session_key: "%s"' % KEY, fields(M + 'SessionKey', session))
        self.assertIn('seed: %d' % SEED, fields(M + 'SessionKey', session))
        gate.send(1, 'Void', '')

        # The connect request triggers the switch and still leaves plain.
        index, body = gate.next_frame()
        self.assertEqual(index, 2)
        self.assertEqual(fields(M + 'ConnectServerRequest', body),
                         ['type: RE_CONNECTION', 'deviceid: "device"', 'entityid: "entity"', 'authmsg: "auth"'])
        gate.switched = True
        gate.send(2, 'ConnectServerReply', 'type: CONNECTED entityid: "entity" extramsg: "x\\000y"')

        index, body = gate.next_frame()
        self.assertEqual((index, fields(M + 'PingTimestamp', body)), (7, ['ts: 4000000000']))
        gate.send(9, 'PingTimestamp', 'ts: 4000000001')
        poll_until(lambda: len(client.events) == 4, 'the ping answered')
        self.assertEqual(client.events, [('seed_reply', SEED), ('session_key_ok',),
                                         ('connect_reply', 1, 'entity', 'x\x00y'), ('ping_gate_ack', 4000000001L)])

        link.disconnect()
        gate.peer.read_to_end()
        poll_until(lambda: ('on_channel_disconnected',) in client.events, 'the service told')
        self.assertEqual(link.events, ['connected'])


if __name__ == '__main__':
    unittest.main()
