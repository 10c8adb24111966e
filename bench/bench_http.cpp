// The HTTP reply parser against libhttp-parser 2.9.4 on one reply fed in 128- and 1024-byte
// pieces; then 1 and 10 MiB HTTPS downloads from `openssl s_server` by the library's client
// against libcurl in the same process and the curl command, with a test CA the openssl command
// makes.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <http_parser.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include "tests/support/network_test_loop.h"
#include "zorodero/http/http_client_manager.h"

namespace {

namespace fs = std::filesystem;

// A chunked reply of 64 KiB in 4 KiB chunks with a few ordinary headers.
const std::string& sample_reply() {
    // Built once and shared by both parser benchmarks, so they read identical bytes.
    static const std::string reply = [] {
        std::string out =
            "HTTP/1.1 200 OK\r\nServer: bench\r\nContent-Type: application/octet-stream\r\n"
            "Cache-Control: no-cache\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (int chunk = 0; chunk < 16; ++chunk) {
            // Chunk sizes are written in hexadecimal: 1000 is 4096 bytes, and sixteen such chunks
            // make the 65536-byte body. Changing the length of the string means changing this
            // number too.
            out += "1000\r\n" + std::string(4096, static_cast<char>('a' + chunk)) + "\r\n";
        }
        // A chunk of size zero and an empty line mark the end of a chunked body.
        return out + "0\r\n\r\n";
    }();
    return reply;
}

void BM_ReplyParser(benchmark::State& state) {
    const std::string& reply = sample_reply();
    const auto piece = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        // The reply and the parser are new in each iteration, so the cost of growing the content
        // is measured too, as it is for libhttp-parser below.
        async::http::http_reply parsed;
        async::http::http_reply_parser parser;
        boost::tribool result = boost::indeterminate;
        // Indeterminate means the parser wants more input; true or false ends the feeding early.
        for (std::size_t at = 0; at < reply.size() && boost::indeterminate(result); at += piece) {
            // Cuts the last piece to what is left, since the reply's length need not be a multiple
            // of the piece size.
            const std::size_t end = std::min(reply.size(), at + piece);
            result = parser.parse(parsed, reply.data() + at, reply.data() + end);
        }
        benchmark::DoNotOptimize(parsed.content.data());
    }
    // Counts the whole reply, with its headers and chunk framing, and not just the body;
    // BM_LibHttpParser counts the same way.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_ReplyParser)->Arg(128)->Arg(1024);

// libhttp-parser with callbacks that gather what ours keeps: header names and values, the body.
void BM_LibHttpParser(benchmark::State& state) {
    const std::string& reply = sample_reply();
    const auto piece = static_cast<std::size_t>(state.range(0));
    struct gathered {
        std::string field;
        std::string value;
        std::string body;
    };
    http_parser_settings settings;
    http_parser_settings_init(&settings);
    // The lambdas capture nothing, so they convert to the C function pointers the library takes
    // and reach their strings through the parser's data pointer. A name or value split between two
    // pieces arrives in several calls, which is why they append; returning 0 lets parsing go on.
    settings.on_header_field = [](http_parser* p, const char* at, size_t n) {
        static_cast<gathered*>(p->data)->field.append(at, n);
        return 0;
    };
    settings.on_header_value = [](http_parser* p, const char* at, size_t n) {
        static_cast<gathered*>(p->data)->value.append(at, n);
        return 0;
    };
    // Receives the contents of the chunks without their size lines, so the gathered body is the 64
    // KiB of payload.
    settings.on_body = [](http_parser* p, const char* at, size_t n) {
        static_cast<gathered*>(p->data)->body.append(at, n);
        return 0;
    };
    for (auto _ : state) {
        gathered out;
        http_parser parser;
        http_parser_init(&parser, HTTP_RESPONSE);
        // Has to be set before the first execute, because each callback dereferences it.
        parser.data = &out;
        for (std::size_t at = 0; at < reply.size(); at += piece) {
            const std::size_t n = std::min(piece, reply.size() - at);
            http_parser_execute(&parser, &settings, reply.data() + at, n);
        }
        benchmark::DoNotOptimize(out.body.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_LibHttpParser)->Arg(128)->Arg(1024);

// A test CA, a server certificate for localhost, the two replies, and s_server serving them.
class https_fixture {
public:
    // The steps depend on each other: the CA signs the server's certificate, and the server needs
    // that certificate and the reply files before it starts. The process id in the folder's name
    // keeps two runs at the same time apart.
    https_fixture() : folder_(fs::temp_directory_path() / ("zubo-bench-https-" + std::to_string(getpid()))) {
        fs::create_directories(folder_);
        // Each command gets a shell of its own, so the change of folder has to be repeated in
        // front of each one.
        const std::string at = "cd " + folder_.string() + " && ";
        // Without -nodes openssl would ask for a passphrase for the key, and nobody is there to
        // answer.
        run(at + "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=BenchCA");
        // Clients check the host in the URL against these names. The file must exist before the
        // signing command below, which reads it through -extfile.
        std::ofstream(folder_ / "server.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
        run(at + "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=localhost");
        run(at + "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -out server.pem" +
            " -extfile server.ext");
        // Served as they stand (-HTTP): the header states the body's length, as web servers do.
        for (const int mebibytes : {1, 10}) {
            // The file's name is the path requested later, "/1" or "/10". Shifting by 20 turns
            // mebibytes into bytes, so 10 gives 10,485,760, and the stated length and the body use
            // the same figure.
            std::ofstream(folder_ / std::to_string(mebibytes), std::ios::binary)
                << "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " << (mebibytes << 20)
                << "\r\n\r\n"
                << std::string(static_cast<std::size_t>(mebibytes) << 20, 'x');
        }
        // OpenSSL's default certificate lookup honours this variable, which lets the library's
        // client accept the test CA without being told of it. The two curl benchmarks are given
        // the CA file by path instead.
        setenv("SSL_CERT_FILE", (folder_ / "ca.pem").c_str(), 1);
        // The shell prints its own process id and exec then turns that same process into openssl,
        // so the printed id is the server's. Port 0 lets the system pick a free port.
        server_ =
            popen((at + "echo $$ && exec openssl s_server -accept 127.0.0.1:0 -cert server.pem -key server.key -HTTP " +
                   "</dev/null 2>&1")
                      .c_str(),
                  "r");
        char line[512];
        if (server_ != nullptr && std::fgets(line, sizeof line, server_) != nullptr) {
            server_pid_ = static_cast<pid_t>(std::atol(line));
        }
        while (server_ != nullptr && std::fgets(line, sizeof line, server_) != nullptr) {
            const std::string text = line;
            if (text.rfind("ACCEPT", 0) == 0) {
                port_ = static_cast<uint16_t>(std::stoi(text.substr(text.rfind(':') + 1)));
                break;
            }
        }
    }
    // The server and its files go with the program.
    ~https_fixture() {
        // The signal has to come before pclose, which waits for the process to end; a server still
        // running would keep the program from exiting.
        if (server_pid_ > 0) {
            kill(server_pid_, SIGTERM);
        }
        if (server_ != nullptr) {
            pclose(server_);
        }
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    uint16_t port() const { return port_; }
    const fs::path& folder() const { return folder_; }

private:
    // Ends the program when a command fails, since the downloads cannot work without the
    // certificates. The redirection applies to the last command of the chain, here openssl.
    static void run(const std::string& command) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
            std::abort();
        }
    }
    fs::path folder_;
    FILE* server_ = nullptr;
    // Stays 0 when the server gave no id, and the destructor then sends no signal.
    pid_t server_pid_ = 0;
    uint16_t port_ = 0;
};

// Made on the first call, so a run limited to the parser benchmarks makes no certificates and
// starts no server.
https_fixture& fixture() {
    static https_fixture made;
    return made;
}

void BM_HttpsDownload(benchmark::State& state) {
    https_fixture& https = fixture();
    zubo::testing::network_test_loop loop;
    // Declared after the loop whose io it uses, so it is destroyed before it.
    async::http::http_client_manager manager(loop.io());
    const std::string path = "/" + std::to_string(state.range(0));
    for (auto _ : state) {
        // The callback holds references to these two locals, so the iteration must not end before
        // the callback has run; the wait below sees to that.
        std::atomic<bool> done{false};
        std::size_t size = 0;
        manager.ssl_request(
            "localhost", https.port(), path, "", std::chrono::seconds(60),
            [&](async::http::http_error_types code, const std::shared_ptr<async::http::http_reply>& reply) {
                // The size is written before the flag is set, so once the waiting thread sees the
                // flag it can read the size without a lock. An error counts as size 0 and fails
                // the check below.
                size = code == async::http::http_no_error ? reply->content.size() : 0;
                done.store(true);
            },
            false, "GET");
        // Polls with a pause of at least 100 microseconds, which can add about that much to a
        // measured download. The loop has no limit of its own and relies on the callback being
        // called for failures too.
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (size != static_cast<std::size_t>(state.range(0)) << 20) {
            state.SkipWithError("the download failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (state.range(0) << 20)));
}
// Wall-clock time is used because this thread mostly sleeps while the transfer goes on elsewhere;
// its processor time would make the download look far too fast.
BENCHMARK(BM_HttpsDownload)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl calls this repeatedly as data arrives, so it appends. Returning anything other than the
// number of bytes received would make libcurl abort the transfer.
std::size_t gather_body(char* bytes, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

// A fresh handle for each download, as the library's client makes a connection for each.
void BM_LibcurlDownload(benchmark::State& state) {
    https_fixture& https = fixture();
    const std::string url = "https://localhost:" + std::to_string(https.port()) + "/" + std::to_string(state.range(0));
    const std::string ca = (https.folder() / "ca.pem").string();
    for (auto _ : state) {
        std::string body;
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, gather_body);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        // The length is compared as well as the code, so a short or different reply does not pass
        // for a download.
        if (code != CURLE_OK || body.size() != static_cast<std::size_t>(state.range(0)) << 20) {
            state.SkipWithError("libcurl failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (state.range(0) << 20)));
}
BENCHMARK(BM_LibcurlDownload)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlDownload(benchmark::State& state) {
    https_fixture& https = fixture();
    // The measured time includes starting a shell and the curl process, which the two clients
    // inside this process do not pay.
    const std::string command = "curl -s -o /dev/null --cacert " + (https.folder() / "ca.pem").string() +
                                " https://localhost:" + std::to_string(https.port()) + "/" +
                                std::to_string(state.range(0));
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (state.range(0) << 20)));
}
// The work is done in a child process, whose processor time is not this thread's, so wall-clock
// time is needed here as well.
BENCHMARK(BM_CurlDownload)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
