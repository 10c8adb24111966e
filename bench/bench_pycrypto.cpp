// The scripts' AES module in CBC and CTR mode against OpenSSL's EVP called directly on the same
// 16 KB buffers (the size `openssl speed -evp` reports last), bytes per second.
#include <Python.h>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "engine/python/pycrypto/block_cipher_module.h"
#include "engine/python/pycrypto/counter_module.h"

namespace {

// This must equal the length passed to os.urandom for data in the script below, because the script
// benchmarks count their bytes with it. It is 1,024 whole AES blocks, as CBC without padding
// requires.
constexpr Py_ssize_t kBufferSize = 16384;

// The modules are taken from sys.modules, so both must be initialised before this runs. Each name
// holds a bound method of one cipher object, which keeps its key and chaining state over the whole
// run. ScriptCipher finds the methods by these names.
constexpr const char* kSetup = R"(
import sys, os
_AES = sys.modules['Crypto.Cipher._AES']
_counter = sys.modules['Crypto.Util._counter']
key, iv, data = os.urandom(16), os.urandom(16), os.urandom(16384)
cbc_encrypt = _AES.new(key, _AES.MODE_CBC, iv).encrypt
cbc_decrypt = _AES.new(key, _AES.MODE_CBC, iv).decrypt
ctr_encrypt = _AES.new(key, _AES.MODE_CTR, counter=_counter._newBE('', '', iv)).encrypt
)";

PyObject* Globals() {
    // The interpreter starts on the first call, and later calls return the same dictionary.
    static PyObject* globals = [] {
        Py_Initialize();
        if (!zubo::pycrypto::InitBlockCipherModule("Crypto.Cipher._AES") || !zubo::pycrypto::InitCounterModule()) {
            PyErr_Print();
        }
        // Both calls return borrowed references, so the dictionary is not released here; the
        // __main__ module keeps it alive.
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyObject* done = PyRun_String(kSetup, Py_file_input, dict, dict);
        if (done == nullptr) {
            PyErr_Print();
        }
        Py_XDECREF(done);
        return dict;
    }();
    return globals;
}

void ScriptCipher(benchmark::State& state, const char* function) {
    PyObject* call = PyDict_GetItemString(Globals(), function);
    // The tuple is packed once, outside the loop, and holds its own reference to the data. The
    // function is borrowed from the dictionary, so only the tuple is released at the end.
    PyObject* arguments = PyTuple_Pack(1, PyDict_GetItemString(Globals(), "data"));
    for (auto _ : state) {
        // Each call returns a new object, so the time includes creating and freeing the result
        // besides the cipher's work.
        PyObject* result = PyObject_CallObject(call, arguments);
        if (result == nullptr) {
            PyErr_Print();
            state.SkipWithError("call failed");
            // After SkipWithError the loop has to be left by hand.
            break;
        }
        Py_DECREF(result);
    }
    Py_DECREF(arguments);
    state.SetBytesProcessed(state.iterations() * kBufferSize);
}

void BM_ScriptAesCbcEncrypt(benchmark::State& state) { ScriptCipher(state, "cbc_encrypt"); }
void BM_ScriptAesCbcDecrypt(benchmark::State& state) { ScriptCipher(state, "cbc_decrypt"); }
void BM_ScriptAesCtr(benchmark::State& state) { ScriptCipher(state, "ctr_encrypt"); }

// One context kept over the run, as `openssl speed -evp` does.
void OpensslEvp(benchmark::State& state, const char* name, int encrypt) {
    const unsigned char key[16] = {1, 2, 3};
    const unsigned char iv[16] = {4, 5, 6};
    std::string in(kBufferSize, 'x');
    // EVP_CipherUpdate may write up to one block more than its input, hence the 16 spare bytes.
    std::string out(kBufferSize + 16, '\0');
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex2(context, cipher, key, iv, encrypt, nullptr);
    // With padding on, decryption would hold back the last block until a final call. With it off,
    // each update turns 16,384 bytes into 16,384 bytes and no final call is needed.
    EVP_CIPHER_CTX_set_padding(context, 0);
    for (auto _ : state) {
        int written = 0;
        EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(cipher);
    state.SetBytesProcessed(state.iterations() * kBufferSize);
}

void BM_OpensslAesCbcEncrypt(benchmark::State& state) { OpensslEvp(state, "AES-128-CBC", 1); }
void BM_OpensslAesCbcDecrypt(benchmark::State& state) { OpensslEvp(state, "AES-128-CBC", 0); }
// CTR applies the same keystream in both directions, so one direction is enough.
void BM_OpensslAesCtr(benchmark::State& state) { OpensslEvp(state, "AES-128-CTR", 1); }

// Each script benchmark is registered just before its OpenSSL counterpart, so the two results are
// printed together.
BENCHMARK(BM_ScriptAesCbcEncrypt);
BENCHMARK(BM_OpensslAesCbcEncrypt);
BENCHMARK(BM_ScriptAesCbcDecrypt);
BENCHMARK(BM_OpensslAesCbcDecrypt);
BENCHMARK(BM_ScriptAesCtr);
BENCHMARK(BM_OpensslAesCtr);

}  // namespace

BENCHMARK_MAIN();
