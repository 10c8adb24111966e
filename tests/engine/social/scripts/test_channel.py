# The channel over the platform SDK's fake: one object, the texts before and after initialize,
# the forwarded operations and what the SDK was handed, the fixed answers, price_locale_ids,
# the parser's and the module's own errors, and objects without a channel. The classes run in
# name order: the first sees the channel before initialize.
import sys
import unittest

import _social_test as sdk
import social
from object_census import objects_left_by


class A_BeforeInitialize(unittest.TestCase):
    def test_one_object_with_empty_texts(self):
        channel = social.get_channel()
        self.assertIs(social.get_channel(), channel)
        self.assertIsInstance(channel, social.channel)
        for name in ('name', 'available_pay_channels', 'distribution_channel', 'sdk_version', 'udid',
                     'platform'):
            self.assertEqual(getattr(channel, name), '', name)
        self.assertEqual(str(channel), '')
        self.assertFalse(channel.is_init)


class B_AfterInitialize(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.channel = social.get_channel()
        sdk.clear()
        cls.channel.initialize('app-1')
        cls.setup_calls = sdk.journal()

    def test_initialize_sets_the_sdk_up_in_order(self):
        self.assertEqual(self.setup_calls, ['setPropStr PLUVEX_JF_GAS3_URL /t62/sdk/', 'init', 'getChannelName',
                                            'getSdkVersion', 'getUdid', 'getPlatform', 'setLogFunction'])


    def test_the_sdks_texts_and_the_pay_and_distribution_channels_equal_to_the_name(self):
        channel = self.channel
        self.assertEqual(channel.name, 'fake_channel')
        self.assertEqual(str(channel), 'fake_channel')
        self.assertEqual(repr(channel), 'fake_channel')
        self.assertEqual(channel.available_pay_channels, 'fake_channel')
        self.assertEqual(channel.distribution_channel, 'fake_channel')
        self.assertEqual(channel.sdk_version, '3.2.1')
        self.assertEqual(channel.get_sdk_version(), '3.2.1')
        self.assertEqual(channel.udid, 'udid-0001')
        self.assertEqual(channel.platform, 'win32')

    def test_is_init_follows_the_sdks_event_and_its_log_reaches_the_engine_log(self):
        sdk.pump()
        self.assertTrue(self.channel.is_init)
        self.assertEqual(sdk.count('Pluvex log: fake sdk initialised'), 1)

    def test_order_product_hands_the_sdk_the_default_record(self):
        sdk.clear()
        self.assertIs(self.channel.order_product('gem_60', 'order-1'), True)
        self.assertIs(self.channel.order_product('gem_60', 'order-2', 3, 'sixty gems', 'extra-text'), True)
        self.assertEqual(sdk.journal(), [
            "orderProduct order='order-1' product='gem_60' count=1 description=' ' extra=null flag=-1",
            "orderProduct order='order-2' product='gem_60' count=3 description='sixty gems' extra='extra-text' "
            "flag=-1"])
        self.assertIs(self.channel.order_product_ex('gem_60', 'order-3', 'x'), False)

    def test_forwarded_operations(self):
        channel = self.channel
        sdk.clear()
        channel.login()
        channel.logout()
        channel.game_login_success()
        channel.set_prop_int('level', 7)
        self.assertEqual(channel.get_prop_int('level', 1), 7)
        self.assertEqual(channel.get_prop_int('other', 5), 5)
        channel.set_prop_str('key', 'value')
        self.assertEqual(channel.get_prop_str('key'), 'value')
        channel.open_manager()
        channel.open_web_view('https://example.invalid/survey')
        channel.open_compact(True)
        channel.open_compact(False)
        self.assertEqual(channel.drpf('{"project":"p"}'), 4)
        channel.extend_func('a')
        channel.real_extend_func('b')
        self.assertIs(channel.is_login, False)
        self.assertEqual(sdk.journal(), [
            'login', 'logout', 'gameLoginSuccess', 'setPropInt level 7', 'getPropInt level 1', 'getPropInt other 5',
            'setPropStr key value', 'getPropStr key', 'openManager', 'openWebView https://example.invalid/survey',
            'showUserAgreement one', 'showUserAgreement two', 'drpf {"project":"p"}', 'extendFunc a', 'extendFunc b',
            'isLogin'])

    def test_pay_channel_of_a_product_or_none(self):
        self.assertEqual(self.channel.get_pay_channel_by_pid('gem_60'), 'pay_gem_60')
        self.assertIsNone(self.channel.get_pay_channel_by_pid('free_pack'))

    def test_fixed_answers(self):
        channel = self.channel
        sdk.clear()
        self.assertEqual(channel.get_checked_orders(), ())
        self.assertIs(channel.has_product('gem_60'), False)
        self.assertIs(channel.try_exit(), False)
        self.assertIs(channel.has_feature('share'), False)
        self.assertIs(channel.is_pexen_updated(), False)
        self.assertIs(channel.qa_has_platform('qq'), False)
        self.assertIs(channel.qa_share(1, 't', 'x', 'd', 'l', 'i', 'ti', [], 1), False)
        self.assertIs(channel.is_real_pay(), True)
        self.assertEqual(channel.get_auth_type(), 0)
        self.assertEqual(channel.get_auth_type_name(), '')
        self.assertEqual(channel.get_mobile_imei(), '')
        self.assertEqual(channel.get_mobile_cpu_name(), '')
        self.assertIs(channel.oversea_chs, False)
        for call in (lambda: channel.reg_product('id', 'name', 6.0, 10),
                     lambda: channel.reg_product('id', 'name', 6.0, 10, {'alipay': 'p1'}),
                     lambda: channel.remove_checked_orders('order-1'), lambda: channel.set_user_info('a', 'b'),
                     channel.get_announcement_info, channel.exit_app, channel.guest_bind,
                     lambda: channel.anti_addiction('x'), lambda: channel.update_rank('weekly', 2.5),
                     lambda: channel.show_float_button(True), channel.open_pause_view, channel.show_pexen,
                     lambda: channel.present_qrcode_scanner('x', 2), channel.show_compact_view,
                     lambda: channel.show_compact_view(True), lambda: channel.ad_track_event('e', '{}')):
            self.assertIsNone(call())
        self.assertEqual(sdk.journal(), [], 'none of these reaches the SDK')

    def test_price_locale_ids_round_trip_and_a_refused_tuple_keeps_the_value(self):
        channel = self.channel
        channel.price_locale_ids = ('zh_CN', 'en_US')
        self.assertEqual(channel.price_locale_ids, ('zh_CN', 'en_US'))
        with self.assertRaises(TypeError):
            channel.price_locale_ids = ('zh_CN', 5)
        with self.assertRaises(TypeError):
            channel.price_locale_ids = ['zh_CN']
        self.assertEqual(channel.price_locale_ids, ('zh_CN', 'en_US'))
        channel.price_locale_ids = ()
        self.assertIsNone(channel.price_locale_ids)
        channel.price_locale_ids = ('x',)
        channel.price_locale_ids = None
        self.assertIsNone(channel.price_locale_ids)

    def test_reg_product_type_errors(self):
        with self.assertRaises(TypeError) as raised:
            self.channel.reg_product('id', 'name', 6.0, 10, {'alipay': 5})
        self.assertEqual(str(raised.exception),
                         'Type of fifth parameter must be dict with key type string and value type string.')
        with self.assertRaises(TypeError) as raised:
            self.channel.reg_product('id', 'name', 6.0, 10, ['alipay'])
        self.assertEqual(str(raised.exception), 'Type of fifth parameter must be dict')
        self.channel.reg_product('id', 'name', 6.0, 10, None)

    def test_parser_errors_and_the_compact_view_text(self):
        with self.assertRaises(TypeError) as raised:
            self.channel.show_compact_view(True, False)
        self.assertEqual(str(raised.exception), 'only_yes a bool param.')
        with self.assertRaises(TypeError):
            self.channel.initialize(5)
        with self.assertRaises(TypeError):
            self.channel.order_product('only-one')
        with self.assertRaises(TypeError):
            self.channel.update_rank('weekly', 'high')
        sdk.clear()
        with self.assertRaises(TypeError):
            self.channel.set_prop_int('x', 'y')
        self.assertEqual(sdk.journal(), [], 'a parse failure calls nothing')

    def test_help_texts_are_gbk_with_the_call_form(self):
        doc = social.channel.try_exit.__doc__.decode('gbk')
        self.assertIn(u'channel.try_exit()', doc)
        self.assertIn(u'\u9000\u51fa', doc)  # "exit"
        self.assertIn(u'project', social.channel.drpf.__doc__.decode('gbk'))
        self.assertIn(u'social.get_channel()', social.get_channel.__doc__.decode('gbk'))
        self.assertEqual(social.__doc__, 'Social software / publish channel')

    def test_calls_leave_no_objects_behind(self):
        channel = self.channel
        self.assertLess(objects_left_by(lambda: channel.get_checked_orders()), 20)
        self.assertLess(objects_left_by(lambda: channel.price_locale_ids), 20)
        self.assertLess(objects_left_by(lambda: channel.order_product('gem', 'o')), 20)


class C_WithoutAChannel(unittest.TestCase):
    def test_an_object_made_by_the_type_is_invalid(self):
        invalid = social.channel()
        self.assertEqual(str(invalid), 'Invalid Channel')
        self.assertEqual(repr(invalid), 'Invalid Channel')
        sdk.clear()
        calls = [invalid.login, lambda: invalid.initialize('a'), lambda: invalid.order_product('p', 'o'),
                 lambda: invalid.name, lambda: invalid.is_init, lambda: invalid.login_callback,
                 lambda: setattr(invalid, 'login_callback', len), lambda: invalid.price_locale_ids]
        for call in calls:
            with self.assertRaises(RuntimeError) as raised:
                call()
            self.assertEqual(str(raised.exception), 'Invalid Channel')
        self.assertIs(invalid.oversea_chs, False)
        del calls[:]
        self.assertEqual(sdk.journal(), [], 'it logs nothing out when it goes')


class D_Constants(unittest.TestCase):
    def test_the_module_constants(self):
        expected = [('SOCIAL_UNKNOWN', 0), ('SOCIAL_KOVAL', 1), ('SOCIAL_WEIXIN', 3), ('SOCIAL_SINA_WEIBO', 2),
                    ('SOCIAL_QQ', 4), ('SOCIAL_TESSARI', 5), ('E_LS_NOT_LOGIN', 0), ('E_LS_LOGIN_OK', 1),
                    ('E_LS_NEED_GS_CONFIRM', 2), ('OK', 0), ('FAILED', 1), ('NOLOGIN', 2), ('NEED_RELOGIN', 3),
                    ('S_PREPARING', 0), ('S_SDK_CHECKING', 1), ('S_SDK_CHECK_OK', 2), ('S_SDK_CHECK_ERR', 3),
                    ('S_GS_CHECKING', 4), ('S_GS_CHECK_OK', 5), ('S_GS_CHECK_ERR', 6), ('S_WRONG_PRODUCT_ID', 7),
                    ('SOCIAL_SHARE_OK', 0), ('SOCIAL_SHARE_CANCEL', 1), ('SOCIAL_SHARE_FAIL', 2),
                    ('SUPPORT_WIN32_COMPACT', 1)]
        for name, value in expected:
            self.assertEqual(getattr(social, name), value, name)
