# Commands for script tests, started without Python's subprocess: its fork runs Python code in the
# child, which hangs when a network io thread held the allocator's lock at the fork.
import os

import _script_test


def run(command, data=''):
    # (exit code, standard output, standard error) of a command given data on its standard input;
    # a command ended by a signal has minus the signal's number.
    return _script_test.run_command(list(command), data)


def output(command, data=''):
    # The standard output of a command that must succeed.
    code, out, err = run(command, data)
    if code != 0:
        raise AssertionError('%s exited with %d: %s' % (' '.join(command), code, err))
    return out


class Started(object):
    # A command running beside the test, its standard output readable as stdout.
    def __init__(self, command):
        self.pid, pipe = _script_test.start_command(list(command))
        self.stdout = os.fdopen(pipe, 'rb')

    def wait(self):
        return _script_test.wait_command(self.pid)
