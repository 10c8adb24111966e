/*
 * Turns an effect tree into the bytes that EffectBinaryReader takes back. Write goes through the
 * tree depth first; its helpers append to one buffer per section and return the offset of what
 * they added, which then becomes a word in the record that refers to it. Data is therefore written
 * before the record that names it, except for the links between nodes, which are patched in later.
 * The buffers are filled by the constructor and never cleared, so a writer serves one Write.
 */
#include "engine/fx/effect_binary_writer.h"

#include <cstring>

#include "engine/fx/annotation.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/pass.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/states.h"
#include "engine/utils/byte_cursor.h"

namespace zubo::fx {

using namespace effect_binary;

// The zero prefix keeps real data away from offset 0 in the sections where 0 means none. Nodes,
// parameter records and values have no prefix, so their first item does lie at 0.
EffectBinaryWriter::EffectBinaryWriter(const DefineTemplate* defineTemplate) : defineTemplate(defineTemplate) {
    for (uint32_t section = 0; section < kSectionCount; ++section) {
        sections[section].reserve(1024);
        sections[section].assign(kReservedPrefix[section], 0);
    }
}

uint32_t EffectBinaryWriter::Append(Buffer& buffer, const void* bytes, size_t size) {
    const auto offset = static_cast<uint32_t>(buffer.size());
    // Rounds up to whole words and fills the gap with zeros: 5 bytes take (5 + 3) & ~3 = 8.
    // Prefixes are multiples of 4 too, so the returned offsets stay aligned.
    buffer.resize(buffer.size() + ((size + 3) & ~size_t{3}), 0);
    if (size != 0) {
        std::memcpy(buffer.data() + offset, bytes, size);
    }
    return offset;
}

uint32_t EffectBinaryWriter::AppendWords(Buffer& buffer, const std::vector<uint32_t>& words) {
    const auto offset = static_cast<uint32_t>(buffer.size());
    buffer.resize(buffer.size() + 4 * words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        common::StoreU32LE(buffer.data() + offset + 4 * i, words[i]);
    }
    return offset;
}

void EffectBinaryWriter::Patch(Buffer& buffer, uint32_t offset, uint32_t word) {
    common::StoreU32LE(buffer.data() + offset, word);
}

// Equal strings are stored once. An empty one needs no storage, as offset 0 points at the zero
// prefix and reads back as empty. The first string stored, if it is "abc", takes bytes 4 to 7 with
// its terminator, and the next starts at 8.
uint32_t EffectBinaryWriter::StringOffset(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    const auto found = strings.find(text);
    if (found != strings.end()) {
        return found->second;
    }
    const uint32_t offset = Append(sections[kStrings], text.c_str(), text.size() + 1);
    strings.emplace(text, offset);
    return offset;
}

uint32_t EffectBinaryWriter::StateBlock(const fx::States* block) {
    if (block == nullptr || block->GetMask() == 0) {
        return 0;
    }
    std::vector<uint32_t> words = {static_cast<uint32_t>(block->GetMask()),
                                   static_cast<uint32_t>(block->GetMask() >> 32)};
    // No count is stored: the reader expects as many values as the mask has set bits, so the two
    // must agree.
    words.insert(words.end(), block->GetValues().begin(), block->GetValues().end());
    return AppendWords(sections[kStateBlocks], words);
}

// Entries are written first because the list holds their offsets. Their own annotation word is 0,
// as the reader does not follow it. An annotation without entries still gets a list with count 0,
// which keeps it distinct from a null one.
uint32_t EffectBinaryWriter::AnnotationList(const Annotation* annotation) {
    if (annotation == nullptr) {
        return 0;
    }
    std::vector<uint32_t> words = {annotation->GetCount()};
    for (uint32_t index = 1; index <= annotation->GetCount(); ++index) {
        words.push_back(ParamRecord(*annotation->Get(index), 0));
    }
    return AppendWords(sections[kAnnotationLists], words);
}

uint32_t EffectBinaryWriter::ParamRecord(const Param& param, uint32_t annotations) {
    uint32_t value = 0;
    switch (param.kind) {
        case ParamKind::Int:
        case ParamKind::Float:
        case ParamKind::Bool:
            if (param.size != 0) {
                // The size is not stored; the reader works it out from kind, dimension and count.
                value = Append(sections[kValues], param.value.data(), param.size);
            }
            break;
        case ParamKind::String:
            value = StringOffset(param.text);
            break;
        default:
            break;
    }
    return AppendWords(sections[kParamRecords],
                       {StringOffset(param.name), StringOffset(param.semantic), static_cast<uint32_t>(param.kind),
                        param.dimension, param.count, value, annotations});
}

// The next-sibling and first-child words stay 0, which ends a chain, until Write patches them. The
// words are gathered in a vector and appended in one go so that the sampler tail directly follows
// the fixed words.
uint32_t EffectBinaryWriter::Node(const BaseEffect& node, uint32_t sourcePath, uint32_t shaderRecord) {
    std::vector<uint32_t> words(kNodeWords, 0);
    words[kNodeName] = StringOffset(node.GetName());
    words[kNodeSourcePath] = sourcePath;
    words[kNodeAnnotations] = AnnotationList(node.GetAnnotation().get());
    words[kNodeRenderStates] = StateBlock(node.GetRenderStates());
    words[kNodeShaderRecord] = shaderRecord;
    words[kNodeSamplerStateCount] = node.GetSamplerStatesCount();
    words[kNodeSamplerBindingCount] = static_cast<uint32_t>(node.GetSamplerBindings().size());
    for (uint32_t sampler = 0; sampler < node.GetSamplerStatesCount(); ++sampler) {
        words.push_back(StateBlock(node.GetSamplerStates(sampler)));
    }
    words.insert(words.end(), node.GetSamplerBindings().begin(), node.GetSamplerBindings().end());
    return AppendWords(sections[kNodes], words);
}

void EffectBinaryWriter::StageEntry(const ShaderSource* source, std::vector<uint32_t>& words) {
    if (source == nullptr) {
        // The zero file word tells the reader to skip this stage.
        words.insert(words.end(), kStageWords, 0);
        return;
    }
    const uint64_t key =
        defineTemplate != nullptr && source->defineMap ? defineTemplate->HashDefines(*source->defineMap) : 0;
    words.insert(words.end(),
                 {StringOffset(source->name), StringOffset(source->entryPoint), StringOffset(source->profile),
                  static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32)});
}

std::vector<uint8_t> EffectBinaryWriter::Write(const Effect& effect) {
    // Must be the first node written, because the reader looks for the root at offset 0.
    const uint32_t effectRecord = Node(effect, StringOffset(effect.GetSourcePath()), 0);
    std::vector<uint32_t> table = {effect.GetParamCount()};
    for (const auto& param : effect.GetParams()) {
        const uint32_t annotations = AnnotationList(param->annotation.get());
        table.push_back(ParamRecord(*param, annotations));
    }
    AppendWords(sections[kParamTable], table);

    // Each record is linked from its parent's first-child word or its previous sibling's next word.
    uint32_t techniqueLink = effectRecord + 4 * kNodeFirstChild;
    for (uint32_t t = 1; t <= effect.GetChildCount(); ++t) {
        const BaseEffect& technique = *effect.GetChild(t);
        const uint32_t techniqueRecord = Node(technique, 0, 0);
        Patch(sections[kNodes], techniqueLink, techniqueRecord);
        techniqueLink = techniqueRecord + 4 * kNodeNextSibling;
        uint32_t passLink = techniqueRecord + 4 * kNodeFirstChild;
        for (uint32_t p = 1; p <= technique.GetChildCount(); ++p) {
            const auto& pass = static_cast<const Pass&>(*technique.GetChild(p));
            std::vector<uint32_t> stages;
            for (uint32_t stage = 0; stage < kStageCount; ++stage) {
                StageEntry(pass.shaderSources[stage].get(), stages);
            }
            // A pass gets a shader record even if both stages are empty, and the prefix keeps its
            // offset from being 0.
            const uint32_t passRecord = Node(pass, 0, AppendWords(sections[kShaderRecords], stages));
            Patch(sections[kNodes], passLink, passRecord);
            passLink = passRecord + 4 * kNodeNextSibling;
        }
    }

    std::vector<uint8_t> image(kHeaderSize, 0);
    std::memcpy(image.data(), kMagic, sizeof kMagic);
    for (uint32_t section = 0; section < kSectionCount; ++section) {
        // The image's current size is where the next section begins, so the first offset is 128.
        // The total can be stored only after the last section is in.
        common::StoreU32LE(image.data() + kSectionOffsets + 4 * section, static_cast<uint32_t>(image.size()));
        image.insert(image.end(), sections[section].begin(), sections[section].end());
    }
    common::StoreU32LE(image.data() + kTotalSizeOffset, static_cast<uint32_t>(image.size()));
    std::memcpy(image.data() + kCheckCodeOffset, effect.checkCode.data(), effect.checkCode.size());
    return image;
}

}  // namespace zubo::fx
