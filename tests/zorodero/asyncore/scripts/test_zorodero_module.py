# The script module `zorodero`: its functions and enumerations as scripts call them, with the
# binding layer's argument errors.
import time
import unittest

import zorodero
import _zorodero_test as inside
import _script_test as harness
from object_census import FlatCensus, raising

SCRIPT_CHANNEL = 13

FUNCTIONS = ['start', 'stop', 'poll', 'set_use_condition', 'set_arq_fast_flush', 'set_arq_timeout',
             'use_arq_rdc_check', 'add_timer', 'add_repeat_timer', 'del_timer', 'set_timer_handler',
             'reset_timer_handler', 'get_thread_num', 'set_thread_num', 'set_login_path', 'get_loop_time',
             'set_loop_time', 'get_read_bytes', 'get_write_bytes', 'reset_read_bytes', 'reset_write_bytes',
             'set_max_rpc_processed_per_tick', 'set_max_timer_processed_per_tick', 'flush_cached_log']


def flushed_lines():
    harness.clear_log()
    zorodero.flush_cached_log()
    return [text for channel, level, text in harness.log_lines() if channel == SCRIPT_CHANNEL]


def messages():
    # Each flushed line from the writing function's name on.
    return [line.split(' ', 5)[-1] for line in flushed_lines()]


class Handler(object):
    def __init__(self):
        self.fired = []
        self.on_fire = None

    def onTimer(self, timer_id):
        self.fired.append(timer_id)
        if self.on_fire is not None:
            self.on_fire(timer_id)


class ModuleTest(unittest.TestCase):
    def setUp(self):
        zorodero.flush_cached_log()

    def tearDown(self):
        zorodero.stop()
        zorodero.set_max_rpc_processed_per_tick(200)
        zorodero.set_max_timer_processed_per_tick(200)

    def test_the_module_holds_its_functions_and_enumerations(self):
        public = sorted(name for name in dir(zorodero) if not name.startswith('__'))
        classes = ['rpc_handler', 'async_connection', 'async_server', 'async_udp_connection', 'async_udp_server',
                   'async_arq_connection', 'async_arq_server', 'http_client_proxy']
        self.assertEqual(public, sorted(FUNCTIONS + ['service_type', 'filter_type', 'http_error_types'] + classes))

    def test_enumerations_in_their_values(self):
        service = zorodero.service_type
        expected = {'none': 0, 'login': 3, 'gate': 2, 'gate_client': 1, 'dbmanager': 9, 'gate_game': 4,
                    'gamemanager': 7, 'dbmanager_client': 8, 'gate_game_client': 5, 'gamemanager_client': 6,
                    'hub_client': 10}
        for name, value in expected.items():
            self.assertEqual(getattr(service, name), value)
            self.assertIs(type(getattr(service, name)), service)
        filters = dict(eq=0, ne=1, gt=2, ge=3, lt=4, le=5)
        for name, value in filters.items():
            self.assertEqual(getattr(zorodero.filter_type, name), value)
        errors = ['http_no_error', 'http_err_resolve', 'http_err_connect', 'http_err_handshake',
                  'http_err_read', 'http_err_write', 'http_err_parse', 'http_err_timeout']
        for value, name in enumerate(errors):
            self.assertEqual(getattr(zorodero.http_error_types, name), value)
        self.assertFalse(hasattr(zorodero, 'gate_client'))
        self.assertEqual(repr(service.gate_client), 'zorodero.service_type.gate_client')

    def test_a_service_type_is_taken_and_a_plain_integer_refused(self):
        self.assertEqual(zorodero.service_type.gate_client, 1)
        self.assertEqual(inside.service_number(zorodero.service_type.gate_client), 1)
        for plain in [1, 1L, True]:
            with self.assertRaises(TypeError) as raised:
                inside.service_number(plain)
            self.assertEqual(type(raised.exception).__name__, 'ArgumentError')
            self.assertIn('service_number(async::service_type)', str(raised.exception))

    def test_wrong_types_and_counts_raise_the_argument_error_before_the_call(self):
        cases = [
            ('start', (1,)), ('stop', (None,)), ('poll', (False, False)), ('poll', ('no',)),
            ('set_use_condition', ()), ('set_use_condition', ('on',)), ('set_arq_timeout', (5500.0,)),
            ('add_timer', ('1',)), ('add_repeat_timer', ()), ('del_timer', (1.0,)),
            ('set_timer_handler', ()), ('get_thread_num', (1,)), ('set_thread_num', ('4',)),
            ('set_login_path', (5,)), ('set_login_path', (u'key.pem',)), ('set_loop_time', (1.5,)),
            ('set_max_rpc_processed_per_tick', (None,)), ('flush_cached_log', ('x',)),
        ]
        before = (inside.arq_timeout(), inside.max_rpc_processed_per_tick(), inside.login_path())
        for name, args in cases:
            with self.assertRaises(TypeError) as raised:
                getattr(zorodero, name)(*args)
            self.assertEqual(type(raised.exception).__name__, 'ArgumentError', name)
            self.assertIn('zorodero.%s(' % name, str(raised.exception))
        self.assertEqual((inside.arq_timeout(), inside.max_rpc_processed_per_tick(), inside.login_path()), before)
        text = None
        try:
            zorodero.set_thread_num('4')
        except TypeError as error:
            text = str(error)
        self.assertEqual(text, 'Python argument types in\n    zorodero.set_thread_num(str)\n'
                               'did not match C++ signature:\n    set_thread_num(unsigned int)')

    def test_int_and_long_at_two_to_the_31(self):
        for value in [2 ** 31, long(2 ** 31), 2 ** 32 - 1, long(2 ** 32 - 1)]:
            zorodero.set_max_rpc_processed_per_tick(value)
            result = inside.max_rpc_processed_per_tick()
            self.assertEqual(result, value)
            self.assertIs(type(result), long)
        zorodero.set_max_timer_processed_per_tick(2 ** 31 - 1)
        self.assertIs(type(inside.max_timer_processed_per_tick()), int)
        for value in [2 ** 32, -1]:
            self.assertRaises(OverflowError, zorodero.set_max_rpc_processed_per_tick, value)
        self.assertRaises(OverflowError, zorodero.set_loop_time, 2 ** 31)
        self.assertRaises(OverflowError, zorodero.del_timer, long(2 ** 32))

    def test_set_arq_timeout_clamps(self):
        table = [(0, 5500), (5499, 5500), (5500, 5500), (20000, 20000), (30000, 30000), (30001, 30000),
                 (100000, 30000), (4294967296, 30000), (long(2 ** 64 - 1), 30000)]
        for value, stored in table:
            zorodero.set_arq_timeout(value)
            self.assertEqual(inside.arq_timeout(), stored, value)
        self.assertRaises(OverflowError, zorodero.set_arq_timeout, -1)
        self.assertRaises(OverflowError, zorodero.set_arq_timeout, 2 ** 64)

    def test_set_thread_num_changes_nothing(self):
        for count in [4, 0, 1, 2 ** 32 - 1]:
            zorodero.set_thread_num(count)
            self.assertEqual(zorodero.get_thread_num(), 1)

    def test_loop_time_passes_through_single_precision(self):
        table = [(0, 0), (1, 1), (-5, -5), (16777216, 16777216), (16777217, 16777216), (16777219, 16777220),
                 (-16777217, -16777216), (2 ** 31 - 1, 2 ** 31 - 1), (-2 ** 31, -2 ** 31)]
        for value, read in table:
            zorodero.set_loop_time(value)
            self.assertEqual(zorodero.get_loop_time(), read, value)
        zorodero.set_loop_time(0)

    def test_switches_reach_the_library(self):
        for on in [True, False]:
            zorodero.set_use_condition(on)
            zorodero.set_arq_fast_flush(on)
            zorodero.use_arq_rdc_check(on)
            self.assertEqual((inside.use_condition(), inside.arq_fast_flush(), inside.arq_rdc_check()),
                             (on, on, on))
        zorodero.set_login_path('keys/login.pem')
        self.assertEqual(inside.login_path(), 'keys/login.pem')
        zorodero.set_login_path('')

    def test_byte_counters_reset_to_zero(self):
        zorodero.reset_read_bytes()
        zorodero.reset_write_bytes()
        self.assertEqual((zorodero.get_read_bytes(), zorodero.get_write_bytes()), (0, 0))

    def test_poll_before_start_returns_false(self):
        self.assertIs(zorodero.poll(), False)
        self.assertIs(zorodero.poll(True), False)

    def test_start_poll_and_stop(self):
        zorodero.start()
        zorodero.start()
        self.assertEqual(messages(), ['async_start start async... '] * 2)
        self.assertIs(zorodero.poll(), True)
        self.assertIs(zorodero.poll(True), True)
        zorodero.stop()
        self.assertIs(zorodero.poll(), False)
        self.assertIn('async::connection_manager::stop_all size: 0', messages())

    def test_timers_fire_inside_poll_and_stop_from_a_callback_ends_the_pass(self):
        self.assertEqual(zorodero.add_timer(1.0), 0)
        self.assertEqual(messages(), ['async::timer_manager::add_timer timer handler is None'])
        handler = Handler()
        zorodero.set_timer_handler(handler)
        self.assertEqual(zorodero.add_timer(-0.5), 0)
        self.assertEqual(zorodero.add_repeat_timer(1e300), 0)
        self.assertEqual(messages(), ['async::timer_manager::add_timerdelay time is out of range, delay=-0.5',
                                      'async::timer_manager::add_timerdelay time is out of range, delay=1e+300'])
        zorodero.start()
        first = zorodero.add_timer(0)
        second = zorodero.add_timer(0)
        third = zorodero.add_timer(0)
        self.assertEqual((second, third), (first + 1, first + 2))
        zorodero.del_timer(third)
        zorodero.del_timer(third)
        time.sleep(0.002)

        def stop_at_first(timer_id):
            zorodero.stop()
        handler.on_fire = stop_at_first
        self.assertIs(zorodero.poll(True), False)
        self.assertEqual(handler.fired, [first])
        self.assertIs(zorodero.poll(True), False)
        zorodero.del_timer(first)
        self.assertEqual(messages()[-1], 'async::timer_manager::del_timer no timer with id: %d' % first)
        self.assertEqual(zorodero.add_timer(1.0), 0)

    def test_due_timers_fire_up_to_the_limit_plus_one_a_pass(self):
        handler = Handler()
        zorodero.set_timer_handler(handler)
        zorodero.start()
        ids = [zorodero.add_timer(0) for _ in range(300)]
        time.sleep(0.002)
        zorodero.poll(True)
        self.assertEqual(handler.fired, ids[:201])
        zorodero.poll(True)
        self.assertEqual(handler.fired, ids)

    def test_a_failing_queued_call_raises_in_poll_and_later_calls_wait(self):
        zorodero.start()
        before = inside.calls_run()
        inside.queue_calls(1, True)
        inside.queue_calls(3)
        with self.assertRaises(RuntimeError) as raised:
            zorodero.poll(True)
        self.assertEqual(str(raised.exception), 'queued call failed')
        self.assertEqual(inside.calls_run(), before + 1)
        self.assertIs(zorodero.poll(True), True)
        self.assertEqual(inside.calls_run(), before + 4)

    def test_queued_calls_run_up_to_the_limit_plus_one_a_pass(self):
        zorodero.start()
        before = inside.calls_run()
        inside.queue_calls(250)
        zorodero.poll(True)
        self.assertEqual(inside.calls_run() - before, 201)
        zorodero.poll(True)
        self.assertEqual(inside.calls_run() - before, 250)
        zorodero.set_max_rpc_processed_per_tick(0)
        inside.queue_calls(2)
        zorodero.poll(True)
        self.assertEqual(inside.calls_run() - before, 251)


class FlushTest(unittest.TestCase):
    def setUp(self):
        zorodero.flush_cached_log()

    def test_lines_come_out_in_order_and_once(self):
        inside.file_log_line('first')
        inside.file_log_line('second')
        self.assertEqual(flushed_lines(), ['first', 'second'])
        self.assertEqual(flushed_lines(), [])

    def test_the_interpreter_cuts_one_write_at_1000_bytes(self):
        # The line and its line feed go out as one write of at most 1000 bytes.
        whole = 'w' * 999
        inside.file_log_line(whole)
        self.assertEqual(flushed_lines(), [whole])
        cut = ''.join(chr(ord('a') + i % 26) for i in range(1500))
        inside.file_log_line(cut)
        inside.file_log_line('next')
        self.assertEqual(flushed_lines(), [cut[:1000] + '... truncatednext'])



class ObjectCensus(FlatCensus, unittest.TestCase):
    def tearDown(self):
        zorodero.stop()
        zorodero.reset_timer_handler()

    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        handler = Handler()
        zorodero.set_timer_handler(handler)
        zorodero.start()

        def timers():
            zorodero.del_timer(zorodero.add_timer(0))
            zorodero.poll(True)
            del handler.fired[:]

        self.assertCallsLeaveNothing([
            ('timers and polls', timers),
            ('queued calls', lambda: (inside.queue_calls(3), zorodero.poll(True))),
            ('a failing queued call', raising(lambda: (inside.queue_calls(1, True), zorodero.poll(True)), RuntimeError)),
            ('a refused argument', raising(lambda: zorodero.add_timer('1'), TypeError)),
            ('the cached log', flushed_lines),
        ], held=[handler])


if __name__ == '__main__':
    unittest.main()
