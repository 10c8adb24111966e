// The buffer cipher against OpenSSL's EVP AES-128 ECB on the same buffers (bytes per second).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "engine/python/binding/buffer_cipher.h"

namespace {

// Measures the throughput of EncryptBuffer and DecryptBuffer beside direct OpenSSL calls, on
// buffers of 64 bytes, 4 KiB and 1 MiB. All of them use this one key and input derived from
// RandomBytes, prepared before the timed loop. The output strings are declared outside the loop,
// so an iteration can reuse the storage of the one before.
const uint8_t kKey[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

// The fixed seed yields the same bytes for the same size, so both encryption benchmarks read
// identical plaintext.
std::string RandomBytes(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

void BM_EncryptBuffer(benchmark::State& state) {
    const std::string plain = RandomBytes(static_cast<size_t>(state.range(0)));
    std::string out;
    for (auto _ : state) {
        zubo::python::EncryptBuffer(kKey, plain.data(), plain.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_DecryptBuffer(benchmark::State& state) {
    std::string encrypted;
    // The temporary string lives until the end of this full expression, so its data() stays valid
    // during the call.
    zubo::python::EncryptBuffer(kKey, RandomBytes(static_cast<size_t>(state.range(0))).data(),
                                static_cast<size_t>(state.range(0)), encrypted);
    std::string out;
    for (auto _ : state) {
        zubo::python::DecryptBuffer(kKey, encrypted.data(), encrypted.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// OpenSSL's EVP alone: a fresh context per buffer, as the cipher functions make one.
template <int Encrypt>
void BM_OpensslEvp(benchmark::State& state) {
    // The decrypting instantiation takes random bytes too: without padding, AES-ECB can decrypt
    // any whole blocks.
    const std::string in = RandomBytes(static_cast<size_t>(state.range(0)));
    std::string out(in.size() + 16, '\0');
    for (auto _ : state) {
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        EVP_CipherInit_ex(context, EVP_aes_128_ecb(), nullptr, kKey, nullptr, Encrypt);
        // With padding off the output is as long as the input, which must be a multiple of 16
        // bytes. The sizes 64, 4096 and 1048576 all are, so the update call writes every block and
        // no final call is needed.
        EVP_CIPHER_CTX_set_padding(context, 0);
        int written = 0;
        EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
        EVP_CIPHER_CTX_free(context);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EncryptBuffer)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_DecryptBuffer)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_OpensslEvp<1>)->Name("BM_OpensslEvpEncrypt")->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_OpensslEvp<0>)->Name("BM_OpensslEvpDecrypt")->Arg(64)->Arg(4096)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
