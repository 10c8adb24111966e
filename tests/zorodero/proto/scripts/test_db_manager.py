# Both ends of the database protocol on recorded connections: every incoming row fed a frame that
# protoc encodes, every outgoing row's frame read back with protoc; expected values written from
# the protocol's tables.
import sys
import unittest

import zorodero
from service_peer import LinkTest, log_messages, sent

M = 'mobile.server.'

# The manager's side: (method index, request, protoc's text, the handler's call).
MANAGER_INCOMING = [
    (0, 'ServerInfo', 'ip: "10.0.0.1" port: 4000 sid: 3 banclient: true host_num: 2 server_type: "game" group: "g"',
     ('reg_client', '10.0.0.1', 4000, 3, True, 2, 'game', 'g')),
    (0, 'ServerInfo', 'ip: "" port: 0', ('reg_client', '', 0, 0, False, 0, '', '')),
    (1, 'FindDocRequest', 'db: "d" collection: "c" query: "q"',
     ('db_find_doc', -1, 'd', 'c', 'q', '', 1, False, '', '', 0, '', '')),
    (1, 'FindDocRequest', 'callback_id: 7 db: "d" collection: "c" query: "q" fields: "f" limit: 0 seqflag: true '
     'seq_key: "k" sort: "s" read_pref: 2 hint: "h" skip: "10"',
     ('db_find_doc', 7, 'd', 'c', 'q', 'f', 0, True, 'k', 's', 2, 'h', '10')),
    (2, 'UpdateDocRequest', 'callback_id: 1 db: "d" collection: "c" query: "q" doc: "x" upset: true multi: true '
     'seq_key: "k"', ('db_update_doc', 1, 'd', 'c', 'q', 'x', True, True, False, 'k')),
    (3, 'DeleteDocRequest', 'db: "d" collection: "c" query: "q"', ('db_delete_doc', -1, 'd', 'c', 'q', False, '')),
    (4, 'InsertDocRequest', 'callback_id: 2 db: "d" collection: "c" doc: "x\\000y" seqflag: true seq_key: "k"',
     ('db_insert_doc', 2, 'd', 'c', 'x\x00y', True, 'k')),
    (5, 'CountDocRequest', 'db: "d" collection: "c"', ('db_count_doc', -1, 'd', 'c', '')),
    (6, 'FindAndModifyDocRequest', 'callback_id: 3 db: "d" collection: "c" query: "q" fields: "f" update: "u" '
     'upsert: true new: true seqflag: true seq_key: "k"',
     ('db_find_and_modify_doc', 3, 'd', 'c', 'q', 'u', 'f', True, True, True, 'k')),
    (7, 'RunProcedureRequest', 'db: "d" proc: "p" args: "a" kwargs: "k"', ('db_run_procedure', -1, 'd', 'p', 'a', 'k')),
    (8, 'OperIndexRequest', 'callback_id: 4 db: "d" collection: "c" type: DROP query: "q" desc: "x"',
     ('db_oper_index', 4, 'd', 'c', 1, 'q', 'x')),
    (9, 'CreateCollectionRequest', 'db: "d" collection: "c" operations: "o"',
     ('db_create_collection', -1, 'd', 'c', 'o')),
    (10, 'Void', '', ('db_reload_proc',)),
    (11, 'CallDBRequest', 'method: "m" args: "a"', ('call_db_method', 'm', 'a', -1)),
]

# (dispatch name, script arguments, method index sent, message, protoc's text of what is set).
MANAGER_BUILDERS = [
    ('send_db_status', (2,), 0, 'DbStatusMessage', 'status: BUSY'),
    ('send_db_status', (7,), 0, 'DbStatusMessage', '1: 7'),
    ('send_db_find_doc_reply', (5, True, []), 1, 'FindDocReply', 'callback_id: 5\nstatus: true'),
    ('send_db_find_doc_reply', (-1, False, ['a', 'b', 'c']), 1, 'FindDocReply',
     'callback_id: -1\nstatus: false\ndocs: "a"\ndocs: "b"\ndocs: "c"'),
    ('send_db_find_doc_reply', (0, True, ('x',)), 1, 'FindDocReply', 'callback_id: 0\nstatus: true\ndocs: "x"'),
    ('send_db_update_doc_reply', (0, True), 2, 'UpdateDocReply', 'status: true'),
    ('send_db_update_doc_reply', (7, True), 2, 'UpdateDocReply', 'callback_id: 7\nstatus: true'),
    ('send_db_delete_doc_reply', (-3, False), 3, 'DeleteDocReply', 'status: false'),
    ('send_db_insert_doc_reply', (1, True, None), 4, 'InsertDocReply', 'callback_id: 1\nstatus: true'),
    ('send_db_insert_doc_reply', (1, True, ''), 4, 'InsertDocReply', 'callback_id: 1\nstatus: true'),
    ('send_db_insert_doc_reply', (0, True, 'id'), 4, 'InsertDocReply', 'status: true\ninsert_id: "id"'),
    ('send_db_count_doc_reply', (0, True, 12), 5, 'CountDocReply', 'callback_id: 0\nstatus: true\ncount: 12'),
    ('send_db_find_and_modify_doc_reply', (2, True, ''), 6, 'FindAndModifyDocReply', 'callback_id: 2\nstatus: true'),
    ('send_db_find_and_modify_doc_reply', (2, True, 'd'), 6, 'FindAndModifyDocReply',
     'callback_id: 2\nstatus: true\ndoc: "d"'),
    ('send_db_run_procedure_reply', (0, False, 'r'), 7, 'RunProcedureReply', 'status: false\ndoc: "r"'),
    ('send_db_oper_index_reply', (9, True), 8, 'OperIndexReply', 'callback_id: 9\nstatus: true'),
    ('send_db_create_collection_reply', (3, 1), 9, 'CreateCollectionReply', 'callback_id: 3\nstatus: ALREADY_EXISTED'),
    ('send_db_create_collection_reply', (0, 5), 9, 'CreateCollectionReply', '2: 5'),
    ('send_call_db_method_reply', (0, ''), 10, 'CallDBResponse', 'callback_id: 0\nargs: ""'),
]

CLIENT_INCOMING = [
    (0, 'DbStatusMessage', 'status: CONNECTION_FAILED', ('db_status', 1)),
    (1, 'FindDocReply', 'callback_id: 3 status: true', ('db_find_doc_reply', 3, True, [])),
    (1, 'FindDocReply', 'callback_id: 3 status: false docs: "a" docs: "b"',
     ('db_find_doc_reply', 3, False, ['a', 'b'])),
    (2, 'UpdateDocReply', 'status: true', ('db_update_doc_reply', -1, True)),
    # The delete reply reaches the update reply's method.
    (3, 'DeleteDocReply', 'callback_id: 4 status: false', ('db_update_doc_reply', 4, False)),
    (4, 'InsertDocReply', 'callback_id: 5 status: true insert_id: "i"', ('db_insert_doc_reply', 5, True, 'i')),
    (5, 'CountDocReply', 'callback_id: 6 status: true count: 9', ('db_count_doc_reply', 6, True, 9)),
    (6, 'FindAndModifyDocReply', 'status: true', ('db_find_and_modify_doc_reply', -1, True, '')),
    (7, 'RunProcedureReply', 'callback_id: 1 status: false doc: "r"', ('db_run_procedure_reply', 1, False, 'r')),
    (8, 'OperIndexReply', 'status: true', ('db_oper_index_reply', -1, True)),
    (9, 'CreateCollectionReply', 'callback_id: 2 status: CREATE_FAILED', ('db_create_collection_reply', 2, 2)),
    (10, 'CallDBResponse', 'callback_id: 0 args: "a"', ('call_db_method_reply', 0, 'a')),
]

CLIENT_BUILDERS = [
    ('send_reg_client', ('1.2.3.4', 4000, 0, False, 0, '', ''), 0, 'ServerInfo',
     'ip: "1.2.3.4"\nport: 4000\nsid: 0\nbanclient: false\nhost_num: 0\nserver_type: ""\ngroup: ""'),
    ('send_db_find_doc', (-1, 'd', 'c', 'q', '', -1, False, '', '', 0, '', ''), 1, 'FindDocRequest',
     'db: "d"\ncollection: "c"\nquery: "q"'),
    # The eighth argument is sort and the ninth seq_key.
    ('send_db_find_doc', (7, 'd', 'c', 'q', 'f', 0, True, 's', 'k', 2, 'h', 'sk'), 1, 'FindDocRequest',
     'callback_id: 7\ndb: "d"\ncollection: "c"\nquery: "q"\nfields: "f"\nlimit: 0\nseqflag: true\nseq_key: "k"\n'
     'sort: "s"\nread_pref: 2\nhint: "h"\nskip: "sk"'),
    ('send_db_update_doc', (0, 'd', 'c', 'q', 'x', False, True, False, ''), 2, 'UpdateDocRequest',
     'db: "d"\ncollection: "c"\nquery: "q"\ndoc: "x"\nmulti: true'),
    ('send_db_delete_doc', (5, 'd', 'c', 'q', True, 'k'), 3, 'DeleteDocRequest',
     'callback_id: 5\ndb: "d"\ncollection: "c"\nquery: "q"\nseqflag: true\nseq_key: "k"'),
    ('send_db_insert_doc', (0, 'd', 'c', 'x', False, ''), 4, 'InsertDocRequest', 'db: "d"\ncollection: "c"\ndoc: "x"'),
    ('send_db_count_doc', (1, 'd', 'c', ''), 5, 'CountDocRequest', 'callback_id: 1\ndb: "d"\ncollection: "c"'),
    # The fifth argument is update and the sixth fields.
    ('send_db_find_and_modify_doc', (2, 'd', 'c', 'q', 'u', 'f', True, False, True, 'k'), 6,
     'FindAndModifyDocRequest', 'callback_id: 2\ndb: "d"\ncollection: "c"\nquery: "q"\nfields: "f"\nupdate: "u"\n'
     'upsert: true\nseqflag: true\nseq_key: "k"'),
    ('send_db_run_procedure', (0, 'd', 'p', '', ''), 7, 'RunProcedureRequest', 'db: "d"\nproc: "p"'),
    ('send_db_run_procedure', (4, 'd', 'p', 'a', 'k'), 7, 'RunProcedureRequest',
     'callback_id: 4\ndb: "d"\nproc: "p"\nargs: "a"\nkwargs: "k"'),
    ('send_db_oper_index', (3, 'd', 'c', 7, '', ''), 8, 'OperIndexRequest',
     'callback_id: 3\ndb: "d"\ncollection: "c"\n4: 7'),
    ('send_db_oper_index', (0, 'd', 'c', 2, 'q', 'x'), 8, 'OperIndexRequest',
     'db: "d"\ncollection: "c"\ntype: RESET\nquery: "q"\ndesc: "x"'),
    ('send_db_create_collection', (0, 'd', 'c', 'o'), 9, 'CreateCollectionRequest',
     'db: "d"\ncollection: "c"\noperations: "o"'),
    ('send_call_db_method', ('m', 'a', 0), 11, 'CallDBRequest', 'method: "m"\nargs: "a"'),
    ('send_call_db_method', ('m', '', 6), 11, 'CallDBRequest', 'method: "m"\nargs: ""\ncallback_id: 6'),
    ('send_db_reload_proc', ('ignored', 1), 10, 'Void', ''),
]


class DbManagerTest(LinkTest):
    KIND = zorodero.service_type.dbmanager

    def test_every_request_reaches_the_handler(self):
        self.check_incoming(M, MANAGER_INCOMING)

    def test_every_reply_sets_what_its_rule_says(self):
        self.check_builders(M, MANAGER_BUILDERS)

    def test_a_bad_element_raises_and_sends_nothing(self):
        for name, args, error in [('send_db_find_doc_reply', (1, True, ['a', 1]), TypeError),
                                  ('send_db_find_doc_reply', (1, True, 5), TypeError),
                                  ('send_db_insert_doc_reply', (1, True), IndexError),
                                  ('send_db_status', ('x',), TypeError)]:
            with self.assertRaises(error):
                self.handler.dispatch_rpc(name, *args)
            self.assertEqual(sent(self.link), [], name)

    def test_an_unconverted_insert_id_leaves_no_error_behind(self):
        self.assertIs(self.handler.dispatch_rpc('send_db_insert_doc_reply', 1, True, 3), True)
        self.assertEqual(sys.exc_info(), (None, None, None))
        self.assertEqual(len(sent(self.link)), 1)

    def test_the_peers_method_names_are_no_dispatch_names(self):
        self.assertIs(self.handler.dispatch_rpc('db_find_doc', 1), False)
        self.assertIs(self.handler.dispatch_rpc('send_db_find_doc', 1), False)
        lines = log_messages()
        for line, name in zip(lines, ['db_find_doc', 'send_db_find_doc']):
            self.assertTrue(line.startswith(
                'async::rpc_service<class async::async_connection,class mobile::server::IDbManager,class '
                'mobile::server::IDbManagerClient_Stub,class async::mb_db_manager>::dispatch_rpc 0x'), line)
            self.assertTrue(line.endswith(' wrong method: ' + name), line)
        self.assertEqual(len(lines), 2)
        self.assertEqual(sent(self.link), [])


class DbManagerClientTest(LinkTest):
    KIND = zorodero.service_type.dbmanager_client

    def test_every_reply_reaches_the_handler(self):
        self.check_incoming(M, CLIENT_INCOMING)

    def test_every_request_sets_what_its_rule_says(self):
        self.check_builders(M, CLIENT_BUILDERS)

    def test_too_few_arguments_raise_and_send_nothing(self):
        with self.assertRaises(IndexError):
            self.handler.dispatch_rpc('send_db_find_doc', *CLIENT_BUILDERS[1][1][:11])
        with self.assertRaises(TypeError):
            self.handler.dispatch_rpc('send_db_count_doc', 1, 'd', 2, '')
        self.assertEqual(sent(self.link), [])


if __name__ == '__main__':
    unittest.main()
