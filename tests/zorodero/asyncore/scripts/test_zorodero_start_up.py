# The host creates `zorodero` once at start-up: importing it finds that module, and the first
# line its initialisation filed is the clock's.
import re
import sys
import time
import unittest

import _script_test as harness

SCRIPT_CHANNEL = 13


class StartUpTest(unittest.TestCase):
    def test_one_initialisation_whose_first_line_is_the_clock(self):
        self.assertIn('zorodero', sys.modules)
        created = sys.modules['zorodero']
        import zorodero
        self.assertIs(zorodero, created)
        reload_count = len([m for m in sys.modules if m == 'zorodero'])
        self.assertEqual(reload_count, 1)
        harness.clear_log()
        zorodero.flush_cached_log()
        lines = [text for channel, level, text in harness.log_lines() if channel == SCRIPT_CHANNEL]
        self.assertTrue(lines)
        self.assertRegexpMatches(
            lines[0], r'^zorodero INFO \d\d:\d\d:\d\d\.\d{3} [0-9a-f]+ formula\.cpp:\d+ async::init_timestamp'
                      r' use invariant chrono timestamp: (\d+):1000000$')
        stamp = int(re.search(r'timestamp: (\d+):', lines[0]).group(1))
        self.assertLess(abs(stamp / 1e6 - time.time()), 600)
        harness.clear_log()
        zorodero.flush_cached_log()
        self.assertEqual(harness.log_lines(), [])

        # The process's first timer has id 2, the next 3.
        zorodero.set_timer_handler(self)
        self.assertEqual((zorodero.add_timer(1.0), zorodero.add_repeat_timer(1.0)), (2, 3))
        zorodero.stop()


if __name__ == '__main__':
    unittest.main()
