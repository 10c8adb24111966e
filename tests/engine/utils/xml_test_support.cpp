/*
 * Gives the XML tests a private folder on disk, reads files back byte for byte and runs shell
 * commands. A ScratchFolder makes its folder when constructed and removes it when destroyed, so
 * files written into it last no longer than the object. The text forms of writing and reading go
 * through the byte forms.
 */
#include "tests/engine/utils/xml_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/utils/log_front.h"
#include "tests/support/command_output.h"

namespace zubo::utils::xml_test {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zubo_xml_XXXXXX").string();
    // mkdtemp fills in the six X's in place, so it needs the string's own writable buffer, and
    // pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload of remove_all reports failure without throwing, which a destructor
    // must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string file = File(name);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    return Write(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

int RunCommand(const std::string& command, std::string* output) {
    zubo::testing::CommandResult result = zubo::testing::RunShell(command);
    // Appended, not assigned: a caller that reuses one string clears it between commands.
    output->append(result.output);
    return result.status;
}

bool HaveXmllint() {
    std::string ignored;
    return RunCommand("command -v xmllint >/dev/null 2>&1", &ignored) == 0;
}

}  // namespace zubo::utils::xml_test
