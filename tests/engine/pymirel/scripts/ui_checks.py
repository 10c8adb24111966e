# What the UI binding suites share: the error a call raises as one text, stderr caught for a
# block, a type's own method names, a new running scene and the doc texts read against the headers.
import os
import StringIO
import sys
import tempfile

import _pymirel_test as probe
import cc
import spawned

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))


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


class Keeping(object):
    """A test's objects held for it (retained) and let go after it, the pool drained."""

    def setUp(self):
        self.kept = []

    def tearDown(self):
        for made in self.kept:
            probe.release(made)
        probe.drain()

    def keep(self, made):
        probe.retain(made)
        self.kept.append(made)
        return made


def own_methods(kind):
    """The sorted names of the methods a binding type's own table gives it."""
    return sorted(key for key, value in vars(kind).items()
                  if not key.startswith('__') and type(value).__name__ != 'member_descriptor')


def running_scene():
    """A new scene the director runs, one frame on."""
    scene = cc.Scene.create()
    director = cc.Director.getInstance()
    director.replaceScene(scene) if director.getRunningScene() is not None else director.runWithScene(scene)
    probe.frame()
    return scene


def header_tokens(header):
    """The spellings of the header's own tokens as clang's lexer gives them."""
    # clang writes the dump of the header and all it includes a token at a time, over a million writes:
    # into a file they cost a fraction of what they cost through a pipe this process reads, and only
    # the header's own lines come back.
    handle, scratch = tempfile.mkstemp(suffix='.tokens')
    os.close(handle)
    path = os.path.join(ROOT, header)
    # The file names go to the shell as arguments, never into its script; a failed clang's own
    # diagnostics (its dump's other lines) come back in the error.
    script = ('tokens=$1 pattern=$2; shift 2; "$@" 2>"$tokens" >/dev/null || '
              '{ status=$?; grep -v "Loc=<" "$tokens" >&2; exit $status; }; grep -F -e "$pattern" "$tokens" || true')
    try:
        dump = spawned.output(['sh', '-c', script, 'sh', scratch, 'Loc=<%s:' % path,
                               'clang', '-x', 'c++', '-std=c++20', '-fsyntax-only',
                               '-Wno-pragma-once-outside-header', '-I', ROOT, '-Xclang', '-dump-tokens', path])
    finally:
        os.remove(scratch)
    tokens = []
    # grep kept only the header's own lines.
    for line in dump.splitlines():
        if "'" in line:
            tokens.append(line[line.index("'") + 1:line.index("'\t") if "'\t" in line else line.rindex("'")])
    return tokens


def declarations(doc):
    """The spaced declarations of a doc text: one, or those after "N function overloads"."""
    lines = [line for line in doc.split('\n') if line.strip()]
    return lines[1:] if lines[0].endswith('function overloads') else lines[:1]


def checked_docs(test, module, headers):
    """Finds every declaration of the types' doc texts among their headers' tokens; the count found."""
    cache = {}
    checked = 0
    for name, header in sorted(headers.items()):
        if header not in cache:
            cache[header] = ' %s ' % ' '.join(header_tokens(header))
        test.assertGreater(len(cache[header]), 100, header)
        for method, function in sorted(vars(getattr(module, name)).items()):
            if method.startswith('__') or not callable(function) or function.__doc__ is None:
                continue
            for declaration in declarations(function.__doc__):
                spaced = ' %s ' % ' '.join(declaration.split())
                test.assertIn(spaced, cache[header], '%s.%s: %r' % (name, method, declaration))
                checked += 1
    return checked
