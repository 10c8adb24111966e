# The client's gate service: what each dispatch name sends (read back by protoc --decode) and
# what each incoming frame (made by protoc --encode) hands to the script.
import unittest

import zorodero
import _zorodero_service_test as links
from service_peer import LinkTest, PrintedErrors, encode, decode, frame, log_messages, sent, run_queued

M = 'mobile.server.'

# Dispatch name, script arguments, method index sent, request type, protoc's text of the request.
BUILDERS = [
    ('send_seed_request', (), 0, 'Void', ''),
    ('send_seed_request', (1, 'extra', None), 0, 'Void', ''),
    ('send_session_key', ('\x00\xffkey',), 1, 'EncryptString', 'encryptstr: "\\000\\377key"'),
    ('send_connect_server', (1, 'dev', 'ent', 'auth'), 2, 'ConnectServerRequest',
     'type: RE_CONNECTION\ndeviceid: "dev"\nentityid: "ent"\nauthmsg: "auth"'),
    # A number the enum does not declare goes out all the same (after the known fields).
    ('send_connect_server', (9, '', '', ''), 2, 'ConnectServerRequest',
     'deviceid: ""\nentityid: ""\nauthmsg: ""\n2: 9'),
    ('send_connect_server', (-1, 'd', 'e', 'a'), 2, 'ConnectServerRequest',
     'deviceid: "d"\nentityid: "e"\nauthmsg: "a"\n2: 18446744073709551615'),
    ('send_rebind_game_server', ('dev', 'ent', 'auth'), 3, 'ConnectServerRequest',
     'type: NEW_CONNECTION\ndeviceid: "dev"\nentityid: "ent"\nauthmsg: "auth"'),
    ('send_entity_message', ('id', '', 7, ''), 4, 'EntityMessage', 'id: "id"\nmethod {\n  index: 7\n}'),
    ('send_entity_message', ('id', 'md5', 0, 'p'), 4, 'EntityMessage',
     'id: "id"\nmethod {\n  md5: "md5"\n}\nparameters: "p"'),
    ('send_entity_message', ('', 'm', -3, ''), 4, 'EntityMessage', 'id: ""\nmethod {\n  md5: "m"\n  index: -3\n}'),
    ('send_soul_message', ('',), 5, 'SoulMessage', 'content: ""'),
    ('send_reg_md5_index', ('', 0), 6, 'Md5OrIndex', ''),
    ('send_reg_md5_index', ('', 5), 6, 'Md5OrIndex', 'index: 5'),
    ('send_reg_md5_index', ('abc', 0), 6, 'Md5OrIndex', 'md5: "abc"'),
    ('send_ping_gate', (4294967295,), 7, 'PingTimestamp', 'ts: 4294967295'),
    ('send_ping_gate', (0,), 7, 'PingTimestamp', 'ts: 0'),
    ('send_indexed_soul_message', (3, 0, ''), 8, 'IndexedSoulMessage', 'index: 3'),
    ('send_indexed_soul_message', (-1, -1, 'b'), 8, 'IndexedSoulMessage',
     'index: 4294967295\nunit_id: 4294967295\nbin_parm: "b"'),
    ('send_service_message', ('svc', 'id', '', 4, 9, ''), 9, 'ServiceMessage',
     'entity_msg {\n  id: "id"\n  method {\n    index: 4\n  }\n}\nservice_id {\n  service_type: "svc"\n}\nhash_key: 9'),
    ('send_service_message', ('', '', 'md', 0, 0, 'par'), 9, 'ServiceMessage',
     'entity_msg {\n  id: ""\n  method {\n    md5: "md"\n  }\n  parameters: "par"\n}\n'
     'service_id {\n  service_type: ""\n}\nhash_key: 0'),
]

# Incoming method index, request type, protoc's text, the handler call expected.
INCOMING = [
    (0, 'SessionSeed', 'seed: -2', ('seed_reply', -2L)),
    (1, 'Void', '', ('session_key_ok',)),
    (2, 'ConnectServerReply', 'routes: "r" type: CONNECTED entityid: "e" extramsg: "x\\000y"',
     ('connect_reply', 1, 'e', 'x\x00y')),
    (3, 'EntityInfo', 'id: "i" info: "n"', ('create_entity', '', -1, 'i', 'n')),
    (3, 'EntityInfo', 'type { md5: "m" index: 4 }', ('create_entity', 'm', 4, '', '')),
    (4, 'EntityInfo', 'routes: "r" id: "gone"', ('destroy_entity', 'gone')),
    (5, 'EntityMessage', 'id: "i" method { md5: "m" } parameters: "p"', ('entity_message', 'i', 'm', -1, 'p')),
    (6, 'SoulMessage', 'routes: "r" content: "c"', ('soul_message', 'c')),
    (7, 'OutBandInfo', 'message: "hello"', ('chat_to_client', 'hello')),
    (8, 'Md5OrIndex', 'md5: "m"', ('reg_md5_index', 'm', -1)),
    (9, 'PingTimestamp', 'ts: 3000000000', ('ping_gate_ack', 3000000000L)),
    (10, 'IndexedSoulMessage', 'index: 2147483648 bin_parm: "b"', ('indexed_soul_message', 2147483648L, 0, 'b')),
]


class GateClientTest(LinkTest):
    KIND = zorodero.service_type.gate_client

    def test_builders(self):
        self.check_builders(M, BUILDERS)

    def test_an_entity_message_without_a_method_is_sent_and_refused_by_the_receiver(self):
        self.handler.dispatch_rpc('send_entity_message', 'id', '', 0, '')
        [(index, body)] = sent(self.link)
        self.assertEqual(decode(M + 'EntityMessage', body), ('id: "id"\n', True))

    def test_incoming_calls(self):
        self.check_incoming(M, INCOMING)

    def test_the_gates_own_names_are_wrong_methods_here(self):
        log_messages()
        self.assertIs(self.handler.dispatch_rpc('send_ping_gate', 1), True)
        self.assertIs(self.handler.dispatch_rpc('send_seed_reply', 1), False)
        [line] = log_messages()
        self.assertTrue(line.endswith(' wrong method: send_seed_reply'), line)
        self.assertEqual([index for index, body in sent(self.link)], [7])

    def test_a_session_key_ok_handler_that_needs_an_argument_raises_type_error(self):
        class Strict(zorodero.rpc_handler):
            def session_key_ok(self, needed):
                pass
        self.assertTrue(links.set_handler(self.link, Strict(zorodero.service_type.gate_client)))
        self.assertTrue(links.feed(self.link, frame(1, '')))
        with PrintedErrors() as printed:
            run_queued()
        self.assertIn('TypeError: session_key_ok() takes exactly 2 arguments (1 given)', printed.text())

    def test_service_message_reached_directly(self):
        body = encode(M + 'ServiceMessage', 'entity_msg { id: "i" method { index: 3 } parameters: "p" } '
                                            'service_id { service_type: "t" id: "x" } hash_key: 6')
        links.call_service_message(self.link, body)
        self.assertEqual(self.handler.calls, [('service_message', 't', 6, 'i', '', 3, 'p')])
        del self.handler.calls[:]
        links.call_service_message(self.link, encode(M + 'ServiceMessage', 'entity_msg { id: "" method { } }'))
        self.assertEqual(self.handler.calls, [('service_message', '', 0, '', '', -1, '')])


if __name__ == '__main__':
    unittest.main()
