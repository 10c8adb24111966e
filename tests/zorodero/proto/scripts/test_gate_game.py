# Both ends of the gate-game link on recorded connections: every incoming row fed a frame that
# protoc encodes (routes too), every outgoing row's frame read back with protoc; expected values
# written from the protocol's tables.
import unittest

import zorodero
from service_peer import LinkTest, PrintedErrors, decode, encode, fields, frame, links, log_messages, run_queued, sent

M = 'mobile.server.'


def quoted(data):
    return '"%s"' % ''.join('\\%03o' % ord(c) for c in data)


CLIENT = 'ip: "1.1.1.1" port: 5 clientid: "c" sessionid: "s" gateid: "g"'
R = encode(M + 'ClientInfo', CLIENT)
H = encode(M + 'ForwardMessageHeader', 'dstmb { entityid: "de" serverinfo { ip: "dh" port: 7 } }')
BIND = 'clientinfo { ip: "h" port: 1 clientid: "c" sessionid: "s" gateid: "g" } ' \
    'server { ip: "sh" port: 2 sid: 3 banclient: true host_num: 4 } entityid: "e"'
REAL = 'dst_srv { ip: "d" port: 1 sid: 2 banclient: true host_num: 3 } src_srv { ip: "s" port: 4 } ' \
    'real_entityid: "r" real_class_type: "t" pre_transfer_entityid: "p" content: "c"'
REAL_CALL = ('create_real_entity', 'd', 1, 2, True, 3, 's', 4, 0, False, 0, 'r', 't', 'p', 'c', '')

SERVICE_INCOMING = [
    (0, 'ConnectServerRequest', 'routes: %s type: BIND_AVATAR deviceid: "d" entityid: "e" authmsg: "a"' % quoted(R),
     ('connect_server', R, '1.1.1.1', 5, 'c', 's', 'g', 2, 'd', 'e', 'a')),
    (1, 'EntityMessage', 'routes: %s id: "i" method { md5: "m" } parameters: "p"' % quoted(R),
     ('entity_message', R, 'c', 'i', 'm', -1, 'p')),
    (2, 'SoulMessage', 'routes: %s content: "x"' % quoted(R), ('soul_message', 'c', 'x')),
    (3, 'ClientInfo', 'ip: "h" port: 2 clientid: "c" sessionid: "s" gateid: "g"',
     ('client_lose_connection', 'h', 2, 'c', 's')),
    (4, 'GateReturnVal', 'clientinfo { clientid: "c" sessionid: "s" gateid: "g" } return_status: true',
     ('pre_transfer_client_callback', '', 0, 'c', 's', 'g', True)),
    (5, 'EntityMessage', 'routes: "raw" id: "i" method { index: 2 }',
     ('forward_entity_message', 'raw', 'i', '', 2, '')),
    (6, 'AsyncResponse', 'serverinfo { ip: "h" port: 3 } async_gid: 4 ret_code: 5 ret_data: "d"',
     ('remote_async_response', 'h', 3, 4, 5, 'd')),
    (7, 'Gate2GameReturnVal', 'type: CREATE_ENTITY callback_id: 9 return_val: "v"',
     ('gate_callback', 2, 9, False, 'v', '')),
    (8, 'GateInfo', '', ('reg_gateserver', '', '')),
    (9, 'ClientInfo', 'clientid: "c" sessionid: "s" gateid: "g"', ('unbind_client_from_game', '', 0, 'c', 's', 'g')),
    (10, 'RealEntityCreateInfo', REAL, REAL_CALL),
    (11, 'EntityMailbox', 'entityid: "e"', ('real_entity_created', 'e', '', 0, 0, False, 0)),
    (12, 'RegistMd5IndexMsg', 'routes: %s md5_idx { md5: "m" index: 0 }' % quoted(R), ('reg_md5_index', 'c', 'm', 0)),
    (13, 'IndexedSoulMessage', 'routes: %s index: 4294967295 unit_id: 2147483648 bin_parm: "b"' % quoted(R),
     ('indexed_soul_message', 'c', 4294967295L, 2147483648L, 'b')),
    (14, 'ServiceMessage', 'entity_msg { routes: "r" id: "i" method { md5: "m" } } '
     'service_id { service_type: "st" id: "sid" service_subid: 3 } hash_key: 7',
     ('service_message', 'st', 'sid', 'r', 'i', 'm', -1, '')),
    (15, 'ServiceMessage', 'entity_msg { id: "i" method { index: 1 } parameters: "p" }',
     ('forward_service_message', '', '', '', 'i', '', 1, 'p')),
    (16, 'EntityInfo', 'routes: "r" type { md5: "m" } id: "i" info: "f"',
     ('create_remote_entity', 'r', 'm', -1, 'i', 'f')),
]

SERVICE_BUILDERS = [
    ('send_connect_reply', ('', 1, 'e', 'x'), 0, 'ConnectServerReply', 'type: CONNECTED\nentityid: "e"\nextramsg: "x"'),
    ('send_connect_reply', ('r', 9, '', ''), 0, 'ConnectServerReply', 'routes: "r"\nentityid: ""\nextramsg: ""\n2: 9'),
    ('send_create_entity', ('', '', 0, '', ''), 1, 'EntityInfo', ''),
    ('send_destroy_entity', ('r', 'm', -1, 'i', 'f'), 2, 'EntityInfo',
     'routes: "r"\ntype {\n  md5: "m"\n  index: -1\n}\nid: "i"\ninfo: "f"'),
    ('send_disconnect_client', ('', 0, 'c', 's', 'g'), 3, 'ClientInfo', 'clientid: "c"\nsessionid: "s"\ngateid: "g"'),
    ('send_disconnect_client', ('h', -1, '', '', ''), 3, 'ClientInfo',
     'ip: "h"\nport: -1\nclientid: ""\nsessionid: ""\ngateid: ""'),
    ('send_entity_message', ('', 'i', '', 0, ''), 4, 'EntityMessage', 'id: "i"'),
    ('send_entity_message', ('r', 'i', '', -3, 'p'), 4, 'EntityMessage',
     'routes: "r"\nid: "i"\nmethod {\n  index: -3\n}\nparameters: "p"'),
    ('send_soul_message', ('', 'c'), 5, 'SoulMessage', 'content: "c"'),
    ('send_indexed_soul_message', ('', -1, 0, ''), 6, 'IndexedSoulMessage', 'index: 4294967295'),
    ('send_indexed_soul_message', ('r', 3, -2, 'b'), 6, 'IndexedSoulMessage',
     'routes: "r"\nindex: 3\nunit_id: 4294967294\nbin_parm: "b"'),
    ('send_global_entity_message', ('t', 'm', 0, ''), 7, 'GlobalEntityMessage', 'target: "t"\nmethod {\n  md5: "m"\n}'),
    ('send_chat_to_client', ('', 'm'), 8, 'OutBandInfo', 'message: "m"'),
    # The client's three ids go together, only for a non-empty clientid.
    ('send_pre_transfer_client', ('', 0, '', 's', 'g', '', 0, 0, False, 0, 'e'), 9, 'ClientBindMsg',
     'server {\n  banclient: false\n  host_num: 0\n}\nentityid: "e"'),
    ('send_pre_transfer_client', ('h', 5, 'c', '', '', 'sh', -1, 2, True, 3, ''), 9, 'ClientBindMsg',
     'clientinfo {\n  ip: "h"\n  port: 5\n  clientid: "c"\n  sessionid: ""\n  gateid: ""\n}\nserver {\n  ip: "sh"\n'
     '  sid: 2\n  banclient: true\n  host_num: 3\n}\nentityid: ""'),
    ('send_bind_client_to_game', ('', -4, 'c', 's', 'g', '', 7, 0, False, 1, 'e'), 10, 'ClientBindMsg',
     'clientinfo {\n  port: -4\n  clientid: "c"\n  sessionid: "s"\n  gateid: "g"\n}\nserver {\n  port: 7\n'
     '  banclient: false\n  host_num: 1\n}\nentityid: "e"'),
    ('send_forward_entity_message', ('r', 'i', 'm', 4, 'p'), 11, 'EntityMessage',
     'routes: "r"\nid: "i"\nmethod {\n  md5: "m"\n  index: 4\n}\nparameters: "p"'),
    ('send_forward_async_response', ('h', 1, 2, 3, 'd'), 12, 'AsyncResponse',
     'serverinfo {\n  ip: "h"\n  port: 1\n}\nasync_gid: 2\nret_code: 3\nret_data: "d"'),
    ('send_create_real_entity', ('d', -1, 2, True, 3, 's', 4, 0, False, 5, 'r', 't', 'p', 'c', 'ci'), 13,
     'RealEntityCreateInfo', 'dst_srv {\n  ip: "d"\n  port: -1\n  sid: 2\n  banclient: true\n  host_num: 3\n}\n'
     'src_srv {\n  ip: "s"\n  port: 4\n  banclient: false\n  host_num: 5\n}\nreal_entityid: "r"\nreal_class_type: "t"\n'
     'pre_transfer_entityid: "p"\ncontent: "c"\nclientinfocache: "ci"'),
    ('send_real_entity_created', ('e', 'h', 0, 1, True, 2), 14, 'EntityMailbox', 'entityid: "e"'),
    ('send_real_entity_created', ('e', 'h', -5, 0, True, 2), 14, 'EntityMailbox',
     'entityid: "e"\nserverinfo {\n  ip: "h"\n  port: -5\n  banclient: true\n  host_num: 2\n}'),
    ('send_reg_md5_index', ('r', '', -1), 15, 'RegistMd5IndexMsg', 'routes: "r"'),
    ('send_reg_md5_index', ('', 'm', 0), 15, 'RegistMd5IndexMsg', 'routes: ""\nmd5_idx {\n  md5: "m"\n  index: 0\n}'),
    ('send_update_game_load', (0.5,), 16, 'GameLoad', 'load: 0.5'),
    ('send_update_game_load', (3,), 16, 'GameLoad', 'load: 3'),
    ('send_gate_method', ('', ''), 17, 'GateMessage', 'method {\n  md5: ""\n}'),
    ('send_service_message', ('r', 'i', 'm', 0, 'p'), 18, 'ServiceMessage',
     'entity_msg {\n  routes: "r"\n  id: "i"\n  method {\n    md5: "m"\n  }\n  parameters: "p"\n}'),
    ('send_forward_service_message', ('st', 5, '', 'i', '', -1, ''), 19, 'ServiceMessage',
     'entity_msg {\n  id: "i"\n  method {\n    index: -1\n  }\n}\nservice_id {\n  service_type: "st"\n}\nhash_key: 5'),
    ('send_create_remote_entity', ('', '', 2, '', ''), 20, 'EntityInfo', 'type {\n  index: 2\n}'),
    ('send_game_callback', (1, 2, True, '', ''), 21, 'Gate2GameReturnVal',
     'type: GATE2GAME_ENTITY_MSG\ncallback_id: 2\nreturn_status: true'),
]

CLIENT_INCOMING = [
    (0, 'ConnectServerReply', 'routes: %s type: CONNECTED entityid: "e" extramsg: "x"' % quoted(R),
     ('connect_reply', 's', 1, 'e', 'x')),
    (1, 'EntityInfo', 'routes: %s type { md5: "m" } id: "i" info: "f"' % quoted(R),
     ('create_entity', 's', 'm', -1, 'i', 'f')),
    (2, 'EntityInfo', 'routes: %s' % quoted(R), ('destroy_entity', 's', '', -1, '', '')),
    (3, 'ClientInfo', 'clientid: "c" sessionid: "own" gateid: "g"', ('disconnect_client', 'own')),
    (4, 'EntityMessage', 'routes: %s id: "i" method { index: 3 } parameters: "p"' % quoted(R),
     ('entity_message', 's', 'i', '', 3, 'p')),
    (5, 'SoulMessage', 'routes: %s content: "x"' % quoted(R), ('soul_message', 's', 'x')),
    (6, 'IndexedSoulMessage', 'routes: %s index: 3000000000' % quoted(R),
     ('indexed_soul_message', 's', 3000000000L, 0, '')),
    (7, 'GlobalEntityMessage', 'target: "t" method { md5: "m" }', ('global_entity_message', 't', 'm', -1, '')),
    (8, 'OutBandInfo', 'routes: %s message: "m"' % quoted(R), ('chat_to_client', 's', 'm')),
    (9, 'ClientBindMsg', BIND, ('pre_transfer_client', 'h', 1, 'c', 's', 'g', 'sh', 2, 3, True, 4, 'e')),
    (10, 'ClientBindMsg', BIND,
     ('bind_client_to_game', encode(M + 'ClientInfo', 'ip: "h" port: 1 clientid: "c" sessionid: "s" gateid: "g"'),
      'h', 1, 'c', 's', 'g', 'sh', 2, 3, True, 4, 'e')),
    (11, 'EntityMessage', 'routes: %s id: "i" method { md5: "m" } parameters: "p"' % quoted(H),
     ('forward_entity_message', 'dh', 7, H, 'de', 'm', -1, 'p')),
    (12, 'AsyncResponse', 'serverinfo { ip: "h" port: 3 } async_gid: 4 ret_code: 5 ret_data: "d"',
     ('forward_async_response', 'h', 3, 4, 5, 'd')),
    (13, 'RealEntityCreateInfo', REAL, REAL_CALL),
    (14, 'EntityMailbox', 'entityid: "e" serverinfo { ip: "h" port: 1 sid: 2 banclient: true host_num: 3 }',
     ('real_entity_created', 'e', 'h', 1, 2, True, 3)),
    (15, 'RegistMd5IndexMsg', 'routes: %s md5_idx { index: 5 }' % quoted(R), ('reg_md5_index', 's', '', 5)),
    (16, 'GameLoad', 'load: 0.25', ('update_game_load', 0.25)),
    (17, 'GateMessage', 'method { md5: "m" index: 4 }', ('gate_method', 'm', '')),
    (18, 'ServiceMessage', 'entity_msg { routes: %s id: "i" method { md5: "m" } } service_id { service_type: "st" } '
     'hash_key: 3' % quoted(R), ('service_message', 's', 'i', 'm', -1, '')),
    (19, 'ServiceMessage', 'entity_msg { routes: %s id: "i" method { index: 2 } parameters: "p" } '
     'service_id { service_type: "st" } hash_key: 3' % quoted(H),
     ('forward_service_message', 'st', 3, H, 'i', '', 2, 'p')),
    (20, 'EntityInfo', 'routes: "r" type { index: 1 }', ('create_remote_entity', 'r', '', 1, '', '')),
    (21, 'Gate2GameReturnVal', 'type: NO_SUCH_CALLBACK callback_id: 1 return_status: true',
     ('game_callback', 0, 1, True, '', '')),
]

CLIENT_BUILDERS = [
    ('send_connect_server', ('', 0, '', '', ''), 0, 'ConnectServerRequest', 'type: NEW_CONNECTION'),
    ('send_connect_server', ('r', 3, 'd', 'e', 'a'), 0, 'ConnectServerRequest',
     'routes: "r"\ntype: CONNECT_SOUL\ndeviceid: "d"\nentityid: "e"\nauthmsg: "a"'),
    # Here the index travels only when positive.
    ('send_entity_message', ('', 'i', '', -3, ''), 1, 'EntityMessage', 'id: "i"'),
    ('send_entity_message', ('r', 'i', 'm', 5, 'p'), 1, 'EntityMessage',
     'routes: "r"\nid: "i"\nmethod {\n  md5: "m"\n  index: 5\n}\nparameters: "p"'),
    ('send_soul_message', ('', ''), 2, 'SoulMessage', 'routes: ""\ncontent: ""'),
    ('send_client_lose_connection', ('h', 0, 'c', 's', 'g'), 3, 'ClientInfo',
     'ip: "h"\nclientid: "c"\nsessionid: "s"\ngateid: "g"'),
    ('send_client_lose_connection', ('', -1, '', '', ''), 3, 'ClientInfo', 'clientid: ""\nsessionid: ""\ngateid: ""'),
    ('send_pre_transfer_client_callback', ('', 8, 'c', 's', 'g', False), 4, 'GateReturnVal',
     'clientinfo {\n  port: 8\n  clientid: "c"\n  sessionid: "s"\n  gateid: "g"\n}\nreturn_status: false'),
    ('send_forward_entity_message', ('', 'i', '', 1, ''), 5, 'EntityMessage', 'id: "i"\nmethod {\n  index: 1\n}'),
    ('send_remote_async_response', ('h', 1, 2, 3, ''), 6, 'AsyncResponse',
     'serverinfo {\n  ip: "h"\n  port: 1\n}\nasync_gid: 2\nret_code: 3\nret_data: ""'),
    ('send_gate_callback', (2, 3, False, '', ''), 7, 'Gate2GameReturnVal', 'type: CREATE_ENTITY\ncallback_id: 3'),
    ('send_gate_callback', (0, 3, True, 'v', 'e'), 7, 'Gate2GameReturnVal',
     'type: NO_SUCH_CALLBACK\ncallback_id: 3\nreturn_status: true\nreturn_val: "v"\nerror_msg: "e"'),
    ('send_reg_gateserver', ('', ''), 8, 'GateInfo', 'gateid: ""\ngateconfig: ""'),
    ('send_unbind_client_from_game', ('h', 2, 'c', 's', 'g'), 9, 'ClientInfo',
     'ip: "h"\nport: 2\nclientid: "c"\nsessionid: "s"\ngateid: "g"'),
    # Here a server's port must be positive.
    ('send_create_real_entity', ('d', -1, 0, False, 0, 's', 4, 1, True, 2, 'r', 't', 'p', '', 'ci'), 10,
     'RealEntityCreateInfo', 'src_srv {\n  ip: "s"\n  port: 4\n  sid: 1\n  banclient: true\n  host_num: 2\n}\n'
     'real_entityid: "r"\nreal_class_type: "t"\npre_transfer_entityid: "p"\nclientinfocache: "ci"'),
    ('send_real_entity_created', ('e', '', 5, 0, False, 0), 11, 'EntityMailbox', 'entityid: "e"'),
    ('send_reg_md5_index', ('r', 'm', -1), 12, 'RegistMd5IndexMsg', 'routes: "r"\nmd5_idx {\n  md5: "m"\n}'),
    ('send_indexed_soul_message', ('', 7, 1, ''), 13, 'IndexedSoulMessage', 'index: 7\nunit_id: 1'),
    ('send_indexed_soul_message', ('r', -1, 0, 'b'), 13, 'IndexedSoulMessage',
     'routes: "r"\nindex: 4294967295\nbin_parm: "b"'),
    ('send_service_message', ('r', 'st', 'sid', 'i', 'm', 0, ''), 14, 'ServiceMessage',
     'entity_msg {\n  routes: "r"\n  id: "i"\n  method {\n    md5: "m"\n  }\n}\nservice_id {\n  service_type: "st"\n'
     '  id: "sid"\n}'),
    ('send_forward_service_message', ('', '', '', 'i', '', 2, 'p'), 15, 'ServiceMessage',
     'entity_msg {\n  id: "i"\n  method {\n    index: 2\n  }\n  parameters: "p"\n}\nservice_id {\n  service_type: ""\n'
     '  id: ""\n}'),
    ('send_create_remote_entity', ('', '', -1, '', ''), 16, 'EntityInfo', 'type {\n  index: -1\n}'),
]


class RoutesChecks(object):
    OWNER = None

    def feed(self, index, kind, text):
        self.assertTrue(links.feed(self.link, frame(index, encode(M + kind, text))))
        run_queued()

    def check_bad_routes(self, index, kind, method, routes_field='routes: %s'):
        for routes, shown in [('', ''), ('\x0a\xff', '0aff'), ('\x0a' * 100, '0a' * 64 + '... (100 bytes)')]:
            text = 'id: "i" method { md5: "m" }' if kind == 'EntityMessage' else 'message: "m"'
            if kind == 'ServiceMessage':
                text = 'entity_msg { routes: %s id: "i" method { md5: "m" } }' % quoted(routes)
            else:
                text = (routes_field % quoted(routes)) + ' ' + text
            log_messages()
            self.feed(index, kind, text)
            self.assertEqual(self.handler.calls, [], routes)
            self.assertEqual(log_messages(), ['%s::%s routes parse error %s' % (self.OWNER, method, shown)])


class GateGameServiceTest(LinkTest, RoutesChecks):
    KIND = zorodero.service_type.gate_game
    OWNER = 'async::mb_gate_game_service'

    def test_every_call_reaches_the_handler(self):
        self.check_incoming(M, SERVICE_INCOMING)

    def test_every_call_sent_sets_what_its_rule_says(self):
        self.check_builders(M, SERVICE_BUILDERS)

    def test_routes_that_do_not_decode_are_logged_and_call_nothing(self):
        self.check_bad_routes(1, 'EntityMessage', 'entity_message')

    def test_create_real_entity_logs_what_it_misses_and_still_sends(self):
        log_messages()
        self.assertIs(self.handler.dispatch_rpc('send_create_real_entity', '', 1, 0, False, 0, 's', 0, 0, False, 0,
                                                'r', 't', 'p', '', ''), True)
        [(index, body)] = sent(self.link)
        self.assertEqual((index, fields(M + 'RealEntityCreateInfo', body)),
                         (13, ['real_entityid: "r"', 'real_class_type: "t"', 'pre_transfer_entityid: "p"']))
        self.assertTrue(decode(M + 'RealEntityCreateInfo', body)[1])
        lines = log_messages()
        self.assertEqual([line.split(' 0x')[0] for line in lines],
                         ['async::mb_gate_game_service::send_create_real_entity'] * 3)
        self.assertEqual([line.split(' ', 2)[2] for line in lines],
                         ['error dst ip/port', 'error src ip/port', 'error client id'])

    def test_a_wrong_kind_or_too_few_arguments_raise_and_send_nothing(self):
        with self.assertRaises(TypeError):
            self.handler.dispatch_rpc('send_chat_to_client', 1, 'm')
        with self.assertRaises(IndexError):
            self.handler.dispatch_rpc('send_chat_to_client', 'r')
        self.assertIs(self.handler.dispatch_rpc('send_chat_to_client', 'r', 'm', 'beyond'), True)
        self.assertEqual(len(sent(self.link)), 1)
        self.assertIs(self.handler.dispatch_rpc('send_chat_to_client ', 'r', 'm'), False)
        self.assertIs(self.handler.dispatch_rpc('Send_chat_to_client', 'r', 'm'), False)


class GateGameClientTest(LinkTest, RoutesChecks):
    KIND = zorodero.service_type.gate_game_client
    OWNER = 'async::mb_gate_game_client'

    def test_every_call_reaches_the_handler(self):
        self.check_incoming(M, CLIENT_INCOMING)

    def test_every_call_sent_sets_what_its_rule_says(self):
        self.check_builders(M, CLIENT_BUILDERS)

    def test_bound_routes_parse_as_the_clients_info(self):
        self.feed(10, 'ClientBindMsg', BIND)
        routes = self.handler.calls[0][1]
        self.assertEqual(fields(M + 'ClientInfo', routes),
                         ['ip: "h"', 'port: 1', 'clientid: "c"', 'sessionid: "s"', 'gateid: "g"'])
        # Handed back as the routes of a call about that client, they name its session.
        del self.handler.calls[:]
        self.feed(5, 'SoulMessage', 'routes: %s content: "x"' % quoted(routes))
        self.assertEqual(self.handler.calls, [('soul_message', 's', 'x')])

    def test_routes_that_do_not_decode_are_logged_and_call_nothing(self):
        self.check_bad_routes(8, 'OutBandInfo', 'chat_to_client')
        self.check_bad_routes(18, 'ServiceMessage', 'service_message')
        # Forwarded traffic carries a header whose mailbox lacks its required entity id.
        log_messages()
        self.feed(11, 'EntityMessage', 'routes: %s id: "i" method { md5: "m" }' %
                  quoted(encode(M + 'ForwardMessageHeader', 'async_gid: 1 dstmb { }')))
        self.assertEqual(self.handler.calls, [])
        self.assertEqual(log_messages(),
                         ['async::mb_gate_game_client::forward_entity_message routes parse error 08012200'])

    def test_a_handler_without_the_method_prints_and_the_next_call_runs(self):
        class Partial(zorodero.rpc_handler):
            def __init__(self):
                zorodero.rpc_handler.__init__(self, zorodero.service_type.gate_game_client)
                self.loads = []

            def update_game_load(self, load):
                self.loads.append(load)
        handler = Partial()
        self.assertTrue(links.set_handler(self.link, handler))
        with PrintedErrors() as printed:
            self.assertTrue(links.feed(self.link, frame(3, encode(M + 'ClientInfo', CLIENT)) +
                                       frame(16, encode(M + 'GameLoad', 'load: 2.5'))))
            run_queued()
        self.assertIn('AttributeError', printed.text())
        self.assertEqual(handler.loads, [2.5])


if __name__ == '__main__':
    unittest.main()
