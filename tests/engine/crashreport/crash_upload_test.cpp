// The upload: the form's fields from the archive, and real posts to a loopback HTTPS server whose
// certificate a test authority signed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crashreport/crash_archive.h"
#include "engine/crashreport/crash_poster.h"
#include "engine/crashreport/machine_facts.h"
#include "engine/crashreport/multipart_form.h"
#include "engine/crashreport/system_info.h"
#include "engine/utils/md5.h"
#include "tests/engine/crashreport/reporter_fixture.h"
#include "tests/support/command_run.h"
#include "tests/support/https_test_server.h"

namespace zubo::crashreport {
namespace {

TEST(MultipartFormTest, ParameterTextPiecesBecomeFields) {
    const struct {
        const char* text;
        std::vector<FormField> fields;
    } cases[] = {
        {"client_v:1.0-error_type:SCRIPT_ERROR", {{"client_v", "1.0"}, {"error_type", "SCRIPT_ERROR"}}},
        {"time:10:14:02", {{"time", "10:14:02"}}},
        {"k:a::b", {{"k", "a:b"}}},
        {"k:v:", {{"k", "v"}}},
        {"k::-k-a:1", {{"a", "1"}}},
        {"-a:1--b:2-", {{"a", "1"}, {"b", "2"}}},
        {"k:1-2", {{"k", "1"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldsFromParamText(c.text), c.fields) << c.text;
    }
}

TEST(MultipartFormTest, TheJsonCopyKeepsValuesWhole) {
    EXPECT_EQ(FieldsFromParamJson(R"({"k":"1-2","t":"10:14:02","e":""})"),
              (std::vector<FormField>{{"k", "1-2"}, {"t", "10:14:02"}, {"e", ""}}));
    EXPECT_TRUE(FieldsFromParamJson(R"({"k":1})").empty());
    EXPECT_TRUE(FieldsFromParamJson("[\"k\"]").empty());
    EXPECT_TRUE(FieldsFromParamJson("{broken").empty());
}

TEST(MultipartFormTest, TheErrorTypeOfTheCurrentTableComesFromTheArchivesName) {
    const ParamTable params = {{"client_v", "1.0"}, {"error_type", "OTHER"}};
    EXPECT_EQ(FieldsFromTable(params, "SCRIPT_WARN_1700000000000_crash.zip"),
              (std::vector<FormField>{{"client_v", "1.0"}, {"error_type", "SCRIPT_WARN"}}));
    EXPECT_EQ(FieldsFromTable(params, "x_crash.zip")[1], FormField("error_type", ""));
}

TEST(MultipartFormTest, TheCrashTimeIsTheSecondsSinceTheDeviceFilesTimestamp) {
    const uint64_t now = 1700000065500;
    EXPECT_EQ(CrashSecondsFromDeviceInfo("cpu_freq=1MHz\ntimestamp=1700000000000\nudid=x\n", now), 65u);
    EXPECT_EQ(CrashSecondsFromDeviceInfo("cpu_freq=1MHz\n", now), 0u);
    EXPECT_EQ(CrashSecondsFromDeviceInfo("timestamp=1800000000000\n", now), 0u) << "a time stamp after now";
    EXPECT_EQ(CrashSecondsFromDeviceInfo("", now), 0u);
}

TEST(MultipartFormTest, NamesCannotBreakTheirHeader) {
    EXPECT_EQ(EncodeFieldName("a\"b\r\nc"), "a%22b%0D%0Ac");
    EXPECT_EQ(EncodeFieldName("plain_name"), "plain_name");
}

// Python's email parser reads the posted form: "name value" per text field and "file name md5 size"
// for the file.
std::string ParsedForm(const testing::ServedRequest& request) {
    const std::string script =
        "import email, email.policy, hashlib, sys\n"
        "head, body = sys.stdin.buffer.read().split(b'\\n\\n\\n', 1)\n"
        "ctype = [l for l in head.split(b'\\n') if l.lower().startswith(b'content-type:')][0]\n"
        "message = email.message_from_bytes(ctype + b'\\r\\n\\r\\n' + body, policy=email.policy.HTTP)\n"
        "for part in message.iter_parts():\n"
        "    payload = part.get_payload(decode=True)\n"
        "    if part.get_filename():\n"
        "        print('file', part.get_filename(), hashlib.md5(payload).hexdigest(), len(payload))\n"
        "    else:\n"
        "        print(part.get_param('name', header='content-disposition'), payload.decode())\n";
    return testing::RunCommand({"python3", "-c", script}, request.head + "\n\n\n" + request.body).out;
}

std::string FileMd5(const fs::path& path) {
    std::string hex;
    common::Md5File(path.string(), hex);
    return hex;
}

std::vector<std::string> g_codes;

void RecordCode(const char* fileName, int code) {
    g_codes.push_back(fs::path(fileName).filename().string() + " " + std::to_string(code));
}

// A reporter with the real packer and poster, and a test authority the transfers trust.
class CrashUploadTest : public KestrixReporterTest {
protected:
    void SetUp() override {
        KestrixReporterTest::SetUp();
        ASSERT_TRUE(testing::MakeTestCertificates(root / "tls", certificates));
        setenv("SSL_CERT_FILE", certificates.authority.c_str(), 1);
        archive.emplace(reporter->getLog());
        poster.emplace(reporter->getLog(), SystemInfo::getInstance());
        reporter->setServices({nullptr, &*archive, &*poster});
        reporter->setParam("project", "g99");
        reporter->setParam("appkey", "0123456789abcdef0123456789abcdef");
        reporter->setUploadCallback(&RecordCode);
        g_codes.clear();
        fs::create_directories(DumpFolder("g99"));
    }
    void TearDown() override {
        unsetenv("SSL_CERT_FILE");
        KestrixReporterTest::TearDown();
    }

    void Serve(testing::HttpsTestServer& server, const std::string& mode, int status = 200,
               const std::string* certificate = nullptr, const std::string* key = nullptr) {
        ASSERT_TRUE(server.Start(certificate != nullptr ? *certificate : certificates.serverCertificate,
                                 key != nullptr ? *key : certificates.serverKey, root / ("served-" + mode), mode,
                                 status));
        reporter->setUploadUrl(server.Url().c_str());
    }

    // An archive as a crash leaves it: the dump, both parameter files and the device file.
    fs::path CrashArchiveFile(const std::string& name, uint64_t crashMillis) {
        const fs::path folder = root / "crash";
        fs::create_directories(folder);
        std::ofstream(folder / "mymaindump.dmp") << "MDMP dump bytes";
        std::ofstream(folder / "kestrixParam.txt") << "client_v:1.0(2)-error_type:WINDOWS_NATIVE_ERROR-k:1-project:g99";
        std::ofstream(folder / "kestrixParam.json")
            << R"json({"client_v":"1.0(2)","error_type":"WINDOWS_NATIVE_ERROR","k":"1-2","project":"g99"})json";
        std::ofstream(folder / "mymaindump.di") << "cpu_freq=1MHz\ntimestamp=" << crashMillis << "\nudid=u\n";
        const fs::path path = DumpFolder("g99") / name;
        EXPECT_TRUE(archive->zipTo(path.string(),
                                   {(folder / "mymaindump.dmp").string(), (folder / "kestrixParam.txt").string(),
                                    (folder / "kestrixParam.json").string(), (folder / "mymaindump.di").string()}));
        return path;
    }

    testing::TestCertificates certificates;
    std::optional<CrashArchive> archive;
    std::optional<CrashPoster> poster;
};

TEST_F(CrashUploadTest, TheFormCarriesTheArchivesParametersThenTheTransactionAndTheArchive) {
    testing::HttpsTestServer server;
    Serve(server, "answer", 200);
    const fs::path path = CrashArchiveFile("WINDOWS_NATIVE_ERROR_1_crash.zip", NowMillis() - 65500);
    const std::string md5 = FileMd5(path);
    const std::string size = std::to_string(fs::file_size(path));
    reporter->startCrashHandle();

    const std::vector<testing::ServedRequest> served = server.Requests();
    ASSERT_EQ(served.size(), 1u);
    EXPECT_NE(served[0].head.find("Content-Type: multipart/form-data; boundary=" + std::string(kFormBoundary)),
              std::string::npos)
        << served[0].head;
    EXPECT_NE(served[0].head.find("User-Agent: mymain"), std::string::npos);
    const std::string form = ParsedForm(served[0]);
    std::istringstream lines(form);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        names.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"client_v", "error_type", "k", "project", "appkey", "transid",
                                               "crash_time", "file"}))
        << form;
    EXPECT_NE(form.find("k 1-2\n"), std::string::npos) << "the JSON copy keeps the value whole: " << form;
    EXPECT_NE(form.find("appkey 0123456789abcdef0123456789abcdef\n"), std::string::npos);
    EXPECT_NE(form.find("transid " + SystemInfo::getInstance().getUdid() + "_"), std::string::npos);
    const size_t crashTime = form.find("crash_time ");
    ASSERT_NE(crashTime, std::string::npos);
    const int seconds = std::atoi(form.c_str() + crashTime + 11);
    EXPECT_GE(seconds, 65);
    EXPECT_LE(seconds, 70);
    EXPECT_NE(form.find("file WINDOWS_NATIVE_ERROR_1_crash.zip " + md5 + " " + size), std::string::npos) << form;
    const std::string ending = "\r\n--" + std::string(kFormBoundary) + "--\r\n";
    ASSERT_GT(served[0].body.size(), ending.size());
    EXPECT_EQ(served[0].body.substr(served[0].body.size() - ending.size()), ending) << "right after the archive";
    EXPECT_FALSE(fs::exists(path)) << "a 200 deletes the archive";
    EXPECT_EQ(g_codes, std::vector<std::string>{"WINDOWS_NATIVE_ERROR_1_crash.zip 200"});
}

TEST_F(CrashUploadTest, OtherAnswersKeepTheArchiveWithTheirCode) {
    for (const int status : {404, 500}) {
        SCOPED_TRACE(status);
        g_codes.clear();
        testing::HttpsTestServer server;
        Serve(server, "answer", status);
        const fs::path path = CrashArchiveFile("OTHER_" + std::to_string(status) + "_crash.zip", NowMillis());
        reporter->startCrashHandle();
        EXPECT_TRUE(fs::exists(path));
        EXPECT_NE(std::find(g_codes.begin(), g_codes.end(), path.filename().string() + " " + std::to_string(status)),
                  g_codes.end());
        fs::remove(path);
        fs::remove(DumpFolder("g99") / ("OTHER_404_crash.zip"));
    }
}

TEST_F(CrashUploadTest, AnUntrustedOrMisnamedServerGetsNothingAndTheCodeIsOne) {
    for (const testing::RefusedCertificate& c : testing::RefusedCertificates(certificates)) {
        SCOPED_TRACE(c.label);
        g_codes.clear();
        testing::HttpsTestServer server;
        Serve(server, "answer", 200, &c.certificate, &c.key);
        const fs::path path = CrashArchiveFile("SCRIPT_ERROR_7_crash.zip", NowMillis());
        reporter->startCrashHandle();
        EXPECT_TRUE(server.Requests().empty());
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(g_codes, std::vector<std::string>{"SCRIPT_ERROR_7_crash.zip 1"});
        fs::remove(path);
    }
}

TEST_F(CrashUploadTest, AServerThatNeverAnswersEndsThePostAfterFiveSeconds) {
    testing::HttpsTestServer server;
    Serve(server, "silent");
    const fs::path path = CrashArchiveFile("SCRIPT_ERROR_8_crash.zip", NowMillis());
    const auto start = std::chrono::steady_clock::now();
    reporter->startCrashHandle();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 4.5);
    EXPECT_LT(seconds, 8.0);
    EXPECT_EQ(g_codes, std::vector<std::string>{"SCRIPT_ERROR_8_crash.zip 1"});
    EXPECT_TRUE(fs::exists(path));
}

// An archive without a parameter file sends the current table, its error type from the name.
TEST_F(CrashUploadTest, AScriptReportIsPostedAtOnceWithTheCurrentParameters) {
    testing::HttpsTestServer server;
    Serve(server, "answer", 200);
    reporter->setParam("uid", "42");
    EXPECT_TRUE(reporter->postScriptErrorData("Traceback", 10, "e2.script"));
    const std::vector<testing::ServedRequest> served = server.Requests();
    ASSERT_EQ(served.size(), 1u);
    const std::string form = ParsedForm(served[0]);
    EXPECT_NE(form.find("error_type SCRIPT_ERROR\n"), std::string::npos) << form;
    EXPECT_NE(form.find("uid 42\n"), std::string::npos) << form;
    EXPECT_NE(form.find("file SCRIPT_ERROR_"), std::string::npos) << form;
    for (const auto& entry : fs::directory_iterator(DumpFolder("g99"))) {
        ADD_FAILURE() << "left in the dump folder: " << entry.path();
    }
}

}  // namespace
}  // namespace zubo::crashreport
