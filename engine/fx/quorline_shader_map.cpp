/*
 * Turns a shader name and a define map into the keys of one stored permutation and loads it from
 * the archive. The path is first moved to a quality folder if the archive has it there, then the
 * static switches are packed into an index, which a remap table may redirect to shared data. The
 * loader wraps this for the effect library: its archive has to be set before Load can succeed, and
 * curve animations are read from the same archive.
 */
#include "engine/fx/quorline_shader_map.h"

#include <memory>

#include "engine/fx/define_map.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/vespra_memory_stream.h"
#include "engine/fx/vespra_shader_map_archive.h"
#include "engine/fx/vespra_unroll_static_switch.h"
#include "engine/fx/vespra_zip_archive.h"

namespace zubo::fx {

namespace {

// An undefined or unknown level gives the empty name, which makes the chooser stay with the plain
// path.
const char* QualityFolder(const DefineMap& defines) {
    uint32_t level = 0;
    if (!defines.Get("SP_QUALITY_LEVEL", &level)) {
        return "";
    }
    switch (level) {
        case 2:
            return "High";
        case 1:
            return "Medium";
        case 0:
            return "Low";
        default:
            return "";
    }
}

}  // namespace

// Flags 1, 0, 1 give 1 + 4 = 5. A set switch 31 would turn the result negative, which the chooser
// refuses.
int32_t UnrollStaticSwitchIndex(const Vespra::UnrollStaticSwitchData& table) {
    if (table.entries.empty()) {
        return -1;
    }
    uint32_t index = 0;
    for (size_t i = 0; i < table.entries.size(); ++i) {
        index |= static_cast<uint32_t>(table.entries[i].value) << i;
    }
    return static_cast<int32_t>(index);
}

std::optional<QuorlineShaderMapKeys> ChooseQuorlineShaderMapKeys(const Vespra::ShaderMapArchive& archive,
                                                                 const DefineMap& defines, const std::string& path) {
    std::string chosen = path;
    // Without a quality the candidate starts with a slash, which no entry name does.
    const std::string candidate = std::string(QualityFolder(defines)) + "/" + path;
    if (archive.GetZip().Exists(candidate)) {
        chosen = candidate;
    }
    int32_t index = 0;
    int32_t dataIndex = 0;
    // Without a switch table both keys end in "/0".
    if (archive.HasUnrollStaticSwitch(chosen)) {
        const std::shared_ptr<Vespra::UnrollStaticSwitchData> table = archive.LoadUnrollStaticSwitch(chosen);
        if (table == nullptr) {
            return std::nullopt;
        }
        for (Vespra::StaticSwitchEntry& entry : table->entries) {
            const Vespra::Name& macro = entry.useSecondName ? entry.secondName : entry.firstName;
            uint32_t value = 0;
            // A macro that is undefined or defined as 0 turns its switch off. The flags are
            // written into the table because the index is computed from there.
            entry.value = defines.Get(macro.Text(), &value) && value != 0;
        }
        index = UnrollStaticSwitchIndex(*table);
        dataIndex = index;
        if (!table->remap.empty()) {
            // An index the table does not cover names no stored data.
            if (index < 0 || static_cast<size_t>(index) >= table->remap.size()) {
                return std::nullopt;
            }
            // Permutations can share data yet keep their own expressions: with index 5 and
            // remap[5] equal to 2, the data key ends in "/2" and the expression key in "/5".
            dataIndex = static_cast<int32_t>(table->remap[static_cast<size_t>(index)]);
        }
        // Reached with -1 when the table has neither switches nor a remap.
        if (index < 0) {
            return std::nullopt;
        }
    }
    return QuorlineShaderMapKeys{chosen + "/" + std::to_string(dataIndex), chosen + "/" + std::to_string(index)};
}

std::shared_ptr<Vespra::ShaderData> LoadQuorlineShaderMap(const Vespra::ShaderMapArchive& archive,
                                                          const DefineMap& defines, const std::string& path) {
    const std::optional<QuorlineShaderMapKeys> keys = ChooseQuorlineShaderMapKeys(archive, defines, path);
    if (!keys) {
        return nullptr;
    }
    return archive.LoadShaderData(keys->dataKey, keys->expressionKey);
}

// The loader's former archive is replaced even when opening fails, leaving it with none.
bool OpenQuorlineShaderMapArchive(QuorlineShaderMapLoader& loader, const void* bytes, uint32_t size) {
    loader.SetArchive(
        Vespra::ShaderMapArchive::Open(std::make_shared<Vespra::MemoryStream>(bytes, size, std::string())));
    if (loader.GetArchive() == nullptr) {
        LogError("Init Quorline Shader Map from binary failed!");
        return false;
    }
    return true;
}

void LoadQuorlineCurveAnims(const QuorlineShaderMapLoader& loader, Vespra::CurveAnimationMaker make,
                            std::vector<zubo::RefPtr<Vespra::CurveAnimation>>& animations) {
    const std::shared_ptr<Vespra::ShaderMapArchive>& archive = loader.GetArchive();
    if (archive == nullptr) {
        return;
    }
    const uint32_t count = archive->GetCurveAnimCount();
    for (uint32_t n = 0; n < count; ++n) {
        // Missing animations are appended too, so that later ones keep their positions for lookup
        // by index.
        animations.push_back(archive->LoadCurveAnim(n, make));
    }
}

bool QuorlineShaderMapLoader::Load(const std::string& shaderName, std::string& text,
                                   Vespra::UniformExpressionSet& expressions, const DefineMap& defines,
                                   const std::string& stageHint) {
    if (archive == nullptr) {
        return false;
    }
    // The search is case-sensitive and "ps" is tried first: "ps_5_0" selects "PS", and a hint with
    // neither leaves the name unsuffixed.
    const char* stage = stageHint.find("ps") != std::string::npos   ? "PS"
                        : stageHint.find("vs") != std::string::npos ? "VS"
                                                                    : "";
    // A failed load also drops the data kept from the previous one, while text and expressions
    // stay as the caller passed them.
    lastLoaded = LoadQuorlineShaderMap(*archive, defines, shaderName + stage);
    if (lastLoaded == nullptr) {
        return false;
    }
    // Copied by range rather than as a C string, so zero bytes in the blob survive.
    text.assign(lastLoaded->blob.begin(), lastLoaded->blob.end());
    expressions = lastLoaded->expressions;
    return true;
}

}  // namespace zubo::fx
