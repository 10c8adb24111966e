/*
 * Rebuilds an effect tree from the bytes of a compiled effect file. Read checks the header first,
 * because the section bounds it fills in are what the later reads test their offsets against. Then
 * come the root node at offset 0, the parameters, and the techniques with their passes, depth
 * first. These steps share one byte budget, the offset of the last node and the annotation caches,
 * so a reader object serves a single Read. A failed step returns false or null up the chain, and
 * Read then drops the half-built effect.
 */
#include "engine/fx/effect_binary_reader.h"

#include <bit>
#include <cstring>
#include <vector>

#include "engine/fx/annotation.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/param.h"
#include "engine/fx/pass.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/technique.h"
#include "engine/utils/byte_cursor.h"

namespace zubo::fx {

using namespace effect_binary;

namespace {

// No device has more samplers; larger tables are damage, and every child copies its parent's.
constexpr uint32_t kMaxSamplers = 64;
// What a read may make beyond the file's own bytes: strings and values named many times over.
constexpr uint64_t kBudgetPerByte = 8;
// Added to the per-byte share so that small files have room too: a 1000-byte file may charge 8000
// + 1048576 = 1056576 bytes.
constexpr uint64_t kBudgetBase = 1 << 20;
// Flat charge for one node, whatever its tables hold; the base budget alone would cover 2048 of
// them.
constexpr uint64_t kNodeCost = 512;

}  // namespace

EffectBinaryReader::EffectBinaryReader(const uint8_t* data, size_t size)
    : data(data), size(size), budget(kBudgetPerByte * size + kBudgetBase) {}

// Returns false so that a bool method can log and fail in one statement; ReadParam, which returns
// a pointer, calls it and then returns null. The offset is relative to the section being read,
// except for header offsets and the file size that Charge passes.
bool EffectBinaryReader::Damaged(const char* what, uint64_t offset) {
    LogError("Effect::FromBinary Error: damaged %s at offset %llu", what, static_cast<unsigned long long>(offset));
    return false;
}

// Compares before subtracting, because the budget is unsigned and would wrap to a huge value if it
// went below zero. Callers charge before they allocate or copy.
bool EffectBinaryReader::Charge(uint64_t bytes) {
    if (bytes > budget) {
        return Damaged("file: it names more data than it holds", size);
    }
    budget -= bytes;
    return true;
}

bool EffectBinaryReader::ReadHeader() {
    if (size < kHeaderSize) {
        LogError("Effect::FromBinary Error: too small size");
        return false;
    }
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        LogError("Effect::FromBinary Error: input file must be zfxo format.");
        return false;
    }
    // The total may be smaller than the buffer, in which case the bytes after it are ignored. A
    // total below the header size fails in the section loop, as no section may begin before byte
    // 128.
    const uint32_t total = common::LoadU32LE(data + kTotalSizeOffset);
    if (total > size) {
        LogError("Effect::FromBinary Error: input size less than total size, %d vs %d", static_cast<int>(size),
                 static_cast<int>(total));
        return false;
    }
    // The sections follow the header in order, each ending where the next begins.
    uint32_t previous = kHeaderSize;
    for (uint32_t section = 0; section < kSectionCount; ++section) {
        sectionBegin[section] = common::LoadU32LE(data + kSectionOffsets + 4 * section);
        // Equal neighbours pass and give an empty section. The rising order is also what keeps end
        // minus begin from wrapping in the range checks of the other methods.
        if (sectionBegin[section] < previous || sectionBegin[section] > total) {
            return Damaged("section offset", kSectionOffsets + 4 * section);
        }
        previous = sectionBegin[section];
    }
    for (uint32_t section = 0; section + 1 < kSectionCount; ++section) {
        sectionEnd[section] = sectionBegin[section + 1];
    }
    sectionEnd[kStrings] = total;
    return true;
}

// Reads one little-endian word, or returns false without a message so that the caller can name the
// damaged record. The offset is 64 bits wide so that a caller's 32-bit offset plus a small step
// cannot wrap back into the section.
bool EffectBinaryReader::Word(Section section, uint64_t offset, uint32_t& out) const {
    if (!common::RangeWithin(offset, 4, sectionEnd[section] - sectionBegin[section])) {
        return false;
    }
    out = common::LoadU32LE(data + sectionBegin[section] + offset);
    return true;
}

bool EffectBinaryReader::ReadString(uint32_t offset, std::string& out) {
    const uint32_t length = sectionEnd[kStrings] - sectionBegin[kStrings];
    if (offset >= length) {
        return Damaged("string offset", offset);
    }
    const auto* start = reinterpret_cast<const char*>(data + sectionBegin[kStrings] + offset);
    // The search stops at the section's end, so a string that lacks its terminator fails here
    // rather than running into the bytes behind it. Offset 0 meets the zero prefix and gives an
    // empty string.
    const void* end = std::memchr(start, 0, length - offset);
    if (end == nullptr) {
        return Damaged("string without its end", offset);
    }
    const auto count = static_cast<size_t>(static_cast<const char*>(end) - start);
    if (!Charge(count)) {
        return false;
    }
    out.assign(start, count);
    return true;
}

// A block is two mask words, then one value for each set bit. Masks 0x5 and 0x1 have three bits
// set, so values follow at offsets 8, 12 and 16 from the block's start, and the charge is 4 * 3 +
// 64 = 76 bytes. Two masks hold 64 bits, so there are at most 64 values.
bool EffectBinaryReader::ReadStates(uint32_t offset, uint32_t& maskLow, uint32_t& maskHigh,
                                    std::vector<uint32_t>& values) {
    if (!Word(kStateBlocks, offset, maskLow) || !Word(kStateBlocks, uint64_t{offset} + 4, maskHigh)) {
        return Damaged("state block", offset);
    }
    const unsigned count = std::popcount(maskLow) + std::popcount(maskHigh);
    if (!Charge(4 * count + 64)) {
        return false;
    }
    values.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        if (!Word(kStateBlocks, uint64_t{offset} + 8 + 4 * i, values[i])) {
            return Damaged("state block", offset);
        }
    }
    return true;
}

// Reads the seven words of a record, then builds the parameter from them. Annotation entries pass
// false for withAnnotations, which ignores their own annotation word and so ends the recursion
// between this method and ReadAnnotation after one level.
std::shared_ptr<Param> EffectBinaryReader::ReadParam(uint32_t offset, bool withAnnotations) {
    uint32_t words[kParamWords];
    for (uint32_t i = 0; i < kParamWords; ++i) {
        if (!Word(kParamRecords, uint64_t{offset} + 4 * i, words[i])) {
            Damaged("parameter record", offset);
            return nullptr;
        }
    }
    auto param = std::make_shared<Param>();
    std::string name;
    if (!Charge(sizeof(Param)) || !ReadString(words[kParamName], name) ||
        !ReadString(words[kParamSemantic], param->semantic)) {
        return nullptr;
    }
    param->SetName(name);
    const auto type = static_cast<ParamKind>(words[kParamType]);
    const uint32_t dimension = words[kParamDimension];
    const uint32_t count = words[kParamCount];
    // A float parameter of dimension 4 and count 3 takes 48 bytes, a bool one of the same shape
    // 12.
    const uint64_t bytes = uint64_t{dimension} * count * (type == ParamKind::Bool ? 1 : 4);
    const bool numeric = type == ParamKind::Int || type == ParamKind::Float || type == ParamKind::Bool;
    // The value must lie in its section before the parameter allocates it.
    if (numeric && (!common::RangeWithin(words[kParamValue], bytes, sectionEnd[kValues] - sectionBegin[kValues]) ||
                    !Charge(bytes))) {
        Damaged("parameter value", words[kParamValue]);
        return nullptr;
    }
    if (!param->Init(type, dimension, count)) {
        Damaged("parameter record", offset);
        return nullptr;
    }
    // The value word depends on the kind: an offset into the values for numeric kinds, where 0 is
    // a real position, and a string offset for String. Other kinds leave it unread.
    if (numeric && bytes != 0) {
        std::memcpy(param->value.data(), data + sectionBegin[kValues] + words[kParamValue], bytes);
    } else if (type == ParamKind::String && !ReadString(words[kParamValue], param->text)) {
        return nullptr;
    }
    if (withAnnotations && words[kParamAnnotations] != 0 &&
        !ReadAnnotation(words[kParamAnnotations], param->annotation)) {
        return nullptr;
    }
    return param;
}

// A list is a count followed by that many parameter record offsets. A list already read is handed
// out again from the cache at no charge, so nodes and parameters that name the same offset share
// one object.
bool EffectBinaryReader::ReadAnnotation(uint32_t offset, std::shared_ptr<Annotation>& out) {
    const auto known = annotations.find(offset);
    if (known != annotations.end()) {
        out = known->second;
        return true;
    }
    uint32_t count = 0;
    if (!Word(kAnnotationLists, offset, count) ||
        !common::RangeWithin(uint64_t{offset} + 4, uint64_t{count} * 4,
                             sectionEnd[kAnnotationLists] - sectionBegin[kAnnotationLists])) {
        return Damaged("annotation list", offset);
    }
    auto annotation = std::make_shared<Annotation>();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entryOffset = 0;
        // The result can be ignored because the whole list was range-checked above.
        Word(kAnnotationLists, uint64_t{offset} + 4 + 4 * i, entryOffset);
        // The reference stays valid during ReadParam: map insertions do not move elements, and a
        // read without annotations adds none.
        std::shared_ptr<Param>& entry = annotationEntries[entryOffset];
        if (entry == nullptr) {
            entry = ReadParam(entryOffset, false);
        }
        // The pointer is charged even when the entry comes from the cache, so a long list that
        // repeats one entry still uses up budget.
        if (entry == nullptr || !Charge(sizeof(std::shared_ptr<Param>))) {
            return false;
        }
        annotation->Add(entry);
    }
    annotations.emplace(offset, annotation);
    out = std::move(annotation);
    return true;
}

bool EffectBinaryReader::ReadNode(uint32_t offset, BaseEffect& node, Node& out) {
    // Records follow each other forward, so no chain of them can loop.
    if (int64_t{offset} <= lastNode) {
        return Damaged("node chain", offset);
    }
    lastNode = offset;
    uint32_t words[kNodeWords];
    for (uint32_t i = 0; i < kNodeWords; ++i) {
        if (!Word(kNodes, uint64_t{offset} + 4 * i, words[i])) {
            return Damaged("node record", offset);
        }
    }
    const uint32_t samplerStates = words[kNodeSamplerStateCount];
    const uint32_t samplerBindings = words[kNodeSamplerBindingCount];
    // Checked before the tail is allocated, which limits it to 128 words.
    if (samplerStates > kMaxSamplers || samplerBindings > kMaxSamplers) {
        return Damaged("sampler table", offset);
    }
    // State block offsets come first, then bindings. With 2 states and 3 bindings, tail[0] and
    // tail[1] are offsets, tail[2] to tail[4] are bindings, and the record is 9 + 5 = 14 words
    // long.
    std::vector<uint32_t> tail(samplerStates + samplerBindings);
    for (uint32_t i = 0; i < tail.size(); ++i) {
        if (!Word(kNodes, uint64_t{offset} + 4 * (kNodeWords + i), tail[i])) {
            return Damaged("node record", offset);
        }
    }
    std::string name;
    if (!Charge(kNodeCost) || !ReadString(words[kNodeName], name)) {
        return false;
    }
    node.SetName(name);
    if (words[kNodeAnnotations] != 0) {
        std::shared_ptr<Annotation> annotation;
        if (!ReadAnnotation(words[kNodeAnnotations], annotation)) {
            return false;
        }
        node.SetAnnotation(std::move(annotation));
    }
    uint32_t maskLow = 0;
    uint32_t maskHigh = 0;
    std::vector<uint32_t> values;
    if (words[kNodeRenderStates] != 0) {
        if (!ReadStates(words[kNodeRenderStates], maskLow, maskHigh, values)) {
            return false;
        }
        node.SetRenderStates(maskLow, maskHigh, values.data());
    }
    for (uint32_t sampler = 0; sampler < samplerStates; ++sampler) {
        // Offset 0 means no block, so nothing is set for this sampler. Bindings below have no such
        // marker and are passed on even when 0.
        if (tail[sampler] == 0) {
            continue;
        }
        if (!ReadStates(tail[sampler], maskLow, maskHigh, values)) {
            return false;
        }
        if (maskLow != 0 || maskHigh != 0) {
            node.SetSamplerStates(sampler, maskLow, maskHigh, values.data());
        }
    }
    for (uint32_t sampler = 0; sampler < samplerBindings; ++sampler) {
        node.SetSamplerBinding(sampler, tail[samplerStates + sampler]);
    }
    out = {words[kNodeNextSibling], words[kNodeFirstChild], words[kNodeShaderRecord], words[kNodeSourcePath]};
    return true;
}

bool EffectBinaryReader::ReadParams(Effect& effect) {
    uint32_t count = 0;
    const uint32_t tableSize = sectionEnd[kParamTable] - sectionBegin[kParamTable];
    if (!Word(kParamTable, 0, count) || !common::RangeWithin(4, uint64_t{count} * 4, tableSize)) {
        return Damaged("parameter table", 0);
    }
    // Each parameter has its own record, written in parameter order.
    uint64_t previous = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        Word(kParamTable, 4 + 4 * uint64_t{i}, offset);
        // Strictly rising offsets keep two table entries from naming one record. The first entry
        // is exempt, since its record may lie at offset 0. Gaps are allowed because annotation
        // entries share the section.
        if (i != 0 && offset <= previous) {
            return Damaged("parameter table", 4 + 4 * uint64_t{i});
        }
        previous = offset;
        std::shared_ptr<Param> param = ReadParam(offset, true);
        if (param == nullptr) {
            return false;
        }
        effect.AddParam(std::move(param));
    }
    return true;
}

// Walks the sibling chains, where offset 0 ends a chain. Both indexes count from 1, and the pass
// index restarts in each technique. They go into the cache lookup along with the caller's source
// path, not the path stored in the file.
bool EffectBinaryReader::ReadTree(Effect& effect, const Node& root, const std::string& sourcePath,
                                  const std::shared_ptr<PipelineContext>& context, IApplied* device) {
    const bool cachedPipelines = (EffectStore::Instance().GetBehavior() & kCacheReadPipelines) != 0;
    uint32_t techniqueIndex = 0;
    for (uint32_t techniqueOffset = root.firstChild; techniqueOffset != 0;) {
        const std::shared_ptr<BaseEffect> technique = effect.CreateChild();
        effect.AddChild(technique);
        ++techniqueIndex;
        Node techniqueNode;
        if (!ReadNode(techniqueOffset, *technique, techniqueNode)) {
            return false;
        }
        uint32_t passIndex = 0;
        for (uint32_t passOffset = techniqueNode.firstChild; passOffset != 0;) {
            const auto pass = std::static_pointer_cast<Pass>(technique->CreateChild());
            technique->AddChild(pass);
            ++passIndex;
            Node passNode;
            if (!ReadNode(passOffset, *pass, passNode)) {
                return false;
            }
            if (passNode.shaderRecord != 0) {
                uint32_t stages[kStageCount][kStageWords];
                // The flat index covers both stages: i = 7 is stage 1, word 2, the profile of the
                // pixel stage.
                for (uint32_t i = 0; i < kStageCount * kStageWords; ++i) {
                    if (!Word(kShaderRecords, uint64_t{passNode.shaderRecord} + 4 * i,
                              stages[i / kStageWords][i % kStageWords])) {
                        return Damaged("shader record", passNode.shaderRecord);
                    }
                }
                // The vertex stage's key alone selects the pipeline. A low word of 1 and a high
                // word of 2 give 0x200000001.
                const uint64_t key = uint64_t{stages[0][kStageKeyHigh]} << 32 | stages[0][kStageKeyLow];
                if (cachedPipelines && device != nullptr) {
                    pass->pipeline = EffectStore::Instance().LoadCachedPipeline(sourcePath, key, techniqueIndex,
                                                                                passIndex, device, context);
                    // A cached pipeline counts only if its identity matches the check code, so
                    // Read must copy that code into the effect before it calls ReadTree.
                    if (pass->pipeline == nullptr || pass->pipeline->identity != effect.checkCode) {
                        LogError("LoadBinary failed: BinaryShaderCompilt Failed or CheckCode changed.");
                        return false;
                    }
                } else {
                    // The stage keys are hashes, not the macro values a compile from source needs.
                    LogError("LoadBinary failed: no cached pipeline for pass %u of technique %u", passIndex,
                             techniqueIndex);
                    return false;
                }
                for (uint32_t stage = 0; stage < kStageCount; ++stage) {
                    // File offset 0 marks a stage without a source, and its slot is left as it is.
                    // The sources made below get names and a profile but no define map.
                    if (stages[stage][kStageFile] == 0) {
                        continue;
                    }
                    auto source = std::make_shared<ShaderSource>();
                    if (!ReadString(stages[stage][kStageFile], source->name) ||
                        !ReadString(stages[stage][kStageEntry], source->entryPoint) ||
                        !ReadString(stages[stage][kStageProfile], source->profile)) {
                        return false;
                    }
                    pass->shaderSources[stage] = std::move(source);
                }
                pass->pipelineContext = context;
            }
            passOffset = passNode.nextSibling;
        }
        techniqueOffset = techniqueNode.nextSibling;
    }
    return true;
}

std::shared_ptr<Effect> EffectBinaryReader::Read(const std::string& sourcePath,
                                                 const std::shared_ptr<PipelineContext>& context, IApplied* device) {
    if (!ReadHeader()) {
        return nullptr;
    }
    auto effect = std::make_shared<Effect>(device);
    std::memcpy(effect->checkCode.data(), data + kCheckCodeOffset, effect->checkCode.size());
    Node root;
    std::string path;
    if (!ReadNode(0, *effect, root) || !ReadString(root.sourcePath, path) || !ReadParams(*effect) ||
        !ReadTree(*effect, root, sourcePath, context, device)) {
        return nullptr;
    }
    effect->SetSourcePath(path);
    // Runs last, when the whole tree exists. Without a device, the read can succeed only if no
    // pass has a shader record.
    if (device != nullptr) {
        effect->TestAllPipelines();
    }
    return effect;
}

}  // namespace zubo::fx
