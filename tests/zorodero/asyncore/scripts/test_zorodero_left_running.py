# A script that starts the library, keeps a repeating timer and I/O work going and never stops
# it: the host stops and joins the library before its interpreter ends.
import unittest

import zorodero


class Handler(object):
    def __init__(self):
        self.count = 0

    def onTimer(self, timer_id):
        self.count += 1


class LeftRunningTest(unittest.TestCase):
    def test_the_library_runs_when_the_script_ends(self):
        handler = Handler()
        zorodero.set_timer_handler(handler)
        zorodero.start()
        self.assertNotEqual(zorodero.add_repeat_timer(0.001), 0)
        for _ in range(20):
            zorodero.poll()
        self.assertGreater(handler.count, 0)
        self.assertIs(zorodero.poll(True), True)


if __name__ == '__main__':
    unittest.main()
