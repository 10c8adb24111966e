/*
 * Makes throwaway certificates with the openssl command and runs a Python script as a child
 * process that serves HTTPS with one of them. MakeTestCertificates comes first and fills in the
 * paths; a certificate and its key then go to Start, which waits for the script to print its port,
 * and Url builds addresses from that port. What the server saw comes back through files in the
 * request folder, which Requests reads, so it needs no connection to the process and still works
 * after Stop.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"

// A loopback HTTPS server (Python's http.server in an ssl context, tests/support/scripts/
// https_test_server.py) with a test certificate authority of its own, made by openssl in the test's
// folder. Suites that use it define ZUBO_HTTPS_TEST_SERVER as the script's path.
namespace zubo::testing {

// The authority, a server certificate that names 127.0.0.1 and localhost, one signed by the same
// authority that names another host, and one that signs itself.
struct TestCertificates {
    // The authority's own key is not listed: it stays in authority.key beside this file, where
    // SignedCertificate finds it.
    std::string authority;
    std::string serverCertificate;
    std::string serverKey;
    std::string misnamedCertificate;
    std::string misnamedKey;
    std::string selfSignedCertificate;
    std::string selfSignedKey;
};

inline bool RunOpenssl(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"openssl"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command).status == 0;
}

inline bool SignedCertificate(const std::filesystem::path& folder, const std::string& name, const std::string& names,
                              std::string& certificate, std::string& key) {
    key = (folder / (name + ".key")).string();
    certificate = (folder / (name + ".pem")).string();
    const std::string request = (folder / (name + ".csr")).string();
    const std::string extensions = (folder / (name + ".ext")).string();
    // The unnamed stream closes at the end of this statement, so the text is on file before
    // openssl reads it.
    std::ofstream(extensions) << "subjectAltName=" << names << "\n";
    return RunOpenssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                       "-out", request, "-subj", "/CN=" + name}) &&
           RunOpenssl({"x509", "-req", "-in", request, "-CA", (folder / "authority.pem").string(), "-CAkey",
                       (folder / "authority.key").string(), "-CAcreateserial", "-days", "2", "-out", certificate,
                       "-extfile", extensions});
}

inline bool MakeTestCertificates(const std::filesystem::path& folder, TestCertificates& made) {
    std::filesystem::create_directories(folder);
    made.authority = (folder / "authority.pem").string();
    made.selfSignedCertificate = (folder / "self.pem").string();
    made.selfSignedKey = (folder / "self.key").string();
    // The authority comes first because both signings read its files. The chain stops at the first
    // failure: if "server" fails, the misnamed paths stay empty.
    return RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       (folder / "authority.key").string(), "-out", made.authority, "-days", "2", "-subj",
                       "/CN=Zubo Test Authority"}) &&
           SignedCertificate(folder, "server", "IP:127.0.0.1,DNS:localhost", made.serverCertificate, made.serverKey) &&
           SignedCertificate(folder, "misnamed", "DNS:elsewhere.invalid", made.misnamedCertificate, made.misnamedKey) &&
           RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       made.selfSignedKey, "-out", made.selfSignedCertificate, "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"});
}

// A server certificate no transfer may accept: one that signs itself, one that names another host.
struct RefusedCertificate {
    const char* label;
    std::string certificate;
    std::string key;
};

inline std::vector<RefusedCertificate> RefusedCertificates(const TestCertificates& made) {
    return {{"signs itself", made.selfSignedCertificate, made.selfSignedKey},
            {"names another host", made.misnamedCertificate, made.misnamedKey}};
}

// One request the server saw.
struct ServedRequest {
    std::string head;
    std::string body;
};

class HttpsTestServer {
public:
    HttpsTestServer() = default;
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;
    ~HttpsTestServer() { Stop(); }

    // mode: "answer" (with status), "silent" or "endless". False when it did not start.
    bool Start(const std::string& certificate, const std::string& key, const std::filesystem::path& requestFolder,
               const std::string& mode, int status = 200) {
        // Call Stop before starting again: `command` is overwritten below, and the earlier process
        // would no longer be ended by this object.
        folder = requestFolder;
        std::filesystem::create_directories(folder);
        command = StartCommand(
            {"python3", ZUBO_HTTPS_TEST_SERVER, certificate, key, folder.string(), mode, std::to_string(status)},
            {false, true, false});
        if (command.pid < 0) {
            return false;
        }
        std::string line;
        char c = 0;
        // Blocks until the script ends its first line or closes its output. Reading a byte at a
        // time takes nothing beyond that line.
        while (read(command.out, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        // "41237" gives 41237; an empty line, as from a script that died early, gives 0 and so
        // false. The process stays recorded in that case, for Stop to end.
        port = std::atoi(line.c_str());
        return port > 0;
    }

    void Stop() {
        if (command.pid > 0) {
            kill(command.pid, SIGTERM);
            WaitCommand(command.pid);
            // Keeps a second Stop, such as the destructor's, from signalling a process number that
            // may since have passed to another process.
            command.pid = -1;
        }
        CloseCommandPipe(command.out);
    }

    std::string Url(const std::string& path = "/upload", const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(port) + path;
    }

    // The requests seen so far, in order.
    std::vector<ServedRequest> Requests() const {
        std::vector<ServedRequest> requests;
        for (int number = 1;; ++number) {
            const std::filesystem::path head = folder / ("request-" + std::to_string(number) + ".head");
            const std::filesystem::path body = folder / ("request-" + std::to_string(number) + ".body");
            // Counting ends at the first number that lacks either file: with 1, 2 and 4 complete,
            // two requests are returned.
            if (!std::filesystem::exists(head) || !std::filesystem::exists(body)) {
                return requests;
            }
            requests.push_back({ReadAll(head), ReadAll(body)});
        }
    }

private:
    static std::string ReadAll(const std::filesystem::path& path) {
        // A file that cannot be opened reads as an empty text, not as an error.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    StartedCommand command;
    std::filesystem::path folder;
    int port = 0;
};

}  // namespace zubo::testing
