# The console's log function replaced and cleared by the script while a loader thread logs: every
# line reaches a whole function, and each replaced callable is released.
import sys
import unittest

import _pymirel_test as probe
import cc


class LogFunctionThreadsTest(unittest.TestCase):
    def test_replaced_while_a_loader_thread_logs(self):
        heard = []
        sinks = [lambda level, text, n=n: heard.append((n, level, text)) for n in range(50)]
        counts = [sys.getrefcount(sink) for sink in sinks]
        probe.start_log_thread()
        try:
            # Until the loader's lines have reached the functions through many replacements.
            turn = 0
            while turn < 20 or len(heard) < 50:
                turn += 1
                for sink in sinks:
                    cc.Console.setLogFunction(sink)
                    if turn % 4 == 0:
                        cc.Console.setLogFunction(None)
        finally:
            sent = probe.stop_log_thread()
            cc.Console.setLogFunction(None)
        self.assertGreater(sent, 0)
        self.assertGreaterEqual(len(heard), 50)
        self.assertTrue(all(level == 40 and text.startswith('loader line ') for _, level, text in heard))
        self.assertEqual([sys.getrefcount(sink) for sink in sinks], counts)


if __name__ == '__main__':
    unittest.main()
