# The script class `rpc_handler`: creation, the answers of an unbound handler, user values, the
# channel switches and the handler registry.
import unittest

import zorodero
import _zorodero_service_test as links
from service_peer import log_messages, sent, frame, encode, run_queued

TYPES = zorodero.service_type


class RpcHandlerTest(unittest.TestCase):
    def setUp(self):
        zorodero.start()
        log_messages()

    def tearDown(self):
        zorodero.stop()

    def test_creation_takes_a_service_type_and_refuses_a_plain_integer(self):
        self.assertIsInstance(zorodero.rpc_handler(TYPES.login), zorodero.rpc_handler)
        for plain in [1, 1L, True, None]:
            with self.assertRaises(TypeError) as raised:
                zorodero.rpc_handler(plain)
            self.assertEqual(type(raised.exception).__name__, 'ArgumentError')
            self.assertIn('__init__(async::service_type)', str(raised.exception).replace('object, ', ''))
        with self.assertRaises(TypeError):
            zorodero.rpc_handler()

    def test_an_unbound_handler_answers_without_a_service(self):
        handler = zorodero.rpc_handler(TYPES.gate_client)
        self.assertIs(handler.dispatch_rpc('send_seed_request'), False)
        self.assertIs(handler.dispatch_rpc('anything', 1, key='ignored'), False)
        self.assertEqual(handler.getpeername(), ('', 0))
        self.assertEqual(handler.getsockname(), ('', 0))
        self.assertIsNone(handler.disconnect())
        self.assertIsNone(handler.enable_compressor(True))
        self.assertIsNone(handler.enable_encrypter('key', 1))
        self.assertIsNone(handler.set_window_bits(10))
        self.assertIsNone(handler.set_mem_level(3))
        log_messages()
        self.assertIs(handler.set_dalayed_encrypter_key('secret-key'), False)
        self.assertIs(handler.set_dalayed_compressor_enable(True, 1), False)
        lines = log_messages()
        self.assertEqual(lines[0], 'async::rpc_handler_wrapper::set_dalayed_encrypter_key ')
        self.assertEqual(lines[1], 'async::rpc_handler_wrapper::set_dalayed_compressor_enable 1 \x01')
        self.assertNotIn('secret-key', ''.join(lines))

    def test_dispatch_rpc_needs_a_name(self):
        handler = zorodero.rpc_handler(TYPES.gate_client)
        for args in [(), (5,), (None, 'x')]:
            with self.assertRaises(TypeError):
                handler.dispatch_rpc(*args)

    def test_set_userdata(self):
        handler = zorodero.rpc_handler(TYPES.gate)
        handler.set_userdata('flag', True)
        handler.set_userdata('count', 7L)
        handler.set_userdata('name', 'ab\x00cd')
        handler.set_userdata('ratio', 0.1)
        handler.set_userdata('name2', 'x')
        handler.set_userdata('name2', 'y')
        stored = links.userdata_of(handler)
        self.assertEqual(stored['flag'], 1)
        self.assertEqual(stored['count'], 7)
        self.assertEqual(stored['name'], 'ab')
        self.assertAlmostEqual(stored['ratio'], 0.1, places=6)
        self.assertNotEqual(stored['ratio'], 0.1)  # kept in single precision
        self.assertEqual(stored['name2'], 'y')
        self.assertEqual(len(stored), 5)
        for bad in [None, [1], (), {}]:
            with self.assertRaises(TypeError) as raised:
                handler.set_userdata('bad', bad)
            self.assertEqual(str(raised.exception), 'value should be int or string')
        with self.assertRaises(OverflowError):
            handler.set_userdata('huge', 1 << 70)
        with self.assertRaises(TypeError):
            handler.set_userdata(5, 5)
        self.assertEqual(len(links.userdata_of(handler)), 5)

    def test_set_ready_for_broadcast(self):
        handler = zorodero.rpc_handler(TYPES.gate)
        self.assertFalse(links.ready_for_broadcast(handler))
        handler.set_ready_for_broadcast(True)
        self.assertTrue(links.ready_for_broadcast(handler))

    def test_the_registry_is_entered_on_binding_and_left_at_the_end(self):
        before = links.handlers_bound(TYPES.login)
        link = links.new_link()
        handler = zorodero.rpc_handler(TYPES.login)
        self.assertTrue(links.set_handler(link, handler))
        self.assertEqual(links.handlers_bound(TYPES.login), before + 1)
        links.close(link, True)
        self.assertEqual(links.handlers_bound(TYPES.login), before)
        links.drop(link)

    def test_a_handler_dropped_with_its_service_leaves_the_registry(self):
        before = links.handlers_bound(TYPES.gate)
        link = links.new_link()
        self.assertTrue(links.set_handler(link, zorodero.rpc_handler(TYPES.gate)))
        self.assertEqual(links.handlers_bound(TYPES.gate), before + 1)
        links.drop(link)
        self.assertEqual(links.handlers_bound(TYPES.gate), before)

    def test_types_without_a_service_are_refused(self):
        link = links.new_link()
        for kind, number in [(TYPES.none, 0), (TYPES.hub_client, 10)]:
            handler = zorodero.rpc_handler(kind)
            self.assertIs(links.set_handler(link, handler), False)
            lines = log_messages()
            self.assertEqual(lines[0], 'async::service_manager::get_service error service type: %d' % number)
            self.assertTrue(lines[1].startswith('async::async_connection::set_handler error to create service 0x'))
            self.assertIs(handler.dispatch_rpc('send_seed_request'), False)
        links.drop(link)

    def test_set_handler_refuses_what_is_no_rpc_handler(self):
        class Skipped(zorodero.rpc_handler):
            def __init__(self):
                pass
        link = links.new_link()
        for bad in [object(), Skipped(), None]:
            with self.assertRaises(TypeError):
                links.set_handler(link, bad)
        links.drop(link)

    def test_sub_channel_2_is_refused_by_the_channel(self):
        link = links.new_link()
        handler = zorodero.rpc_handler(TYPES.gate_client)
        self.assertTrue(links.set_handler(link, handler))
        log_messages()
        handler.enable_compressor(True, 2)
        handler.enable_encrypter('key', 2)
        self.assertEqual(log_messages(), ['async::rpc_channel::enable_compressor bad channel id(0/1): 2',
                                          'async::rpc_channel::enable_encrypter bad channel id(0/1): 2'])
        with self.assertRaises(OverflowError):
            handler.enable_compressor(True, 256)
        handler.dispatch_rpc('send_soul_message', 'plain')
        self.assertEqual(sent(link), [(5, encode('mobile.server.SoulMessage', 'content: "plain"'))])
        links.drop(link)

    def test_enable_encrypter_with_an_empty_key_switches_encryption_off(self):
        link = links.new_link()
        handler = zorodero.rpc_handler(TYPES.gate_client)
        self.assertTrue(links.set_handler(link, handler))
        handler.enable_encrypter('0123456789abcdef')
        handler.dispatch_rpc('send_soul_message', 'hidden')
        self.assertNotIn('hidden', ''.join(links.written(link)))
        handler.enable_encrypter('')
        handler.dispatch_rpc('send_soul_message', 'plain')
        self.assertEqual(sent(link), [(5, encode('mobile.server.SoulMessage', 'content: "plain"'))])
        links.drop(link)

    def test_the_service_keeps_the_handler_object_alive(self):
        link = links.new_link()
        seen = []

        class Kept(zorodero.rpc_handler):
            def ping_gate_ack(self, ts):
                seen.append(ts)
        self.assertTrue(links.set_handler(link, Kept(TYPES.gate_client)))
        self.assertTrue(links.feed(link, frame(9, encode('mobile.server.PingTimestamp', 'ts: 3'))))
        run_queued()
        self.assertEqual(seen, [3])
        links.drop(link)


if __name__ == '__main__':
    unittest.main()
