# Both ends of the game manager protocol on recorded connections: every incoming row fed a frame
# that protoc encodes, every outgoing row's frame read back with protoc; expected values written
# from the protocol's tables.
import unittest

import zorodero
from service_peer import LinkTest, sent

M = 'mobile.server.'
NO_MAILBOX = ('', '', 0, 0, False, 0, '', '')

MANAGER_INCOMING = [
    (0, 'Script', 'script_content: "print 1"', ('run_script', 'print 1')),
    (1, 'CtrlType', 'op: CLOSE_GATE', ('server_ctrl', 4)),
    (2, 'CtrlMessage', 'method: "m"', ('gamemanager_message', 'm', '')),
    (3, 'Void', '', ('reg_dbmanager',)),
    (4, 'Void', '', ('get_gameservers_info',)),
    (5, 'ServerInfo', 'ip: "h" port: 5 sid: 1 banclient: true host_num: 3 server_type: "t" group: "g"',
     ('reg_gameserver', 'h', 5, 1, True, 3, 't', 'g')),
    (6, 'GlobalEntityRegMsg', 'entity_uniq_name: "n"', ('reg_entity_mailbox', -1, 'n') + NO_MAILBOX + (False,)),
    (6, 'GlobalEntityRegMsg', 'callback_id: 2 entity_uniq_name: "n" mailbox { entityid: "e" serverinfo { ip: "h" '
     'port: 7 sid: 1 banclient: true host_num: 2 server_type: "t" group: "g" } } override: true',
     ('reg_entity_mailbox', 2, 'n', 'e', 'h', 7, 1, True, 2, 't', 'g', True)),
    (7, 'GlobalEntityRegMsg', 'callback_id: 2 entity_uniq_name: "n" mailbox { entityid: "e" } override: true',
     ('unreg_entity_mailbox', 'n', 'e')),
    (8, 'EntityMessage', 'id: "i" method { md5: "m" }', ('forward_entity_message', '', 'i', 'm', -1, '')),
    (9, 'AsyncResponse', 'serverinfo { ip: "h" port: 9 sid: 4 } async_gid: 1 ret_code: -2 ret_data: "d"',
     ('forward_async_response', 'h', 9, 1, -2, 'd')),
    (10, 'GlobalEntityMessage', 'target: "t" method { index: 3 } parameters: "p"',
     ('global_entity_message', 't', '', 3, 'p')),
    (11, 'GlobalMessage', '', ('global_message', '')),
    (12, 'GlobalData', 'key: "k" value: "v"', ('global_data', 'k', 'v')),
    (13, 'GlobalData', 'key: "k"', ('del_global_data', 'k', '')),
    (14, 'EntityInfo', '', ('create_entity', '', '', -1, '', '')),
    (15, 'GmReturnVal', 'type: CREATE_ENTITY callback_id: 5 return_status: true return_val: "r" error_msg: "e"',
     ('game_callback', 3, 5, True, 'r', 'e')),
    (16, 'Void', '', ('keep_alive_ack',)),
    (17, 'ServerMethod', 'server_type: 2 method: "m" params: "p"', ('server_method', 2, 'm', 'p')),
]

SERVER_EMPTY_MAILBOX = 'mailbox {\n  serverinfo {\n    banclient: false\n    host_num: 0\n    server_type: ""\n' \
    '    group: ""\n  }\n}'

MANAGER_BUILDERS = [
    ('send_send_gameserver_info', ([('1.2.3.4', 4000, 0, False, 1, 'game', 'g')],), 0, 'GameServerInfos',
     'gameservers {\n  ip: "1.2.3.4"\n  port: 4000\n  banclient: false\n  host_num: 1\n  server_type: "game"\n'
     '  group: "g"\n}'),
    ('send_send_gameserver_info', ([('a', 1, 3, True, 0, '', ''), ['b', 2, 0, False, 0, 't', '']],), 0,
     'GameServerInfos', 'gameservers {\n  ip: "a"\n  port: 1\n  sid: 3\n  banclient: true\n  host_num: 0\n'
     '  server_type: ""\n  group: ""\n}\ngameservers {\n  ip: "b"\n  port: 2\n  banclient: false\n  host_num: 0\n'
     '  server_type: "t"\n  group: ""\n}'),
    ('send_send_gameserver_info', ([],), 0, 'GameServerInfos', ''),
    ('send_server_method', (1, '', ''), 1, 'ServerMethod', 'server_type: 1'),
    ('send_server_method', (0, 'm', 'p'), 1, 'ServerMethod', 'server_type: 0\nmethod: "m"\nparams: "p"'),
    # Incomplete: the always-present mailbox lacks its entity id, ip and port.
    ('send_reg_entity_mailbox', (0, 'n', '', '', 0, 0, False, 0, '', '', False), 2, 'GlobalEntityRegMsg',
     'entity_uniq_name: "n"\n' + SERVER_EMPTY_MAILBOX),
    ('send_reg_entity_mailbox', (4, 'n', 'e', 'h', 7, 2, True, 3, 't', 'g', True), 2, 'GlobalEntityRegMsg',
     'callback_id: 4\nentity_uniq_name: "n"\nmailbox {\n  entityid: "e"\n  serverinfo {\n    ip: "h"\n    port: 7\n'
     '    sid: 2\n    banclient: true\n    host_num: 3\n    server_type: "t"\n    group: "g"\n  }\n}\noverride: true'),
    ('send_reg_entity_mailbox', (0, 'n', 'e', 'h', -1, 0, False, 0, 't', 'g', False), 2, 'GlobalEntityRegMsg',
     'entity_uniq_name: "n"\nmailbox {\n  entityid: "e"\n  serverinfo {\n    ip: "h"\n    banclient: false\n'
     '    host_num: 0\n    server_type: "t"\n    group: "g"\n  }\n}'),
    ('send_unreg_entity_mailbox', ('n', ''), 3, 'GlobalEntityRegMsg', 'entity_uniq_name: "n"'),
    ('send_unreg_entity_mailbox', ('n', 'e'), 3, 'GlobalEntityRegMsg',
     'entity_uniq_name: "n"\nmailbox {\n  entityid: "e"\n}'),
    ('send_server_ctrl', (4,), 4, 'CtrlType', 'op: CLOSE_GATE'),
    ('send_server_ctrl_message', ('m', ''), 5, 'CtrlMessage', 'method: "m"\nparameters: ""'),
    ('send_remote_entity_message', ('', 'i', '', 5, ''), 6, 'EntityMessage', 'id: "i"\nmethod {\n  index: 5\n}'),
    ('send_remote_entity_message', ('r', 'i', 'm', 0, 'p'), 6, 'EntityMessage',
     'routes: "r"\nid: "i"\nmethod {\n  md5: "m"\n}\nparameters: "p"'),
    ('send_remote_async_response', ('', 0, 0, 0, ''), 7, 'AsyncResponse',
     'serverinfo {\n  ip: ""\n  port: 0\n}\nasync_gid: 0\nret_code: 0\nret_data: ""'),
    ('send_global_entity_message', ('t', '', -2, ''), 8, 'GlobalEntityMessage',
     'target: "t"\nmethod {\n  index: -2\n}'),
    ('send_global_message', ('',), 9, 'GlobalMessage', ''),
    ('send_global_message', ('m',), 9, 'GlobalMessage', 'message: "m"'),
    ('send_global_data', ('k', ''), 10, 'GlobalData', 'key: "k"'),
    ('send_del_global_data', ('k', 'v'), 11, 'GlobalData', 'key: "k"\nvalue: "v"'),
    ('send_create_entity', ('', '', 0, '', ''), 12, 'EntityInfo', ''),
    ('send_create_entity', ('r', 'm', -1, 'i', 'f'), 12, 'EntityInfo',
     'routes: "r"\ntype {\n  md5: "m"\n  index: -1\n}\nid: "i"\ninfo: "f"'),
    ('send_gamemanager_callback', (2, 5, False, '', ''), 13, 'GmReturnVal', 'type: FORWARD_ENTITY_MSG\ncallback_id: 5'),
    ('send_gamemanager_callback', (9, 0, True, 'r', 'e'), 13, 'GmReturnVal',
     'callback_id: 0\nreturn_status: true\nreturn_val: "r"\nerror_msg: "e"\n1: 9'),
    ('send_run_script', ('x',), 14, 'Script', 'script_content: "x"'),
    ('send_keep_alive', ('anything', 1), 15, 'Void', ''),
]

CLIENT_INCOMING = [
    (0, 'GameServerInfos', 'gameservers { ip: "a" port: 1 sid: 2 banclient: true host_num: 3 server_type: "t" '
     'group: "g" } gameservers { ip: "b" port: 4 } gameservers { ip: "c" port: 5 group: "x" }',
     ('send_gameserver_info', [('a', 1, 2, True, 3, 't', 'g'), ('b', 4, 0, False, 0, '', ''),
                               ('c', 5, 0, False, 0, '', 'x')])),
    (0, 'GameServerInfos', '', ('send_gameserver_info', [])),
    (1, 'ServerMethod', '', ('server_method', 0, '', '')),
    (2, 'GlobalEntityRegMsg', 'entity_uniq_name: "n"', ('reg_entity_mailbox', -1, 'n') + NO_MAILBOX + (False,)),
    (3, 'GlobalEntityRegMsg', 'entity_uniq_name: "n" mailbox { entityid: "e" }', ('unreg_entity_mailbox', 'n', 'e')),
    (4, 'CtrlType', 'op: CLOSE_GATE', ('server_ctrl', 4)),
    (5, 'CtrlMessage', 'method: "m" parameters: "p"', ('server_ctrl_message', 'm', 'p')),
    (6, 'EntityMessage', 'routes: "r" id: "i" method { md5: "m" } parameters: "p"',
     ('remote_entity_message', 'r', 'i', 'm', -1, 'p')),
    (7, 'AsyncResponse', 'serverinfo { ip: "h" port: 2 sid: 8 } async_gid: 3 ret_code: 4 ret_data: "d"',
     ('remote_async_response', 'h', 2, 3, 4, 'd')),
    (8, 'GlobalEntityMessage', 'target: "t" method { md5: "m" index: 2 }', ('global_entity_message', 't', 'm', 2, '')),
    (9, 'GlobalMessage', 'message: "m"', ('global_message', 'm')),
    (10, 'GlobalData', 'key: "k"', ('global_data', 'k', '')),
    (11, 'GlobalData', 'key: "k" value: "v"', ('del_global_data', 'k', 'v')),
    (12, 'EntityInfo', 'routes: "r" type { index: 4 } id: "i" info: "f"', ('create_entity', 'r', '', 4, 'i', 'f')),
    (13, 'GmReturnVal', 'type: REG_ENTITY_MAILBOX callback_id: 6', ('gamemanager_callback', 1, 6, False, '', '')),
    (14, 'Script', 'script_content: "s"', ('run_script', 's')),
    (15, 'Void', '', ('keep_alive',)),
]

CLIENT_BUILDERS = [
    ('send_run_script', ('',), 0, 'Script', 'script_content: ""'),
    ('send_server_ctrl', (12,), 1, 'CtrlType', '1: 12'),
    ('send_gamemanager_message', ('m', ''), 2, 'CtrlMessage', 'method: "m"\nparameters: ""'),
    ('send_reg_dbmanager', ('x',), 3, 'Void', ''),
    ('send_get_gameservers_info', (), 4, 'Void', ''),
    ('send_reg_gameserver', ('h', 1, 0, False, 0, '', ''), 5, 'ServerInfo',
     'ip: "h"\nport: 1\nbanclient: false\nhost_num: 0\nserver_type: ""\ngroup: ""'),
    ('send_reg_gameserver', ('h', 1, 2, True, 3, 't', 'g'), 5, 'ServerInfo',
     'ip: "h"\nport: 1\nsid: 2\nbanclient: true\nhost_num: 3\nserver_type: "t"\ngroup: "g"'),
    # Here a port is sent when it is not 0.
    ('send_reg_entity_mailbox', (0, 'n', '', 'h', -1, 0, False, 0, '', '', False), 6, 'GlobalEntityRegMsg',
     'entity_uniq_name: "n"\nmailbox {\n  serverinfo {\n    ip: "h"\n    port: -1\n    banclient: false\n'
     '    host_num: 0\n    server_type: ""\n    group: ""\n  }\n}'),
    ('send_unreg_entity_mailbox', ('n', ''), 7, 'GlobalEntityRegMsg', 'entity_uniq_name: "n"'),
    ('send_forward_entity_message', ('', 'i', '', 0, ''), 8, 'EntityMessage', 'id: "i"'),
    ('send_forward_entity_message', ('', 'i', 'm', 0, ''), 8, 'EntityMessage', 'id: "i"\nmethod {\n  md5: "m"\n}'),
    ('send_forward_async_response', ('h', 2, 3, 4, 'd'), 9, 'AsyncResponse',
     'serverinfo {\n  ip: "h"\n  port: 2\n}\nasync_gid: 3\nret_code: 4\nret_data: "d"'),
    ('send_global_entity_message', ('t', 'm', 1, 'p'), 10, 'GlobalEntityMessage',
     'target: "t"\nmethod {\n  md5: "m"\n  index: 1\n}\nparameters: "p"'),
    ('send_global_message', ('',), 11, 'GlobalMessage', ''),
    ('send_global_data', ('k', 'v'), 12, 'GlobalData', 'key: "k"\nvalue: "v"'),
    ('send_del_global_data', ('k', ''), 13, 'GlobalData', 'key: "k"'),
    ('send_create_entity', ('', '', 3, '', ''), 14, 'EntityInfo', 'type {\n  index: 3\n}'),
    ('send_game_callback', (1, 2, False, '', ''), 15, 'GmReturnVal', 'type: REG_ENTITY_MAILBOX\ncallback_id: 2'),
    ('send_game_callback', (0, -1, True, 'v', 'e'), 15, 'GmReturnVal',
     'type: NO_SUCH_CALLBACK\ncallback_id: -1\nreturn_status: true\nreturn_val: "v"\nerror_msg: "e"'),
    ('send_keep_alive_ack', (1, 2, 3), 16, 'Void', ''),
    ('send_server_method', (3, '', ''), 17, 'ServerMethod', 'server_type: 3'),
]


class GameManagerTest(LinkTest):
    KIND = zorodero.service_type.gamemanager

    def test_every_call_reaches_the_handler(self):
        self.check_incoming(M, MANAGER_INCOMING)

    def test_every_call_sent_sets_what_its_rule_says(self):
        self.check_builders(M, MANAGER_BUILDERS)

    def test_a_bad_game_server_entry_raises_and_sends_nothing(self):
        good = ('a', 1, 0, False, 0, '', '')
        for servers, error in [([good, good[:6]], IndexError), ([good, 5], TypeError), (5, TypeError),
                               ([('a', 'x', 0, False, 0, '', '')], TypeError)]:
            with self.assertRaises(error):
                self.handler.dispatch_rpc('send_send_gameserver_info', servers)
            self.assertEqual(sent(self.link), [], servers)

    def test_the_prefix_is_not_doubled_for_the_peers_names(self):
        self.assertIs(self.handler.dispatch_rpc('send_gameserver_info', []), False)
        self.assertIs(self.handler.dispatch_rpc('run_script', 'x'), False)
        self.assertEqual(sent(self.link), [])


class GameManagerClientTest(LinkTest):
    KIND = zorodero.service_type.gamemanager_client

    def test_every_call_reaches_the_handler(self):
        self.check_incoming(M, CLIENT_INCOMING)

    def test_every_call_sent_sets_what_its_rule_says(self):
        self.check_builders(M, CLIENT_BUILDERS)


if __name__ == '__main__':
    unittest.main()
