# The gate service: its builders read back by protoc --decode, incoming frames made by
# protoc --encode, the session key decrypted from a block openssl pkeyutl made, and pings
# answered without the script.
import os
import shutil
import tempfile
import unittest

import zorodero
import _zorodero_service_test as links
import spawned
from service_peer import LinkTest, encode, decode, fields, frame, sent, run_queued, log_messages

M = 'mobile.server.'

BUILDERS = [
    ('send_seed_reply', (5,), 0, 'SessionSeed', 'seed: 5'),
    ('send_seed_reply', (-(1 << 63),), 0, 'SessionSeed', 'seed: -9223372036854775808'),
    ('send_session_key_ok', (), 1, 'Void', ''),
    ('send_session_key_ok', ('ignored', 2), 1, 'Void', ''),
    ('send_connect_reply', ('', 1, 'e', 'x'), 2, 'ConnectServerReply',
     'type: CONNECTED\nentityid: "e"\nextramsg: "x"'),
    ('send_connect_reply', ('r', 0, '', ''), 2, 'ConnectServerReply',
     'routes: "r"\ntype: BUSY\nentityid: ""\nextramsg: ""'),
    ('send_create_entity', ('', '', 0, '', ''), 3, 'EntityInfo', ''),
    ('send_create_entity', ('r', 'm', 2, 'i', 'n'), 3, 'EntityInfo',
     'routes: "r"\ntype {\n  md5: "m"\n  index: 2\n}\nid: "i"\ninfo: "n"'),
    ('send_destroy_entity', ('', '', 6, 'i', ''), 4, 'EntityInfo', 'type {\n  index: 6\n}\nid: "i"'),
    ('send_entity_message', ('', '', '', 3, ''), 5, 'EntityMessage', 'id: ""\nmethod {\n  index: 3\n}'),
    ('send_entity_message', ('r', 'i', 'm', 0, 'p'), 5, 'EntityMessage',
     'routes: "r"\nid: "i"\nmethod {\n  md5: "m"\n}\nparameters: "p"'),
    ('send_soul_message', ('s',), 6, 'SoulMessage', 'content: "s"'),
    ('send_chat_to_client', ('', 'hi'), 7, 'OutBandInfo', 'message: "hi"'),
    ('send_chat_to_client', ('r', ''), 7, 'OutBandInfo', 'routes: "r"\nmessage: ""'),
    ('send_reg_md5_index', ('', 0), 8, 'Md5OrIndex', ''),
    ('send_reg_md5_index', ('', 5), 8, 'Md5OrIndex', 'index: 5'),
    ('send_indexed_soul_message', (0, 0, ''), 10, 'IndexedSoulMessage', 'index: 0'),
    ('send_indexed_soul_message', (-1, 7, 'b'), 10, 'IndexedSoulMessage',
     'index: 4294967295\nunit_id: 7\nbin_parm: "b"'),
]

INCOMING = [
    (0, 'Void', '', ('seed_request',)),
    (2, 'ConnectServerRequest', 'routes: "r" type: RE_CONNECTION deviceid: "d" entityid: "e" authmsg: "a"',
     ('connect_server', '', 1, 'd', 'e', 'a')),
    (3, 'ConnectServerRequest', 'type: BIND_AVATAR deviceid: "d" entityid: "e" authmsg: "a"',
     ('rebind_game_server', '', 'd', 'e', 'a')),
    (4, 'EntityMessage', 'routes: "r" id: "i" method { index: 3 }', ('entity_message', 'i', '', 3, '')),
    (5, 'SoulMessage', 'content: "c\\000"', ('soul_message', 'c\x00')),
    (6, 'Md5OrIndex', '', ('reg_md5_index', '', -1)),
    (8, 'IndexedSoulMessage', 'index: 1 unit_id: 4294967295', ('indexed_soul_message', 1, 4294967295L, '')),
    (9, 'ServiceMessage', 'entity_msg { id: "i" method { md5: "m" } parameters: "p" } '
                          'service_id { service_type: "t" service_subid: 3 id: "x" } hash_key: -4',
     ('service_message', 't', -4, 'i', 'm', -1, 'p')),
]


class GateServiceTest(LinkTest):
    KIND = zorodero.service_type.gate

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.key = os.path.join(cls.folder, 'login.pem')
        cls.other_key = os.path.join(cls.folder, 'other.pem')
        for path in [cls.key, cls.other_key]:
            spawned.output([links.openssl(), 'genpkey', '-algorithm', 'RSA', '-pkeyopt', 'rsa_keygen_bits:2048',
                            '-out', path])
        zorodero.set_login_path(cls.key)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def encrypted(self, plain, key):
        return spawned.output([links.openssl(), 'pkeyutl', '-encrypt', '-inkey', key, '-pkeyopt',
                               'rsa_padding_mode:oaep'], plain)

    def session_key_frame(self, key_text, key):
        plain = encode(M + 'SessionKey', key_text)
        return frame(1, encode(M + 'EncryptString', 'encryptstr: "%s"' % ''.join('\\%03o' % ord(c) for c in
                                                                              self.encrypted(plain, key))))

    def test_builders(self):
        self.check_builders(M, BUILDERS)

    def test_builders_refuse_bad_arguments_before_sending(self):
        for error, name, args in [(IndexError, 'send_seed_reply', ()), (OverflowError, 'send_seed_reply', (1 << 63,)),
                                  (TypeError, 'send_chat_to_client', ('', 5)),
                                  (IndexError, 'send_create_entity', ('', '', 0, ''))]:
            with self.assertRaises(error):
                self.handler.dispatch_rpc(name, *args)
        self.assertEqual(links.written(self.link), [])

    def test_a_reply_type_the_enum_lacks_is_sent_and_refused_by_the_client(self):
        self.handler.dispatch_rpc('send_connect_reply', '', 7, 'e', '')
        [(index, body)] = sent(self.link)
        text, incomplete = decode(M + 'ConnectServerReply', body)
        self.assertEqual(text.strip().splitlines(), ['entityid: "e"', 'extramsg: ""', '2: 7'])
        self.assertTrue(incomplete)

    def test_there_is_no_name_for_ping_gate_ack(self):
        self.assertIs(self.handler.dispatch_rpc('send_ping_gate_ack', 1), False)

    def test_incoming_calls(self):
        self.check_incoming(M, INCOMING)

    def test_ping_gate_is_answered_without_the_script(self):
        for handler in [self.handler, zorodero.rpc_handler(zorodero.service_type.gate)]:
            self.assertTrue(links.set_handler(self.link, handler))
            self.assertTrue(links.feed(self.link, frame(7, encode(M + 'PingTimestamp', 'ts: 12345'))))
            run_queued()
            [(index, body)] = sent(self.link)
            self.assertEqual((index, fields(M + 'PingTimestamp', body)), (9, ['ts: 12345']))
        self.assertEqual(self.handler.calls, [])

    def test_a_session_key_reaches_the_script_decrypted(self):
        data = self.session_key_frame('random_padding_header: "h" session_key: "K\\000ey" seed: 7 '
                                      'random_padding_tail: "t"', self.key)
        self.assertTrue(links.feed(self.link, data))
        run_queued()
        self.assertEqual(self.handler.calls, [('session_key', 7L, 'K\x00ey')])
        self.assertIs(type(self.handler.calls[0][1]), long)

    def test_a_session_key_under_another_key_is_kept_from_the_script(self):
        bad = self.session_key_frame('random_padding_header: "h" session_key: "k" seed: 1 '
                                     'random_padding_tail: "t"', self.other_key)
        self.assertTrue(links.feed(self.link, bad))
        run_queued()
        self.assertEqual(self.handler.calls, [])
        lines = [line for line in log_messages() if ' decrypte error ' in line]
        self.assertEqual(len(lines), 1)
        self.assertTrue(lines[0].startswith('async::mb_gate_service::session_key decrypte error 0x'))
        good = self.session_key_frame('random_padding_header: "h" session_key: "k" seed: 2 '
                                      'random_padding_tail: "t"', self.key)
        self.assertTrue(links.feed(self.link, good))
        run_queued()
        self.assertEqual(self.handler.calls, [('session_key', 2L, 'k')])

    def test_a_session_key_missing_a_field_is_kept_from_the_script(self):
        data = self.session_key_frame('random_padding_header: "h" session_key: "secret" seed: 1', self.key)
        self.assertTrue(links.feed(self.link, data))
        run_queued()
        self.assertEqual(self.handler.calls, [])
        lines = log_messages()
        self.assertIn('async::mb_gate_service::session_key encryptstr parse error ', lines)
        self.assertNotIn('secret', ''.join(lines))

    def test_a_session_key_shorter_than_a_block_is_kept_from_the_script(self):
        self.assertTrue(links.feed(self.link, frame(1, encode(M + 'EncryptString', 'encryptstr: "short"'))))
        run_queued()
        self.assertEqual(self.handler.calls, [])


if __name__ == '__main__':
    unittest.main()
