#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/utils/bxml_writer.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world::testing {

// The folder the fixture script writes the tree documents into (tests/fixtures/anim).
inline std::string TreeDocumentFolder() { return ZUBO_ANIM_TREE_DOCUMENTS; }

// The resource file system over the tree documents, or another folder, and a recording log.
class TreeDocumentFiles final : public zubo::testing::ResFolderFiles {
public:
    explicit TreeDocumentFiles(const std::string& root = TreeDocumentFolder()) : ResFolderFiles(root.c_str()) {}
};

// A folder of the test's own under the temporary folder: other processes may run the same tests.
inline std::filesystem::path OwnTempFolder(const std::string& stem) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (stem + "_" + (test != nullptr ? test->name() : "") + "_" + std::to_string(getpid()));
}

inline bxml::WriterElement ToWriterElement(const tinyxml2::XMLElement& element) {
    bxml::WriterElement out;
    out.name = element.Name();
    for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        out.attributes.emplace_back(a->Name(), bxml::WriterValue::Text(a->Value()));
    }
    out.value = bxml::WriterValue::Typeless();
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        out.children.push_back(ToWriterElement(*child));
    }
    return out;
}

// The binary form of a text document, parsed by tinyxml2; empty when it does not parse.
inline std::vector<uint8_t> BinaryFormOf(const std::string& text) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
        return {};
    }
    return bxml::WriteDocument(ToWriterElement(*document.RootElement()));
}

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies the fixture folder with every document in its binary form, under the same names.
inline void WriteBinaryFolder(const std::filesystem::path& target) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TreeDocumentFolder())) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        const std::vector<uint8_t> bytes = BinaryFormOf(ReadWhole(entry.path()));
        WriteWhole(target / std::filesystem::relative(entry.path(), TreeDocumentFolder()),
                   std::string(bytes.begin(), bytes.end()));
    }
}

}  // namespace zubo::world::testing
