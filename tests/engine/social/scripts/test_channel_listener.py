# The listener's events as the SDK delegate calls them: what each callback receives, the
# initialisation flag, events without callbacks, raising callbacks, and the holders' references.
import sys
import unittest

import _social_test as sdk
import social


class Recorder(object):
    def __init__(self):
        self.calls = []

    def __call__(self, *args):
        self.calls.append(args)


class Listener(unittest.TestCase):
    def setUp(self):
        self.channel = social.get_channel()

    def test_a_the_init_flag_is_set_without_a_callback(self):
        self.assertIsNone(self.channel.init_sdk_callback)
        self.assertFalse(self.channel.is_init)
        sdk.event('init', 3)
        self.assertTrue(self.channel.is_init)
        self.assertTrue(sdk.event('is_init_finished'))

    def test_arguments_of_each_callback(self):
        recorder = Recorder()
        cases = [
            ('init_sdk_callback', ('init', 0), (0,)),
            ('leave_sdk_callback', ('leave', 4), (4,)),
            ('login_callback', ('login', 1), (1,)),
            ('logout_callback', ('logout', 2), (2,)),
            ('realname_verify_callback', ('realname', 5), (5,)),
            ('real_extend_func_callback', ('extend', None), ('',)),
            ('order_callback', ('order', 'o-1', 2, None), ('o-1', 2, '')),
            ('order_callback', ('order', None, 3, 'paid'), ('', 3, 'paid')),
            ('is_pexen_updated_callback', ('pexen', 1), (1,)),
            ('web_view_callback', ('web_view', 'a', 'b'), ('a', 'b')),
            ('share_callback', ('share', 1), (True,)),
            ('code_scan_callback', ('code_scan', 9, 'qr'), (9, 'qr')),
            ('exit_app_callback', ('exit_app',), ()),
            ('download_callback', ('download', 'file', 1), ('file', True)),
            ('fyros_probe_callback', ('fyros', 1, 'p'), ('p',)),
            ('fyros_harbor_callback', ('fyros', 2, None), ('',)),
            ('fyros_qos_callback', ('fyros', 3, 'q'), ('q',)),
        ]
        for slot, event, expected in cases:
            del recorder.calls[:]
            setattr(self.channel, slot, recorder)
            self.assertIs(getattr(self.channel, slot), recorder)
            sdk.event(*event)
            setattr(self.channel, slot, None)
            self.assertIsNone(getattr(self.channel, slot))
            self.assertEqual(recorder.calls, [expected], slot)
            self.assertEqual([type(a) for a in recorder.calls[0]], [type(a) for a in expected], slot)

    def test_kind_4_calls_nothing(self):
        recorder = Recorder()
        for slot in ('fyros_probe_callback', 'fyros_harbor_callback', 'fyros_qos_callback'):
            setattr(self.channel, slot, recorder)
        sdk.event('fyros', 4, 'x')
        sdk.event('fyros', 0, 'x')
        self.assertEqual(recorder.calls, [])
        for slot in ('fyros_probe_callback', 'fyros_harbor_callback', 'fyros_qos_callback'):
            setattr(self.channel, slot, None)

    def test_the_manager_view_callable_gets_no_arguments_and_an_error_is_reported(self):
        got = []
        self.channel.manager_view_close_callback = lambda: got.append('closed')
        sdk.event('manager_view_close')
        self.assertEqual(got, ['closed'])
        sdk.clear()
        self.channel.manager_view_close_callback = lambda needed: got.append(needed)
        sdk.event('manager_view_close')
        self.assertEqual(got, ['closed'])
        self.assertGreater(sdk.count('TypeError'), 0)
        self.assertIsNone(sys.exc_info()[0])
        self.channel.manager_view_close_callback = None

    def test_a_raising_callback_does_not_stop_later_events(self):
        codes = []

        def failing(code):
            codes.append(code)
            raise ValueError('callback failed')

        self.channel.login_callback = failing
        sdk.event('login', 1)
        sdk.event('login', 2)
        self.assertEqual(codes, [1, 2])
        self.channel.login_callback = None

    def test_a_replaced_holder_is_released_first_and_the_listener_keeps_its_callable(self):
        first = Recorder()
        second = Recorder()
        alone = sys.getrefcount(first)
        self.channel.logout_callback = first
        self.assertEqual(sys.getrefcount(first), alone + 1, 'the listener holds it, the object only weakly')
        self.channel.logout_callback = second
        self.assertEqual(sys.getrefcount(first), alone)
        # The scripts' own reference may go: the listener's holder keeps the callable alive.
        calls = second.calls
        del second
        sdk.event('logout', 7)
        self.assertEqual(calls, [(7,)])
        self.assertIsNotNone(self.channel.logout_callback)
        self.channel.logout_callback = None

    def test_a_value_without_weak_references_still_reaches_the_listener(self):
        seen = []
        self.channel.login_callback = seen.append
        self.assertIsNone(self.channel.login_callback)
        sdk.event('login', 8)
        self.assertEqual(seen, [8])
        del self.channel.login_callback
        sdk.event('login', 9)
        self.assertEqual(seen, [8])

    def test_login_logout_and_the_manager_mark_the_ui_state(self):
        self.assertEqual(sdk.event('ui_state'), 0)
        self.channel.login()
        self.assertEqual(sdk.event('ui_state'), 1)
        # The SDK's answer comes with the next frame.
        sdk.pump()

    def test_the_sdks_events_reach_the_callbacks_through_the_client(self):
        got = []
        self.channel.login_callback = lambda code: got.append(('login', code))
        self.channel.order_callback = lambda order, status, text: got.append((order, status, text))
        self.channel.login()
        self.channel.order_product('gem_60', 'order-9')
        sdk.pump()
        self.assertEqual(got, [('login', 0), ('order-9', 2, 'checked')])
        self.assertIs(self.channel.is_login, True)
        self.channel.login_callback = None
        self.channel.order_callback = None
