// zjson.dumps writes the plain types itself: its text and errors must stay those of the codec
// walking the same values through the script callbacks, on every option set.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/data/json_codec.h"
#include "engine/data/zjson_encode_context.h"
#include "engine/data/zjson_module.h"

namespace zubo::data {
namespace {

// Makers of fresh values (some change what they are written from), and the option sets.
constexpr const char* kCorpus = R"(
import collections, datetime, decimal, itertools, random, zjson

class Text(str): pass
class Words(unicode): pass
class Items(list): pass
class Members(dict): pass
class Count(int): pass
class Ratio(float): pass

class Record(object):
    def toDict(self):
        return {'kind': u'r\xe9cord', 'at': [1, 2.5, None]}

class Raw(object):
    def __json__(self):
        return '{"raw":1}'

class Bad(object):
    def __str__(self):
        raise KeyError('no name')

class Plain(object):
    def __init__(self):
        self.visible = [1, 'two']
        self._hidden = 3

def nested(depth):
    value = []
    for _ in range(depth):
        value = [value]
    return value

def clearing():
    target = []
    class Clearing(object):
        def __json__(self):
            del target[:]
            return '0'
    target.extend([Clearing(), ['a' * 100], {'b': [1] * 50}])
    return target

def emptying():
    outer = {}
    class Emptying(object):
        def toDict(self):
            outer.clear()
            return {'x': [2] * 10}
    outer.update(a=Emptying(), b=['only here'], c={'d': u'\u20ac'})
    return outer

def document(seed):
    rng = random.Random(seed)
    scalars = [lambda: rng.randint(-2 ** 63, 2 ** 63 - 1), lambda: rng.randint(-1000, 1000),
               lambda: rng.uniform(-1e6, 1e6), lambda: rng.random() * 10 ** rng.randint(-12, 20),
               lambda: rng.choice([True, False, None, 0.0, -0.0, '', u'']),
               lambda: ''.join(chr(rng.randint(0, 255)) for _ in range(rng.randint(0, 12))),
               lambda: u''.join(unichr(rng.choice([rng.randint(0, 0x7f), rng.randint(0x80, 0xffff)]))
                                for _ in range(rng.randint(0, 12))),
               lambda: rng.choice(['plain', 'a/b', '<&>', 'tab\there', 'caf\xc3\xa9', u'\U0001F600'])]
    keys = [lambda: 'k%d' % rng.randint(0, 99), lambda: u'\xe9%d' % rng.randint(0, 9), lambda: rng.randint(0, 9),
            lambda: rng.choice([1.5, None, True, (1, 'x'), 'a"b'])]
    def value(depth):
        roll = rng.random()
        if depth > 4 or roll < 0.5:
            return rng.choice(scalars)()
        size = rng.randint(0, 6)
        if roll < 0.65:
            return [value(depth + 1) for _ in range(size)]
        if roll < 0.75:
            return tuple(value(depth + 1) for _ in range(size))
        if roll < 0.8:
            return rng.choice([Record(), Raw(), iter([1, u'x']), Items([value(depth + 1)]), Count(7), Ratio(0.5),
                               Text('t/'), Words(u'w\xe9'), decimal.Decimal('1.25'), datetime.date(2001, 2, 3)])
        # Only keys of one kind sort without mixing str and unicode comparisons.
        make = rng.choice(keys[:2])
        return dict((make(), value(depth + 1)) for _ in range(size))
    return value(0)

makers = [
    lambda: [0, -1, 2 ** 63 - 1, -2 ** 63, True, False, None, long(5), 2 ** 63, 10 ** 19],
    lambda: [0.0, -0.0, 1.5, 1e-7, 1e16, 1e17, -1e300, 123456.789012345678, 0.5, 2.5, 1 / 3.0],
    lambda: float('inf'), lambda: [float('nan')], lambda: 10 ** 20, lambda: -2 ** 63 - 1,
    lambda: ['', 'plain', 'quote " back \\ slash / <a&b>', '\x00\x1f\x7f\x08\x0c\n\r\t', 'caf\xc3\xa9', '\xff\xfe',
             '\xe9', '\xf0\x9f\x98\x80', '\xed\xa0\x80', '\xf4\x90\x80\x80', '\xe2\x82'],
    lambda: '\xc0\x80', lambda: '\xf8\x88\x80\x80\x80', lambda: {'\xe0\x80\x80': 1},
    lambda: [u'', u'\xe9l\xe8ve', u'\U0001F600', u'\ud800', u'\udc00x', u'\ud83d\ude00', u'\u2028/<'],
    lambda: [[], {}, (), [[]], {'a': {}}, ([(),],)],
    lambda: {1: 'int', 1.5: 'float', True: 'bool', None: 'none', (1, 2): 'tuple', u'k\xe9': 'unicode', 'k': 'str'},
    lambda: {'b': 1, 'a': {'d': [1, {'z': 0, 'y': ()}], 'c': 2}, u'\xe9': u'\xe8'},
    lambda: {Bad(): 1}, lambda: [1, {Bad(): 2}], lambda: {1j: 1, 2j: 2},
    lambda: nested(1024), lambda: nested(1025), lambda: {'a': nested(1023)},
    lambda: [Text('sub'), Words(u'sub\xe9'), Items([1, 2]), Members(m=[3]), Count(4), Ratio(4.5),
             collections.OrderedDict([('z', 1), ('a', 2)])],
    lambda: [Record(), Raw(), Plain(), iter([1, 2]), (x * 2 for x in range(3)), set([7])],
    lambda: [datetime.datetime(2020, 5, 17, 13, 45, 30), datetime.date(1969, 12, 31), decimal.Decimal('2.75')],
    clearing, emptying,
    lambda: {'k' * 70000: [u'\u20ac' * 50000, 'x' * 200000, '"' * 20000]},
    lambda: [{'name': u'unit_%d_\xe9l\xe8ve' % i, 'id': i * 7919, 'big': i * 10 ** 12,
              'pos': [i * 0.25, -i / 3.0, 1e-3 * i], 'alive': i % 2 == 0, 'owner': None,
              'tags': ['a', 'bb', 'ccc'][: i % 4], 'stats': {'hp': i % 100, 'mp': 2.5}} for i in range(200)],
] + [lambda seed=seed: document(seed) for seed in range(60)]

option_sets = [dict(ensure_ascii=a, encode_html_chars=h, escape_forward_slashes=s, sort_keys=k, indent=i,
                    double_precision=p)
               for a, h, s, k, i, p in itertools.product([True, False], [False, True], [True, False],
                                                         [False, True], [0, 3], [10, 0, 15])]

def describe(error):
    return '%s: %s' % (type(error).__name__, error)

def direct(make, options):
    try:
        return 'ok ' + zjson.dumps(make(), **options)
    except Exception as error:
        return describe(error)
)";

class ZjsonScriptWriterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Py_InitializeEx(0);
        InitZjsonModule();
    }

    void SetUp() override {
        globals_ = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyObject* result = PyRun_String(kCorpus, Py_file_input, globals_, globals_);
        if (result == nullptr) {
            PyErr_Print();
        }
        ASSERT_NE(result, nullptr);
        Py_DECREF(result);
    }

    PyObject* Global(const char* name) { return PyDict_GetItemString(globals_, name); }

    static int Option(PyObject* options, const char* name) {
        return static_cast<int>(PyInt_AsLong(PyDict_GetItemString(options, name)));
    }

    std::string Describe(PyObject* error) {
        PyObject* text = PyObject_CallFunctionObjArgs(Global("describe"), error, nullptr);
        std::string result = text != nullptr ? PyString_AsString(text) : "<no description>";
        Py_XDECREF(text);
        return result;
    }

    // What the codec makes of the value through the callbacks alone, as zjson reported it before
    // it wrote any value itself.
    std::string ThroughCallbacks(PyObject* make, PyObject* options) {
        PyObject* value = PyObject_CallObject(make, nullptr);
        if (value == nullptr) {
            PyErr_Print();
            return "<no value>";
        }
        JsonEncoder encoder{};
        encoder.forceAscii = Option(options, "ensure_ascii");
        encoder.encodeHtmlChars = Option(options, "encode_html_chars");
        encoder.escapeForwardSlashes = Option(options, "escape_forward_slashes");
        encoder.sortKeys = Option(options, "sort_keys");
        encoder.indent = Option(options, "indent");
        encoder.doublePrecision = Option(options, "double_precision");
        ScriptEncodeState state(encoder);
        SetScriptEncoderCallbacks(encoder, state);
        char* text = JSON_EncodeObject(value, &encoder, nullptr, 0);
        std::string outcome;
        if (PyErr_Occurred()) {
            PyObject* type = nullptr;
            PyObject* error = nullptr;
            PyObject* traceback = nullptr;
            PyErr_Fetch(&type, &error, &traceback);
            PyErr_NormalizeException(&type, &error, &traceback);
            outcome = Describe(error);
            Py_XDECREF(type);
            Py_XDECREF(error);
            Py_XDECREF(traceback);
        } else if (text == nullptr) {
            outcome = std::string("OverflowError: ") + encoder.errorMessage;
        } else {
            outcome = "ok " + std::string(text, static_cast<size_t>(encoder.offset - encoder.start - 1));
        }
        if (text != nullptr && encoder.heap) {
            encoder.release(text);
        }
        Py_DECREF(value);
        return outcome;
    }

    std::string Direct(PyObject* make, PyObject* options) {
        PyObject* text = PyObject_CallFunctionObjArgs(Global("direct"), make, options, nullptr);
        if (text == nullptr) {
            PyErr_Print();
            return "<direct failed>";
        }
        std::string result(PyString_AS_STRING(text), static_cast<size_t>(PyString_GET_SIZE(text)));
        Py_DECREF(text);
        return result;
    }

    PyObject* globals_ = nullptr;
};

TEST_F(ZjsonScriptWriterTest, TextAndErrorsMatchTheCallbacksOnEveryOptionSet) {
    PyObject* makers = Global("makers");
    PyObject* optionSets = Global("option_sets");
    ASSERT_TRUE(makers != nullptr && optionSets != nullptr);
    int okCount = 0;
    int errorCount = 0;
    for (Py_ssize_t m = 0; m < PyList_GET_SIZE(makers); ++m) {
        for (Py_ssize_t o = 0; o < PyList_GET_SIZE(optionSets); ++o) {
            PyObject* make = PyList_GET_ITEM(makers, m);
            PyObject* options = PyList_GET_ITEM(optionSets, o);
            const std::string expected = ThroughCallbacks(make, options);
            const std::string actual = Direct(make, options);
            ASSERT_EQ(actual, expected) << "value " << m << ", options " << o;
            (expected.rfind("ok ", 0) == 0 ? okCount : errorCount)++;
        }
    }
    // Both outcomes are met often enough to mean something.
    EXPECT_GT(okCount, 1000);
    EXPECT_GT(errorCount, 300);
}

}  // namespace
}  // namespace zubo::data
