// NormalDict parameters through the native hook that sets the module's two callables, with the
// interpreter embedded directly.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/data/telepat_module.h"
#include "engine/data/telepat_normal_dict.h"

namespace telepat {
namespace {

constexpr const char* kSetup = R"(
import telepat
load = lambda: telepat.load_defs('{}', '{"nd": {"param_1": {"param_type": "NormalDict"}},'
                        ' "pair": {"param_1": {"param_type": "NormalDict"}, "param_2": {"param_type": "Bool"}}}')

def encode_repr(value):
    return repr(sorted(value.items()))

def decode_eval(text):
    return dict(eval(text))

def encode_raises(value):
    raise ValueError('encode refused')

def encode_number(value):
    return 5

def encode_long(value):
    return 'x' * 16385

def encode_unsets(value):
    telepat.unload_defs()
    return 'z'

def decode_list(text):
    return [text]

def decode_raises(text):
    raise KeyError(text)

class Subdict(dict):
    pass

def decode_subdict(text):
    return Subdict()

def outcome(call):
    try:
        return 'ok ' + repr(call())
    except Exception as error:
        return '%s: %s' % (type(error).__name__, error)
)";

class TelepatNormalDictTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Py_InitializeEx(0);
        inittelepat();
    }

    void SetUp() override {
        globals_ = PyModule_GetDict(PyImport_AddModule("__main__"));
        ASSERT_TRUE(Run(kSetup, Py_file_input) != nullptr);
    }

    void TearDown() override { SetNormalDictCallables(nullptr, nullptr); }

    PyObject* Run(const std::string& code, int start) {
        PyObject* result = PyRun_String(code.c_str(), start, globals_, globals_);
        if (result == nullptr) {
            PyErr_Print();
        }
        return result;
    }

    PyObject* Global(const char* name) { return PyDict_GetItemString(globals_, name); }

    void UseCallables(const char* encode, const char* decode) {
        SetNormalDictCallables(encode ? Global(encode) : nullptr, decode ? Global(decode) : nullptr);
    }

    // "ok <repr>" or "<exception type>: <text>" of one expression.
    std::string Outcome(const std::string& expression) {
        PyObject* result = Run("outcome(lambda: " + expression + ")", Py_eval_input);
        std::string text = result != nullptr ? PyString_AsString(result) : "<error>";
        Py_XDECREF(result);
        return text;
    }

    PyObject* globals_ = nullptr;
};

struct Case {
    const char* encode;
    const char* decode;
    const char* expression;
    const char* outcome;
};

TEST_F(TelepatNormalDictTest, CallablesTurnDictionariesIntoBytesAndBack) {
    const Case cases[] = {
        {"encode_repr", "decode_eval", "telepat.encode_message('nd', {'a': 1})", "ok \"\\n[('a', 1)]\""},
        {"encode_repr", "decode_eval", "telepat.decode_message('nd', telepat.encode_message('nd', {'a': [1]}))",
         "ok [{'a': [1]}]"},
        {"encode_repr", "decode_eval", "telepat.encode_message('nd', Subdict(b=2))", "ok \"\\n[('b', 2)]\""},
        {"encode_repr", "decode_eval", "telepat.decode_message('nd', '\\x00')",
         "SyntaxError: unexpected EOF while parsing (<string>, line 0)"},
        {nullptr, nullptr, "telepat.encode_message('nd', {})",
         "RuntimeError: Encode msg failed: Haven't specified normal dict encode python function."},
        {nullptr, nullptr, "telepat.decode_message('nd', '\\x00')",
         "RuntimeError: Decode msg failed err=Parse message param error: Get param error msg=nd err=Haven't "
         "specified normal dict decode python function."},
        {"encode_raises", nullptr, "telepat.encode_message('nd', {})", "ValueError: encode refused"},
        {"encode_number", nullptr, "telepat.encode_message('nd', {})",
         "RuntimeError: Encode msg failed: Normdict_encode_py_callback dose not return a string value."},
        {"encode_long", nullptr, "telepat.encode_message('nd', {})",
         "RuntimeError: Encode msg failed: Size of normal dict is exceed limit. size=16385 limit=16384"},
        {"encode_unsets", nullptr, "telepat.encode_message('pair', {}, True)", "ok '\\x01z\\x01'"},
        {nullptr, "decode_list", "telepat.decode_message('nd', '\\x01a')",
         "RuntimeError: Decode msg failed err=Parse message param error: Get param error msg=nd "
         "err=Normdict_decode_py_callback dose not return a dict."},
        {nullptr, "decode_subdict", "telepat.decode_message('nd', '\\x00')",
         "RuntimeError: Decode msg failed err=Parse message param error: Get param error msg=nd "
         "err=Normdict_decode_py_callback dose not return a dict."},
        {nullptr, "decode_raises", "telepat.decode_message('nd', '\\x02ab')", "KeyError: 'ab'"},
        {nullptr, "decode_eval", "telepat.decode_message('nd', '\\x80')",
         "RuntimeError: Decode msg failed err=Parse message param error: Get param error msg=nd "
         "err=ReadVarint32 error in normdict."},
        // A length far beyond the bytes given is refused before anything is reserved for it.
        {nullptr, "decode_eval", "telepat.decode_message('nd', '\\xff\\xff\\xff\\x1f{}')",
         "RuntimeError: Decode msg failed err=Parse message param error: Get param error msg=nd "
         "err=ReadString error in normdict."},
        {nullptr, "decode_eval", "telepat.decode_message('nd', '\\x03{}')",
         "RuntimeError: Decode msg failed err=Parse message param error: Get param error msg=nd "
         "err=ReadString error in normdict."},
    };
    for (const Case& item : cases) {
        ASSERT_EQ(Outcome("load()"), "ok None");
        UseCallables(item.encode, item.decode);
        EXPECT_EQ(Outcome(item.expression), item.outcome) << item.expression;
    }
}

}  // namespace
}  // namespace telepat
