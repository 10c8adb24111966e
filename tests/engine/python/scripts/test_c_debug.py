# The debug console module: the log output behind sys.stdout and sys.stderr, leveled log lines,
# the socket debugger's commands and send queue, profiling requests and the two log outputs.
import sys
import unittest

import C_debug
import _script_test as harness
from object_census import FlatCensus, raising

SCRIPT_CHANNEL = 13


def script_lines():
    return [(level, text) for channel, level, text in harness.log_lines()
            if channel == SCRIPT_CHANNEL]


class LogOutputTest(unittest.TestCase):
    def setUp(self):
        harness.clear_log()

    def test_stdout_and_stderr_are_the_one_log_output(self):
        self.assertIs(sys.stdout, sys.stderr)
        self.assertEqual(type(sys.stdout).__doc__, 'Zubo LogOutput')
        self.assertFalse(hasattr(C_debug, 'logoutput'))

    def test_completed_lines_are_logged_and_the_rest_waits(self):
        sys.stdout.write('a\nb')
        self.assertEqual(script_lines(), [(40, 'a')])
        sys.stdout.write('c\n')
        self.assertEqual(script_lines(), [(40, 'a'), (40, 'bc')])

    def test_a_lone_line_feed_logs_an_empty_line(self):
        sys.stdout.write('\n')
        self.assertEqual(script_lines(), [(40, '')])

    def test_print_reaches_the_log_line_by_line(self):
        print 'first', 2
        print 'next',
        print 'same line'
        print >> sys.stderr, 'error text'
        self.assertEqual(script_lines(),
                         [(40, 'first 2'), (40, 'next same line'), (40, 'error text')])

    def test_softspace_takes_only_ints(self):
        sys.stdout.softspace = 0
        self.assertEqual(sys.stdout.softspace, 0)
        sys.stdout.softspace = 1
        with self.assertRaises(TypeError) as raised:
            sys.stdout.softspace = 'x'
        self.assertEqual(str(raised.exception), 'an int is required!')
        self.assertEqual(sys.stdout.softspace, 1)
        sys.stdout.softspace = 0

    def test_write_wants_a_string(self):
        self.assertRaises(TypeError, sys.stdout.write, 5)


class MessageTest(unittest.TestCase):
    def setUp(self):
        harness.clear_log()

    def test_message_logs_at_level_40_unless_told_otherwise(self):
        self.assertIsNone(C_debug.message('plain'))
        C_debug.message('quiet', 10)
        self.assertEqual(script_lines(), [(40, 'plain'), (10, 'quiet')])

    def test_wrong_arguments_raise_the_usual_error(self):
        self.assertRaises(TypeError, C_debug.message)
        self.assertRaises(TypeError, C_debug.message, 'text', 'level')


class DebuggerTest(unittest.TestCase):
    def tearDown(self):
        harness.uninstall_debugger()

    def test_without_a_debugger_nothing_is_connected(self):
        harness.uninstall_debugger()
        self.assertEqual(C_debug.process_command(), 'e')
        self.assertIsNone(C_debug.wait_command())
        self.assertIsNone(C_debug.tell('dropped'))
        self.assertIsNone(C_debug.set_profile_active(1))

    def test_a_disconnected_debugger_reads_as_not_connected(self):
        harness.install_debugger(0)
        self.assertEqual(C_debug.process_command(), 'e')
        self.assertIsNone(C_debug.wait_command())

    def test_process_command_does_not_wait(self):
        harness.install_debugger(1)
        self.assertIsNone(C_debug.process_command())
        harness.push_command('step\x00over')
        self.assertEqual(C_debug.process_command(), 'step\x00over')
        self.assertIsNone(C_debug.process_command())

    def test_wait_command_polls_until_a_command_arrives(self):
        harness.install_debugger(1)
        harness.push_command('continue', 2)
        self.assertEqual(C_debug.wait_command(), 'continue')
        self.assertEqual(harness.quiet_polls_left(), 0)

    def test_tell_frames_each_message_with_its_length(self):
        harness.install_debugger(1)
        C_debug.tell('')
        C_debug.tell('abc')
        self.assertEqual(harness.sent_bytes(), '\x00\x00\x03\x00abc')

    def test_tell_refuses_what_its_frame_cannot_carry(self):
        harness.install_debugger(1)
        C_debug.tell('x' * 65535)
        self.assertEqual(len(harness.sent_bytes()), 65537)
        self.assertRaises(ValueError, C_debug.tell, 'x' * 65536)
        self.assertEqual(len(harness.sent_bytes()), 65537)

    def test_profiling_requests_reach_the_debugger(self):
        harness.install_debugger(1)
        C_debug.set_profile_active(1)
        C_debug.set_profile_active(0)
        self.assertEqual(harness.profile_requests(), [True, False])


class LogOutputSwitchTest(unittest.TestCase):
    def test_debugger_string_output_is_switched(self):
        C_debug.set_log_debug_string(1)
        self.assertTrue(harness.output_active(4))
        C_debug.set_log_debug_string(0)
        self.assertFalse(harness.output_active(4))

    def test_log_window_output_is_switched(self):
        C_debug.set_log_window(1)
        self.assertTrue(harness.output_active(1))
        C_debug.set_log_window(0)
        self.assertFalse(harness.output_active(1))



class ObjectCensus(FlatCensus, unittest.TestCase):
    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        text = 'a line\nand the start of the next'

        def logged():
            sys.stdout.write(text)
            C_debug.message(text, 10)
            harness.clear_log()

        self.assertCallsLeaveNothing([
            ('log output', logged),
            ('a refused level', raising(lambda: C_debug.message(text, 'level'), TypeError)),
        ], held=[text])


if __name__ == '__main__':
    unittest.main()
