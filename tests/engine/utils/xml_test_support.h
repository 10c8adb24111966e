#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/utils/i_log.h"

namespace zubo::utils::xml_test {

// Keeps every line written through the log front-ends while installed.
class CapturedLog : public common::ILog {
public:
    CapturedLog();
    ~CapturedLog() override;

    void PrintF(int32_t, int32_t, const char*, ...) override {}
    void LogF(int32_t, int32_t, const char*, ...) override {}
    void Log(int32_t, int32_t, const char* text) override { lines.emplace_back(text); }
    void LogV(int32_t, int32_t, const char*, va_list) override {}
    int32_t PushTrace(int32_t, const char*) override { return -1; }
    void PopTrace(int32_t, uint32_t) override {}
    void DumpTrace() override {}
    void GetTraceText(char* out, size_t outSize) override;
    void SetChannelName(int32_t, const char*) override {}
    void EnableChannel(int32_t, bool) override {}
    int32_t GetKind() override { return 2; }
    void ReplayCache(int32_t, ReplayCallback, void*) override {}
    void SetThreadTag(int32_t, uint32_t) override {}
    void AddOutput(common::ILogOutput*) override {}
    void RemoveOutput(common::ILogOutput*) override {}
    common::ILogOutput* GetOutput(int32_t) override { return nullptr; }
    const char* GetLogFilePath() override { return ""; }
    void SetMinLevel(int32_t) override {}
    void UpdateOutputs() override {}

    bool Contains(const std::string& piece) const;

    std::vector<std::string> lines;

private:
    common::ILog* previous;
};

// A fresh folder under the system's temporary folder, removed with its files.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string path;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

// Runs a command line through the shell and answers its standard output and exit code.
int RunCommand(const std::string& command, std::string* output);
bool HaveXmllint();

}  // namespace zubo::utils::xml_test
