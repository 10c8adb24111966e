# The server roles' bridges end to end: a script server and script connections of this library on
# loopback, Python handlers on both ends of each pair, calls in both directions, each call checked
# to reach the handler of the peer that made it.
import socket
import unittest

import zorodero
from tcp_peer import Connection, Recorder, encode, free_port, log_messages, poll_for, poll_until

M = 'mobile.server.'
TYPES = zorodero.service_type
ROUTES = encode(M + 'ClientInfo', 'ip: "1.1.1.1" port: 5 clientid: "c" sessionid: "s" gateid: "g"')


class RoleServer(zorodero.async_server):
    # Every accepted peer gets a handler of its own.
    def __init__(self, kind):
        zorodero.async_server.__init__(self)
        self.kind = kind
        self.handlers = []

    def reset_connection(self):
        self.handlers.append(Recorder(self.kind))
        self.set_handler(self.handlers[-1])
        zorodero.async_server.reset_connection(self)


class ServerRolesTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        poll_for(0.05)
        log_messages()
        self.port = free_port()

    def tearDown(self):
        self.server.stop()
        zorodero.stop()

    def listen(self, kind):
        self.server = RoleServer(kind)
        self.server.bind('127.0.0.1', self.port)
        self.server.listen(8)

        def listening():
            try:
                socket.create_connection(('127.0.0.1', self.port)).close()
            except socket.error:
                return False
            return True
        poll_until(listening, 'the server listening')

    def connect(self, kind):
        # A script connection with its handler, and the server's handler whose peer it is.
        link = Connection()
        handler = Recorder(kind)
        self.assertIs(link.set_handler(handler), True)
        link.connect('127.0.0.1', self.port)
        poll_until(lambda: link.events == ['connected'], 'handle_connected')
        served = []

        def found():
            served[:] = [h for h in self.server.handlers if h.getpeername() == handler.getsockname()]
            return len(served) == 1
        poll_until(found, 'the peer served')
        self.assertEqual(served[0].getsockname(), handler.getpeername())
        return link, handler, served[0]

    def exchange(self, sender, name, args, receiver, call):
        self.assertIs(sender.dispatch_rpc(name, *args), True)
        poll_until(lambda: len(receiver.calls) > 0, call[0])
        self.assertEqual(receiver.calls, [call])
        self.assertEqual([type(value) for value in receiver.calls[0]], [type(value) for value in call])
        del receiver.calls[:]

    def test_gate_and_game_server(self):
        self.listen(TYPES.gate_game)
        link, gate, game = self.connect(TYPES.gate_game_client)
        self.exchange(gate, 'send_reg_gateserver', ('gate1', 'cfg'), game, ('reg_gateserver', 'gate1', 'cfg'))
        self.exchange(gate, 'send_entity_message', (ROUTES, 'i', 'm', 3, 'p'), game,
                      ('entity_message', ROUTES, 'c', 'i', 'm', 3, 'p'))
        self.exchange(game, 'send_connect_reply', (ROUTES, 1, 'e', 'x'), gate, ('connect_reply', 's', 1, 'e', 'x'))
        self.exchange(game, 'send_update_game_load', (0.75,), gate, ('update_game_load', 0.75))
        # The routes the gate receives on binding name the client in the game's later calls.
        self.exchange(game, 'send_bind_client_to_game', ('h', 1, 'c2', 's2', 'g2', 'sh', 2, 0, False, 0, 'e'), gate,
                      ('bind_client_to_game', encode(M + 'ClientInfo', 'ip: "h" port: 1 clientid: "c2" sessionid: "s2" '
                                                     'gateid: "g2"'), 'h', 1, 'c2', 's2', 'g2', 'sh', 2, 0, False, 0,
                       'e'))
        link.disconnect()
        poll_until(lambda: ('on_channel_disconnected',) in game.calls, 'the game told')

    def test_database_manager_and_two_clients(self):
        self.listen(TYPES.dbmanager)
        peers = [self.connect(TYPES.dbmanager_client) for _ in range(2)]
        for number, (link, client, manager) in enumerate(peers, 1):
            self.exchange(client, 'send_db_find_doc', (number, 'd', 'c', 'q', '', -1, False, '', '', 0, '', ''),
                          manager, ('db_find_doc', number, 'd', 'c', 'q', '', 1, False, '', '', 0, '', ''))
        for number, (link, client, manager) in reversed(list(enumerate(peers, 1))):
            self.exchange(manager, 'send_db_find_doc_reply', (number, True, ['doc%d' % number]), client,
                          ('db_find_doc_reply', number, True, ['doc%d' % number]))
            self.exchange(manager, 'send_db_delete_doc_reply', (0, False), client, ('db_update_doc_reply', -1, False))
        self.assertEqual([calls for calls in (p[1].calls + p[2].calls for p in peers)], [[], []])

    def test_game_manager_and_a_game_server(self):
        self.listen(TYPES.gamemanager)
        link, game, manager = self.connect(TYPES.gamemanager_client)
        self.exchange(game, 'send_reg_gameserver', ('127.0.0.1', 4000, 1, False, 2, 'game', 'g'), manager,
                      ('reg_gameserver', '127.0.0.1', 4000, 1, False, 2, 'game', 'g'))
        self.exchange(game, 'send_get_gameservers_info', (), manager, ('get_gameservers_info',))
        self.exchange(manager, 'send_send_gameserver_info', ([('127.0.0.1', 4000, 1, False, 2, 'game', 'g')],), game,
                      ('send_gameserver_info', [('127.0.0.1', 4000, 1, False, 2, 'game', 'g')]))
        self.exchange(manager, 'send_keep_alive', (), game, ('keep_alive',))
        self.exchange(manager, 'send_server_ctrl', (4,), game, ('server_ctrl', 4))

    def test_an_incomplete_message_makes_the_receiver_refuse_it_and_disconnect(self):
        self.listen(TYPES.gamemanager)
        link, game, manager = self.connect(TYPES.gamemanager_client)
        # The mailbox goes without its required entity id, ip and port.
        self.assertIs(manager.dispatch_rpc('send_reg_entity_mailbox', 0, 'n', '', '', 0, 0, False, 0, '', '', False),
                      True)
        poll_until(lambda: game.calls == [('on_channel_disconnected',)], 'the receiver closing')
        poll_until(lambda: ('on_channel_disconnected',) in manager.calls, 'the sender told')
        lines = log_messages()
        self.assertTrue(any(' failed in handle_data ' in line for line in lines), lines)
        # The sender goes on serving its other peers.
        other_link, other_game, other_manager = self.connect(TYPES.gamemanager_client)
        self.exchange(other_manager, 'send_run_script', ('x = 1',), other_game, ('run_script', 'x = 1'))


if __name__ == '__main__':
    unittest.main()
