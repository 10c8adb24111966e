#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::utils::xml_test {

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
