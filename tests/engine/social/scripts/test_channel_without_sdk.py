# Without the platform SDK every channel operation gives its empty answer and nothing crashes.
import unittest

import _social_test as sdk
import social


class WithoutSdk(unittest.TestCase):
    def test_initialize_logs_and_keeps_the_texts(self):
        channel = social.get_channel()
        channel.initialize('app-1')
        self.assertEqual(sdk.count('Pluvex instance not created'), 1)
        self.assertEqual(channel.name, '')
        self.assertEqual(channel.udid, '')

    def test_every_forwarding_operation_answers_empty(self):
        channel = social.get_channel()
        for call in (channel.login, channel.logout, channel.game_login_success, channel.open_manager,
                     lambda: channel.set_prop_int('a', 1), lambda: channel.set_prop_str('a', 'b'),
                     lambda: channel.open_web_view('u'), lambda: channel.open_compact(True),
                     lambda: channel.extend_func('x'), lambda: channel.real_extend_func('x')):
            self.assertIsNone(call())
        self.assertIs(channel.order_product('gem', 'order-1'), False)
        self.assertIs(channel.is_login, False)
        self.assertIs(channel.is_init, False)
        self.assertEqual(channel.get_prop_int('a', 5), 0)
        self.assertEqual(channel.get_prop_str('a'), '')
        self.assertEqual(channel.drpf('{}'), 0)
        self.assertIsNone(channel.get_pay_channel_by_pid('gem'))
