# The login tunnel: the kept host, the order of OnMBGame's arguments, builders read back by protoc.
import unittest

import zorodero
import _zorodero_service_test as links
from service_peer import LinkTest, PrintedErrors, encode, fields, frame, sent, run_queued, log_messages

G = 'gt.mb.'
LOGIN = ('async::rpc_service<class async::async_connection,class gt::mb::MBClient,'
         'class gt::mb::MBService_Stub,class async::gt_login_service>')


def game_request(server, clientid, entityid, host, method, request):
    return ['server: "%s"' % server, 'clientid: "%s"' % clientid, 'entityid: "%s"' % entityid,
            'host: "%s"' % host, 'method: "%s"' % method, 'request: "%s"' % request]


class LoginServiceTest(LinkTest):
    KIND = zorodero.service_type.login
    def request_host(self):
        self.assertIs(self.handler.dispatch_rpc('send_mbgame_request', 's', 'c', 'e', 'm', 'r'), True)
        [(index, body)] = sent(self.link)
        self.assertEqual(index, 1)
        return fields(G + 'MBGameRequest', body)

    def received_registration(self, host):
        self.assertTrue(links.feed(self.link, frame(1, encode(G + 'RegMBGameRequest', 'host: "%s"' % host))))
        run_queued()

    def test_a_game_request_right_after_construction_carries_an_empty_host(self):
        self.assertEqual(self.request_host(), game_request('s', 'c', 'e', '', 'm', 'r'))

    def test_the_later_registration_wins(self):
        self.assertIs(self.handler.dispatch_rpc('send_reg_mb', 'sent.host'), True)
        self.assertEqual(sent(self.link), [(0, encode(G + 'RegMBGameRequest', 'host: "sent.host"'))])
        self.received_registration('received.host')
        self.assertEqual(self.handler.calls, [('OnRegMBGame', 'received.host')])
        self.assertEqual(self.request_host(), game_request('s', 'c', 'e', 'received.host', 'm', 'r'))
        self.handler.dispatch_rpc('send_reg_mb', 'again')
        sent(self.link)
        self.assertEqual(self.request_host(), game_request('s', 'c', 'e', 'again', 'm', 'r'))

    def test_an_empty_host_is_sent_present(self):
        self.handler.dispatch_rpc('send_reg_mb', '')
        self.assertEqual(sent(self.link), [(0, encode(G + 'RegMBGameRequest', 'host: ""'))])

    def test_a_raising_handler_still_replaces_the_host(self):
        class Raising(zorodero.rpc_handler):
            def OnRegMBGame(self, host):
                raise RuntimeError('refused ' + host)
        self.handler = Raising(zorodero.service_type.login)
        self.assertTrue(links.set_handler(self.link, self.handler))
        with PrintedErrors() as printed:
            self.received_registration('h2')
        self.assertIn('RuntimeError: refused h2', printed.text())
        self.assertEqual(self.request_host(), game_request('s', 'c', 'e', 'h2', 'm', 'r'))

    def test_on_mb_game_passes_method_second_and_no_host(self):
        text = 'server: "S" clientid: "C" entityid: "E" host: "H" method: "M" request: "R\\000"'
        self.assertTrue(links.feed(self.link, frame(0, encode(G + 'MBGameRequest', text))))
        run_queued()
        self.assertEqual(self.handler.calls, [('OnMBGame', 'S', 'M', 'C', 'E', 'R\x00')])

    def test_bad_arguments_send_nothing_and_keep_the_host(self):
        self.handler.dispatch_rpc('send_reg_mb', 'kept')
        sent(self.link)
        for error, name, args in [(IndexError, 'send_mbgame_request', ('s', 'c', 'e', 'm')),
                                  (IndexError, 'send_reg_mb', ()), (TypeError, 'send_reg_mb', (None,)),
                                  (TypeError, 'send_mbgame_request', ('s', 'c', 'e', 'm', u'r'))]:
            with self.assertRaises(error):
                self.handler.dispatch_rpc(name, *args)
        self.assertEqual(links.written(self.link), [])
        self.assertEqual(self.request_host(), game_request('s', 'c', 'e', 'kept', 'm', 'r'))

    def test_only_the_two_names(self):
        for name in ['RegMBGame', 'MBGame', 'send_RegMBGame']:
            self.assertIs(self.handler.dispatch_rpc(name, 'x'), False)
        self.assertEqual(len([line for line in log_messages()
                              if line.startswith(LOGIN + '::dispatch_rpc 0x') and ' wrong method: ' in line]), 3)


if __name__ == '__main__':
    unittest.main()
