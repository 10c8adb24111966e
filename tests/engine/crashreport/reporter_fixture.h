#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crashreport/i_report_poster.h"
#include "engine/crashreport/kestrix_reporter.h"
#include "tests/support/temp_path.h"

namespace zubo::crashreport {

namespace fs = std::filesystem;

inline std::string ReadReportFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes down each post as "post <archive name> <archive bytes>" into calls and answers it with the
// next of its answers (200 when none are left).
class RecordingPoster : public IReportPoster {
public:
    explicit RecordingPoster(std::vector<std::string>& calls) : calls(calls) {}

    int postFileData(const std::string& url, const char* data, size_t size, const std::string& path,
                     const ParamTable& params, const Completion& done) override {
        calls.push_back("post " + fs::path(path).filename().string() + " " + std::string(data, size));
        postedUrl = url;
        postedParams = params;
        postedData.assign(data, size);
        const int code = answers.empty() ? 200 : answers.front();
        if (!answers.empty()) {
            answers.erase(answers.begin());
        }
        done(path, code);
        return 0;
    }

    std::vector<int> answers;
    std::string postedUrl;
    std::string postedData;
    ParamTable postedParams;

private:
    std::vector<std::string>& calls;
};

// A reporter rooted in a temporary folder of its own.
class KestrixReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        reporter = std::make_unique<KestrixReporter>(root.string());
    }

    void TearDown() override { reporter.reset(); }

    fs::path LogFile() const { return root / "Pluvex" / "kestrixLog.txt"; }
    // The log with its CR LF line ends read back as "\n"; a bare "\n" fails the test.
    std::string LogText() const {
        const std::string raw = ReadReportFile(LogFile());
        std::string text;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
                continue;
            }
            EXPECT_FALSE(raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) << "a line end without CR at " << i;
            text += raw[i];
        }
        return text;
    }
    fs::path DumpFolder(const char* project) const { return root / "Pluvex" / "CrashDump" / project; }

    const testing::ScratchFolder scratch{"zubo-kestrix"};
    const fs::path root = scratch.Path();
    std::unique_ptr<KestrixReporter> reporter;
};

}  // namespace zubo::crashreport
