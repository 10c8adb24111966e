"""Commands started for script tests through the harness, with no Python code run in a child."""

import os
import threading
import unittest

import spawned


class RunTest(unittest.TestCase):
    def test_large_input_and_both_outputs_pass_without_a_stall(self):
        # More than a pipe holds each way: the command writes while its input is still being written.
        data = os.urandom(3 << 20)
        code, out, err = spawned.run(['/bin/sh', '-c', 'tee /dev/stderr; echo -n tail >&2; exit 3'], data)
        self.assertEqual((code, len(out), len(err)), (3, len(data), len(data) + 4))
        self.assertTrue(out == data and err == data + 'tail')

    def test_exit_codes_and_signals(self):
        self.assertEqual(spawned.run(['/bin/true']), (0, '', ''))
        self.assertEqual(spawned.run(['/bin/sh', '-c', 'kill -TERM $$'])[0], -15)
        # The command gets SIGPIPE's default back, though the interpreter ignores it.
        self.assertEqual(spawned.run(['/bin/sh', '-c', '(yes; echo $? >&2) | head -c 1 >/dev/null']), (0, '', '141\n'))

    def test_a_command_that_reads_nothing_still_ends(self):
        self.assertEqual(spawned.run(['/bin/true'], 'x' * (1 << 20))[0], 0)

    def test_output_raises_with_the_error_text(self):
        self.assertEqual(spawned.output(['/bin/echo', 'a b']), 'a b\n')
        with self.assertRaises(AssertionError) as raised:
            spawned.output(['/bin/sh', '-c', 'echo bad >&2; exit 1'])
        self.assertIn('bad', str(raised.exception))

    def test_a_missing_command_raises(self):
        self.assertRaises(OSError, spawned.run, ['/nonexistent/command'])
        self.assertRaises(ValueError, spawned.run, [])
        self.assertRaises(TypeError, spawned.run, [5])

    def test_a_started_command_runs_beside_the_test(self):
        child = spawned.Started(['/bin/sh', '-c', 'echo ready; exec sleep 30'])
        self.assertEqual(child.stdout.readline(), 'ready\n')
        child.stdout.close()
        os.kill(child.pid, 15)
        self.assertEqual(child.wait(), -15)

    def test_other_threads_run_while_a_command_is_waited_for(self):
        ticks = []
        stop = threading.Event()

        def tick():
            while not stop.is_set():
                ticks.append(1)
                stop.wait(0.01)

        worker = threading.Thread(target=tick)
        worker.start()
        try:
            self.assertEqual(spawned.run(['/bin/sleep', '0.3'])[0], 0)
        finally:
            stop.set()
            worker.join()
        self.assertGreater(len(ticks), 5)


if __name__ == '__main__':
    unittest.main()
