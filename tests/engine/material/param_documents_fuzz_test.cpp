/*
 * Runs a valid parameter document in many damaged forms through XmlSerializer and ParamTable, and
 * passes if the process survives them. Mutations builds the inputs from one fixture, and
 * FuzzMaster supplies the table that is cloned for each of them. An input the reader opens is read
 * into its clone, written out again and hashed; one it rejects still counts as a run. The values
 * read are not compared with anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/xml_serializer.h"
#include "engine/utils/bxml_format.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

std::string FixtureBytes(const char* name) {
    std::ifstream in(std::string(ZUBO_MATERIAL_FIXTURES) + "/params/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every third prefix, every other byte flipped or set to a markup character, and some of them behind the
// binary XML magic.
std::vector<std::string> Mutations(const std::string& seed) {
    std::vector<std::string> out;
    for (size_t length = 0; length <= seed.size(); length += 3) {
        out.push_back(seed.substr(0, length));
    }
    for (size_t at = 0; at < seed.size(); at += 2) {
        // The XOR flips the top bit, so 'A' (0x41) becomes 0xC1, which is no longer ASCII.
        for (const char replacement : {'<', '"', ',', '\0', static_cast<char>(seed[at] ^ 0x80)}) {
            std::string changed = seed;
            changed[at] = replacement;
            out.push_back(changed);
        }
    }
    // Taken before the loop, because the loop appends to the same vector and would otherwise put
    // the magic before some of its own results as well.
    const size_t count = out.size();
    for (size_t index = 0; index < count; index += 5) {
        std::string magic(sizeof(bxml::kMagic), '\0');
        std::memcpy(magic.data(), &bxml::kMagic, magic.size());
        out.push_back(magic + out[index]);
    }
    return out;
}

ParamTable* FuzzMaster() {
    ParamTable* table = ParamTable::Create();
    struct Param {
        const char* name;
        uint32_t type;
        uint32_t count;
    };
    const Param params[] = {{"Tint", kParamFloat4, 4},        {"Gloss", kParamFloat, 1},  {"Uv", kParamFloat2, 2},
                            {"Normal", kParamFloat3, 3},      {"Warp", kParamMatrix, 16}, {"Lit", kParamBool, 1},
                            {"DiffuseColorOp", kParamInt, 1}, {"Mode", kParamInt3, 1},    {"Blob", kParamOpaque, 1},
                            {"Weights", kParamFloatArray, 3}, {"Tex0", kParamTexture, 1}};
    // Every parameter gets a control, because Write leaves out parameters that are not
    // user-editable.
    ParamEditorHints hints;
    std::strcpy(hints.control, "Slider");
    for (const Param& param : params) {
        table->GetItem(table->AddParam(param.name, 0, param.type, param.count))->SetEditorHints(hints);
    }
    return table;
}

TEST(ParamDocumentsFuzz, MutatedValueDocumentsNeverCrash) {
    zubo::testing::EngineWideLog log;
    const std::string seed = FixtureBytes("material_params.xml");
    ASSERT_FALSE(seed.empty());
    ParamTable* master = FuzzMaster();
    size_t runs = 0;
    for (const std::string& input : Mutations(seed)) {
        // A fresh clone for each input keeps values read from one document out of the next run.
        ParamTable* table = master->Clone();
        XmlSerializer reader;
        if (reader.Open(input.data(), static_cast<uint32_t>(input.size()))) {
            reader.EnterOrAddChild("Material");
            table->Read(reader);
            reader.LeaveChild();
            // Whatever was read writes out again.
            XmlSerializer writer;
            writer.NewDocument("Material");
            writer.EnterOrAddChild("Material");
            table->Write(writer, master);
            writer.LeaveChild();
            table->GetHash(nullptr);
        }
        table->Release();
        ++runs;
    }
    master->Release();
    // A 300-byte seed gives 101 prefixes, 750 changed bytes and 171 inputs with the magic, 1022 in
    // all, so a much shorter fixture fails here.
    EXPECT_GT(runs, 1000u);
}

}  // namespace
}  // namespace zubo::render
