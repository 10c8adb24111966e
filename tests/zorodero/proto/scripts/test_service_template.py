# The service template as the client's gate service shows it: dispatch by name, the queued calls,
# the script bridge, the delayed switches and the end of a binding.
import unittest
import zlib

import zorodero
import _zorodero_service_test as links
import spawned
from service_peer import (LinkTest, Recorder, PrintedErrors, encode, frame, frames, sent, run_queued,
                          log_messages)

GATE_CLIENT = ('async::rpc_service<class async::async_connection,class mobile::server::IGateClient,'
               'class mobile::server::IGateService_Stub,class async::mb_gate_client>')
KEY = '0123456789abcdef'


def ping_ack(ts):
    return frame(9, encode('mobile.server.PingTimestamp', 'ts: %d' % ts))


class TemplateTest(LinkTest):
    KIND = zorodero.service_type.gate_client

    def tearDown(self):
        LinkTest.tearDown(self)
        zorodero.set_max_rpc_processed_per_tick(200)

    def test_an_unknown_name_gives_false_and_one_info_line(self):
        for name in ['no_such_call', 'entity_message', 'SEND_PING_GATE', 'send_ping_gate_ack']:
            self.assertIs(self.handler.dispatch_rpc(name, 1, 2), False)
            lines = [line for line in log_messages() if ' wrong method: ' in line]
            self.assertEqual(len(lines), 1)
            self.assertTrue(lines[0].startswith(GATE_CLIENT + '::dispatch_rpc 0x'), lines[0])
            self.assertTrue(lines[0].endswith(' wrong method: ' + name), lines[0])
        self.assertEqual(links.written(self.link), [])

    def test_one_argument_too_few_raises_index_error_and_sends_nothing(self):
        with self.assertRaises(IndexError):
            self.handler.dispatch_rpc('send_soul_message')
        with self.assertRaises(IndexError):
            self.handler.dispatch_rpc('send_connect_server', 1, 'device', 'entity')
        self.assertEqual(links.written(self.link), [])
        # Extra arguments are never read.
        self.assertIs(self.handler.dispatch_rpc('send_soul_message', 'hi', object(), None), True)
        self.assertEqual(len(sent(self.link)), 1)

    def test_a_bad_element_raises_before_anything_is_built(self):
        cases = [(TypeError, 'send_soul_message', (5,)),
                 (TypeError, 'send_connect_server', ('1', 'd', 'e', 'a')),
                 (TypeError, 'send_ping_gate', (1.5,)),
                 (OverflowError, 'send_ping_gate', (-1,)),
                 (OverflowError, 'send_ping_gate', (1 << 32,)),
                 (OverflowError, 'send_entity_message', ('id', '', 1 << 31, ''))]
        for error, name, args in cases:
            with self.assertRaises(error):
                self.handler.dispatch_rpc(name, *args)
        self.assertEqual(links.written(self.link), [])

    def test_a_missing_handler_method_is_printed_and_the_next_call_runs(self):
        class Partial(zorodero.rpc_handler):
            def __init__(self):
                zorodero.rpc_handler.__init__(self, zorodero.service_type.gate_client)
                self.acks = []

            def ping_gate_ack(self, ts):
                self.acks.append(ts)

            def soul_message(self, content):
                raise ValueError('script failed on ' + content)
        partial = Partial()
        self.assertTrue(links.set_handler(self.link, partial))
        data = (frame(6, encode('mobile.server.SoulMessage', 'content: "x"')) +
                frame(7, encode('mobile.server.OutBandInfo', 'message: "chat"')) + ping_ack(5))
        self.assertTrue(links.feed(self.link, data))
        with PrintedErrors() as printed:
            run_queued()
        self.assertIn("AttributeError: 'Partial' object has no attribute 'chat_to_client'", printed.text())
        self.assertIn('ValueError: script failed on x', printed.text())
        self.assertEqual(partial.acks, [5])

    def test_n_plus_5_queued_calls_run_n_plus_1_then_4(self):
        zorodero.set_max_rpc_processed_per_tick(10)
        self.assertTrue(links.feed(self.link, ''.join(ping_ack(ts) for ts in range(15))))
        run_queued()
        self.assertEqual([call[1] for call in self.handler.calls], range(11))
        run_queued()
        self.assertEqual([call[1] for call in self.handler.calls], range(15))

    def test_a_dead_service_drops_calls_at_queue_and_at_run_time(self):
        self.assertTrue(links.feed(self.link, ping_ack(1)))
        links.close(self.link, False)
        self.assertFalse(links.service_alive(self.link))
        self.assertTrue(links.feed(self.link, ping_ack(2)))
        run_queued()
        self.assertEqual(self.handler.calls, [])

    def test_set_handler_twice_with_calls_queued(self):
        self.assertTrue(links.feed(self.link, ping_ack(1) + ping_ack(2)))
        second = Recorder(zorodero.service_type.gate_client)
        self.assertTrue(links.set_handler(self.link, second))
        self.assertTrue(links.feed(self.link, ping_ack(3)))
        third = Recorder(zorodero.service_type.gate_client)
        self.assertTrue(links.set_handler(self.link, third))
        run_queued()
        self.assertEqual(self.handler.calls, [])
        self.assertEqual(second.calls, [])
        # The first handler is no longer linked to a service that is gone.
        self.assertIs(self.handler.dispatch_rpc('send_seed_request'), False)
        self.assertIs(second.dispatch_rpc('send_seed_request'), False)
        self.assertIs(third.dispatch_rpc('send_seed_request'), True)

    def test_an_io_thread_feeding_while_the_handler_is_replaced(self):
        links.start_feeding(self.link, ping_ack(7), 2000)
        kept = []
        for _ in range(200):
            kept.append(Recorder(zorodero.service_type.gate_client))
            self.assertTrue(links.set_handler(self.link, kept[-1]))
        links.join_feeding()
        run_queued(20)
        # Only the service bound last still takes calls.
        self.assertTrue(all(handler.calls == [] for handler in kept[:-1]))
        self.assertLessEqual(len(kept[-1].calls), 2000)

    def test_a_refused_rebinding_leaves_no_handler_pointing_at_the_gone_service(self):
        self.assertIs(links.set_handler(self.link, Recorder(zorodero.service_type.none)), False)
        self.assertFalse(links.service_alive(self.link))
        self.assertIs(self.handler.dispatch_rpc('send_seed_request'), False)
        self.assertEqual(self.handler.getpeername(), ('', 0))

    def test_uint32_and_int64_values_arrive_as_int_or_long(self):
        data = (ping_ack(2147483647) + ping_ack(2147483648) +
                frame(0, encode('mobile.server.SessionSeed', 'seed: 5')))
        self.assertTrue(links.feed(self.link, data))
        run_queued()
        values = [call[1] for call in self.handler.calls]
        self.assertEqual(values, [2147483647, 2147483648, 5])
        self.assertEqual([type(value) for value in values], [int, long, long])

    def test_delayed_key_applies_after_the_triggering_frame(self):
        self.assertIs(self.handler.set_dalayed_encrypter_key(KEY), True)
        self.assertIn('async::rpc_handler_wrapper::set_dalayed_encrypter_key ', log_messages())
        for content in ['first', 'second', 'third']:
            self.handler.dispatch_rpc('send_soul_message', content)
        first, second, third = links.written(self.link)
        self.assertEqual(frames(first), [(5, encode('mobile.server.SoulMessage', 'content: "first"'))])
        lines = [line for line in log_messages() if 'set encrypte_key' in line]
        self.assertEqual(lines, [GATE_CLIENT + '::do_set_encrypte_key_and_enable_compressor'
                                 ' set encrypte_key: 0; channel:0'])
        self.assertNotIn(KEY, ''.join(log_messages()))
        plain = self.rc4(second + third)
        self.assertEqual([body for index, body in frames(plain)],
                         [encode('mobile.server.SoulMessage', 'content: "%s"' % c) for c in ['second', 'third']])
        # Received frames use the new key too.
        self.assertTrue(links.feed(self.link, self.rc4(ping_ack(77))))
        run_queued()
        self.assertEqual(self.handler.calls, [('ping_gate_ack', 77)])

    def rc4(self, data):
        return spawned.output([links.openssl(), 'enc', '-rc4', '-nosalt', '-provider', 'legacy', '-provider',
                               'default', '-K', KEY.encode('hex')], data)

    def test_delayed_compressor_applies_after_the_triggering_frame_and_the_last_switch_wins(self):
        self.assertIs(self.handler.set_dalayed_compressor_enable(False), True)
        self.assertIs(self.handler.set_dalayed_compressor_enable(True), True)
        for content in ['a' * 50, 'b' * 50, 'c' * 50]:
            self.handler.dispatch_rpc('send_soul_message', content)
        first, second, third = links.written(self.link)
        self.assertEqual(len(frames(first)), 1)
        lines = [line for line in log_messages() if 'set compressor_enable' in line]
        self.assertEqual(lines, [GATE_CLIENT + '::do_set_encrypte_key_and_enable_compressor'
                                 ' set compressor_enable: 1; channel:0'])
        inflater = zlib.decompressobj()
        plain = inflater.decompress(second) + inflater.decompress(third)
        self.assertEqual([body for index, body in frames(plain)],
                         [encode('mobile.server.SoulMessage', 'content: "%s"' % (c * 50)) for c in 'bc'])

    def test_a_switch_for_sub_channel_1_stays_pending(self):
        self.assertIs(self.handler.set_dalayed_encrypter_key(KEY, 1), True)
        self.handler.dispatch_rpc('send_soul_message', 'one')
        self.handler.dispatch_rpc('send_soul_message', 'two')
        self.assertEqual([body for index, body in sent(self.link)],
                         [encode('mobile.server.SoulMessage', 'content: "%s"' % c) for c in ['one', 'two']])
        self.assertEqual([line for line in log_messages() if 'set encrypte_key' in line], [])

    def test_an_empty_delayed_key_leaves_nothing_pending(self):
        self.handler.set_dalayed_encrypter_key(KEY)
        self.handler.set_dalayed_encrypter_key('')
        self.handler.dispatch_rpc('send_soul_message', 'one')
        self.handler.dispatch_rpc('send_soul_message', 'two')
        self.assertEqual(len(sent(self.link)), 2)

    def test_without_a_connection_nothing_is_sent_and_switches_stay_pending(self):
        lone = Recorder(zorodero.service_type.gate_client)
        self.assertTrue(links.bind_without_connection(lone))
        lone.set_dalayed_compressor_enable(True)
        self.assertIs(lone.dispatch_rpc('send_soul_message', 'x'), True)
        self.assertEqual(lone.getpeername(), ('', 0))
        self.assertEqual([line for line in log_messages() if 'set compressor_enable' in line], [])
        links.drop_unconnected()

    def test_disconnect_and_addresses_reach_the_connection(self):
        self.assertEqual(self.handler.getpeername(), ('10.1.2.3', 40001))
        self.assertEqual(self.handler.getsockname(), ('127.0.0.1', 4000))
        self.handler.disconnect()
        self.assertEqual(links.disconnects(self.link), 1)

    def test_a_malformed_frame_disconnects(self):
        self.assertFalse(links.feed(self.link, frame(42, '')))
        self.assertEqual(links.disconnects(self.link), 1)

    def test_on_channel_disconnected_only_after_a_connect(self):
        links.close(self.link, True)
        self.assertEqual(self.handler.calls, [('on_channel_disconnected',)])
        links.close(self.link, True)
        self.assertEqual(len(self.handler.calls), 1)
        self.assertIs(self.handler.dispatch_rpc('send_seed_request'), False)
        other = links.new_link()
        quiet = Recorder(zorodero.service_type.gate_client)
        self.assertTrue(links.set_handler(other, quiet))
        links.close(other, False)
        self.assertEqual(quiet.calls, [])
        self.assertIs(quiet.dispatch_rpc('send_seed_request'), False)
        links.drop(other)


if __name__ == '__main__':
    unittest.main()
