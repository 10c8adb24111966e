# What the UI binding suites share: the error a call raises as one text, and stderr caught for a
# block.
import StringIO
import sys


def error_of(call, *arguments):
    try:
        call(*arguments)
    except (RuntimeError, TypeError) as error:
        return '%s: %s' % (type(error).__name__, error)
    return None


class Captured(object):
    def __enter__(self):
        self.saved = sys.stderr
        sys.stderr = self.text = StringIO.StringIO()
        return self

    def __exit__(self, *ignored):
        sys.stderr = self.saved

    def value(self):
        return self.text.getvalue()
