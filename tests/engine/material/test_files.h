#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/command_output.h"

namespace zubo::render::material_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zubo-material-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string path;
};

using zubo::testing::CommandResult;

// Runs a shell command and takes its standard output.
inline CommandResult RunCommand(const std::string& command) { return zubo::testing::RunShell(command); }

// The value of an XPath expression over the file, as xmllint (libxml2-utils) evaluates it.
inline std::string XmllintXPath(const std::string& file, const std::string& expression) {
    std::string value =
        RunCommand(std::string(ZUBO_XMLLINT) + " --xpath '" + expression + "' '" + file + "' 2>&1").output;
    if (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

// Runs a Python 3 program given as text; arguments follow it.
inline CommandResult RunPython(const std::string& program, const std::string& arguments = "") {
    TempFolder folder;
    folder.Write("program.py", program);
    return RunCommand(std::string(ZUBO_PYTHON3) + " " + folder.File("program.py") + " " + arguments);
}

}  // namespace zubo::render::material_test
