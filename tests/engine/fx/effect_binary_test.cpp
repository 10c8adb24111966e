/*
 * Writes effects with Effect::ToBinary, reads them back with Effect::FromBinary and compares both
 * sides through a text dump, which a Python script also produces from the same bytes. The image
 * does not carry usable pipelines by itself: FromBinary takes them from the cache installed in the
 * global EffectStore, so tests that expect passes to load first create a CachedStore and call
 * CachePipelines. The later tests pin byte offsets and stage keys, then make sure that bad
 * headers, missing pipelines, targeted damage and random edits are refused or survived without a
 * crash.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "effect_test_support.h"
#include "engine/fx/annotation.h"
#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/param.h"
#include "engine/fx/pass.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/states.h"
#include "engine/fx/technique.h"
#include "engine/utils/byte_cursor.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_pipeline.h"
#include "vespra_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::fx {
namespace {

using zubo::testing::RecordingDevice;
using zubo::testing::RecordingPipeline;

// The text form zfxo_dump.py prints, made here from the effect itself.
std::string Hex(const uint8_t* bytes, size_t count) {
    std::string out;
    // Room for two digits and the terminator that snprintf adds.
    char digits[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        out += digits;
    }
    return out;
}

// Prints the mask in hex and then the values in stored order: mask 0x5 with values 3 and 1 becomes
// "5:3,1". The format has to match the script's character for character.
std::string StatesText(const States& block) {
    char mask[24];
    std::snprintf(mask, sizeof mask, "%llx:", static_cast<unsigned long long>(block.GetMask()));
    std::string out = mask;
    for (size_t i = 0; i < block.GetValues().size(); ++i) {
        out += (i == 0 ? "" : ",") + std::to_string(block.GetValues()[i]);
    }
    return out;
}

// Declared ahead because parameters carry annotations and annotations are made of parameters, so
// the two functions call each other.
void DumpParam(const Param& param, const std::string& indent, std::string& out);

void DumpAnnotation(const Annotation* annotation, const std::string& indent, std::string& out) {
    // Annotation entries count from 1, and a null annotation prints nothing.
    for (uint32_t i = 1; annotation != nullptr && i <= annotation->GetCount(); ++i) {
        DumpParam(*annotation->Get(i), indent, out);
    }
}

void DumpParam(const Param& param, const std::string& indent, std::string& out) {
    // A string keeps its content in text; the other types print the first size bytes of value.
    const std::string value = param.kind == ParamKind::String ? param.text : Hex(param.value.data(), param.size);
    out += indent + "param " + param.name + " semantic=" + param.semantic +
           " type=" + std::to_string(static_cast<int>(param.kind)) + " dim=" + std::to_string(param.dimension) +
           " count=" + std::to_string(param.count) + " value=" + value + "\n";
    DumpAnnotation(param.annotation.get(), indent + "  ", out);
}

void DumpNode(const char* kind, const BaseEffect& node, const std::string& indent, std::string& out) {
    // A node without render states prints "none", which keeps it apart from a block that exists.
    const States* render = node.GetRenderStates();
    out += indent + kind + " " + node.GetName() + " render=" + (render ? StatesText(*render) : "none") + "\n";
    for (uint32_t i = 0; i < node.GetSamplerStatesCount(); ++i) {
        // A missing sampler block and one with an empty mask print alike, since neither sets any
        // state. Sampler slots count from 0, unlike child nodes.
        if (const States* block = node.GetSamplerStates(i); block != nullptr && block->GetMask() != 0) {
            out += indent + "  sampler " + std::to_string(i) + "=" + StatesText(*block) + "\n";
        }
    }
    std::string bindings;
    for (size_t i = 0; i < node.GetSamplerBindings().size(); ++i) {
        bindings += (i == 0 ? "" : ",") + std::to_string(node.GetSamplerBindings()[i]);
    }
    out += indent + "  bindings=" + bindings + "\n";
    DumpAnnotation(node.GetAnnotation().get(), indent + "  ", out);
}

// Walks the effect, its parameters, then techniques, passes and stages in a fixed order. The
// template may be null, in which case the stage keys print as zero.
std::string Dump(const Effect& effect, const DefineTemplate* defineTemplate) {
    std::string out;
    DumpNode("effect", effect, "", out);
    out += "  source=" + effect.GetSourcePath() + " check=" + Hex(effect.checkCode.data(), 16) + "\n";
    for (const auto& param : effect.GetParams()) {
        DumpParam(*param, "  ", out);
    }
    for (uint32_t t = 1; t <= effect.GetChildCount(); ++t) {
        DumpNode("technique", *effect.GetChild(t), "  ", out);
        for (uint32_t p = 1; p <= effect.GetChild(t)->GetChildCount(); ++p) {
            // The cast relies on the tree's fixed depth: the children of a technique are passes.
            const auto& pass = static_cast<const Pass&>(*effect.GetChild(t)->GetChild(p));
            DumpNode("pass", pass, "    ", out);
            for (int stage = 0; stage < 2; ++stage) {
                const ShaderSource* source = pass.shaderSources[stage].get();
                // A pass may lack a stage, such as the pixel shader of a depth pass; nothing is
                // printed for it.
                if (source == nullptr) {
                    continue;
                }
                // A key needs both a template and the stage's own defines; without either it is 0.
                const uint64_t key =
                    defineTemplate && source->defineMap ? defineTemplate->HashDefines(*source->defineMap) : 0;
                char keyText[20];
                std::snprintf(keyText, sizeof keyText, "%016llx", static_cast<unsigned long long>(key));
                out += "      stage " + std::to_string(stage) + " file=" + source->name +
                       " entry=" + source->entryPoint + " profile=" + source->profile + " key=" + keyText + "\n";
            }
        }
    }
    return out;
}

std::string PythonDump(const std::vector<uint8_t>& image) {
    const std::string path = zubo::testing::TempPath("effect_binary_test.zfxo");
    // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
    // statement, before the script opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    const std::vector<uint8_t> text = Vespra::testing::CommandOutput(
        std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_FX_FIXTURES "/effect_binary/zfxo_dump.py " + path);
    return std::string(text.begin(), text.end());
}

// Builds a parameter for the fixtures. Init has to run before the copy because it sets the size
// that the copy is limited to; surplus bytes are dropped, and with no bytes given the value stays
// as Init left it.
std::shared_ptr<Param> MakeParam(const std::string& name, const std::string& semantic, ParamKind kind,
                                 uint32_t dimension, uint32_t count, std::vector<uint8_t> bytes = {}) {
    auto param = std::make_shared<Param>();
    param->SetName(name);
    param->semantic = semantic;
    param->Init(kind, dimension, count);
    if (!bytes.empty()) {
        std::memcpy(param->value.data(), bytes.data(), std::min<size_t>(bytes.size(), param->size));
    }
    return param;
}

// Copies the floats' memory as it is, four bytes each, in the machine's own byte order.
std::vector<uint8_t> FloatBytes(std::vector<float> values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// An effect with every kind of parameter, annotations, state blocks, bindings and a vertex-only pass.
std::shared_ptr<Effect> RichEffect(IApplied* device) {
    // MakeEffect supplies the first technique with its pass, which the code below fetches as child
    // 1 of child 1.
    std::shared_ptr<Effect> effect = fx::testing::MakeEffect(device, "water.vs", "water.ps");
    effect->SetName("water");
    effect->SetSourcePath("shader\\water.zfx");
    for (uint8_t i = 0; i < 16; ++i) {
        // Sixteen different bytes, 0xA0 to 0xAF, so a shifted or swapped check code shows up in
        // the dump.
        effect->checkCode[i] = static_cast<uint8_t>(0xA0 + i);
    }
    auto note = std::make_shared<Annotation>();
    auto author = MakeParam("Author", "", ParamKind::String, 1, 1);
    author->text = "me";
    note->Add(author);
    effect->SetAnnotation(note);
    const uint32_t render[2] = {3, 1};
    effect->SetRenderStates(0x5, 0, render);

    auto tint = MakeParam("Tint", "COLOR", ParamKind::Float, 4, 1, FloatBytes({1, 2, 3, 4}));
    tint->annotation = std::make_shared<Annotation>();
    auto control = MakeParam("SasUiControl", "", ParamKind::String, 1, 1);
    control->text = "ColorPicker";
    tint->annotation->Add(control);
    tint->annotation->Add(MakeParam("SasUiMin", "", ParamKind::Float, 1, 1, FloatBytes({-1})));
    effect->AddParam(tint);
    // Dimension 3 times count 2 gives six one-byte booleans, a size that is not a multiple of four
    // and so needs padding in the file.
    effect->AddParam(MakeParam("Flags", "", ParamKind::Bool, 3, 2, {1, 0, 1, 1, 0, 1}));
    effect->AddParam(MakeParam("Count", "", ParamKind::Int, 1, 1, {7, 0, 0, 0}));
    effect->AddParam(MakeParam("Diffuse", "", ParamKind::Sampler, 1, 1));
    // Uses the semantic COLOR a second time so that the layout test can see the string being
    // shared.
    auto text = MakeParam("Name", "COLOR", ParamKind::String, 1, 1);
    text->text = "abc";
    effect->AddParam(text);

    BaseEffect& technique = *effect->GetChild(1);
    // An empty mask with no values: the round trip expects no render states on this technique
    // afterwards.
    technique.SetRenderStates(0, 0, nullptr);
    const uint32_t sampler[3] = {2, 2, 1};
    Pass& pass = static_cast<Pass&>(*technique.GetChild(1));
    pass.SetSamplerStates(1, 0x7, 0, sampler);
    pass.SetSamplerBinding(1, 4);
    auto stage = MakeParam("RenderStage", "", ParamKind::String, 1, 1);
    // The round-trip test expects IsPreZPass(1, 1) to hold once this annotation has been written
    // and read.
    stage->text = "PRE_Z";
    auto passNote = std::make_shared<Annotation>();
    passNote->Add(stage);
    pass.SetAnnotation(passNote);
    // The empty pixel shader name makes this pass vertex-only. Its parent is the second technique,
    // which is named through the pass.
    Pass& depth = fx::testing::AddTechnique(*effect, "depth.vs", "");
    depth.GetParent()->SetName("Depth");
    effect->SetSamplerBinding(0, 4);
    return effect;
}

// Fills the cache with a recording pipeline for every pass, as a run with behaviour bit 3 leaves it.
void CachePipelines(const Effect& effect, IEffectCacheSL& cache, const std::shared_ptr<zubo::testing::CallLog>& log) {
    for (uint32_t t = 1; t <= effect.GetChildCount(); ++t) {
        for (uint32_t p = 1; p <= effect.GetChild(t)->GetChildCount(); ++p) {
            const auto& pass = static_cast<const Pass&>(*effect.GetChild(t)->GetChild(p));
            RecordingPipeline pipeline(log, pass.shaderSources[0]->name,
                                       pass.shaderSources[1] ? pass.shaderSources[1]->name : "");
            // The pipeline carries the effect's check code; if the two differ at load time, the
            // pipeline counts as stale and the read fails.
            pipeline.identity = effect.checkCode;
            unsigned size = 0;
            const std::shared_ptr<char> bytes = pipeline.ToBinary(&size);
            // The path is built from the source path and the 1-based technique and pass numbers,
            // so FromBinary must be given the same source path to find the entry.
            cache.Save(cache.GetPipelinePath(effect.GetSourcePath(), 0, t, p), bytes.get(), size);
        }
    }
}

// The store's cache and behaviour for one test.
struct CachedStore {
    std::shared_ptr<fx::testing::MemoryCache> cache = std::make_shared<fx::testing::MemoryCache>();
    explicit CachedStore(CacheBehavior bits) {
        EffectStore::Instance().SetEffectCache(cache);
        EffectStore::Instance().SetBehavior(bits);
    }
    // Back to no cache and no behaviour bits, so that later tests do not inherit this one's
    // pipelines.
    ~CachedStore() {
        EffectStore::Instance().SetEffectCache(nullptr);
        EffectStore::Instance().SetBehavior(0);
    }
};

// The section starts are 32-bit little-endian words from byte 12 of the header: section 1 is at
// byte 16, section 7 at byte 40.
uint32_t SectionOffset(const std::vector<uint8_t>& image, int section) {
    return common::LoadU32LE(image.data() + 12 + 4 * section);
}

TEST(EffectBinary, RoundTripsAsPythonReadsIt) {
    RecordingDevice device;
    CachedStore store(kCacheReadPipelines);
    const std::shared_ptr<Effect> effect = RichEffect(&device);
    const std::vector<uint8_t> image = effect->ToBinary(nullptr);
    const std::string expected = Dump(*effect, nullptr);
    // Checks the writer against the script before our reader is involved, so an error shared by
    // writer and reader cannot cancel out.
    EXPECT_EQ(PythonDump(image), expected);

    // Has to come before FromBinary, which fails on the first pass whose pipeline it cannot find.
    CachePipelines(*effect, *store.cache, device.log);
    const std::shared_ptr<Effect> read =
        Effect::FromBinary(image.data(), image.size(), "shader\\water.zfx", nullptr, &device);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Dump(*read, nullptr), expected);
    EXPECT_TRUE(read->IsPreZPass(1, 1));
    EXPECT_EQ(read->GetChild(1)->GetRenderStates(), nullptr);
    const auto& depth = static_cast<const Pass&>(*read->GetChild(2)->GetChild(1));
    EXPECT_EQ(depth.shaderSources[1], nullptr);
    EXPECT_NE(depth.pipeline, nullptr);
    EXPECT_TRUE(depth.linked);
    // One link per pass: one in the first technique and one in Depth.
    EXPECT_EQ(device.log->Count("LinkParams"), 2u);
    // Writing the effect that was read gives the same bytes, so nothing the format stores is lost
    // or reordered.
    EXPECT_EQ(read->ToBinary(nullptr), image);
}

TEST(EffectBinary, LaysOutStringsValuesAndEmptyEntries) {
    const std::shared_ptr<Effect> effect = RichEffect(nullptr);
    const std::vector<uint8_t> image = effect->ToBinary(nullptr);
    // The word at byte 8 is the total file size, which FromBinary checks against the size it is
    // given.
    EXPECT_EQ(common::LoadU32LE(image.data() + 8), image.size());
    // The first section starts straight after the 128-byte header.
    EXPECT_EQ(SectionOffset(image, 0), 128u);
    // "COLOR" names two semantics but is stored once.
    const std::string strings(image.begin() + SectionOffset(image, 7), image.end());
    // First and last match coincide when the string occurs once. The terminator is part of the
    // search, so a longer name that begins with COLOR would not match.
    EXPECT_EQ(strings.find(std::string("COLOR\0", 6)), strings.rfind(std::string("COLOR\0", 6)));
    // Values: the annotation's float, the float4, six booleans padded to 8, the integer.
    EXPECT_EQ(SectionOffset(image, 5) - SectionOffset(image, 4), 4u + 16u + 8u + 4u);
    // The texture parameter (fourth in the table) has no semantic and no value.
    const uint32_t table = SectionOffset(image, 1);
    // The table starts with the number of parameters, followed by one offset per parameter
    // relative to section 2. The fourth offset is therefore at 4 * 4 = 16 bytes from the start.
    EXPECT_EQ(common::LoadU32LE(image.data() + table), 5u);
    const uint32_t record = SectionOffset(image, 2) + common::LoadU32LE(image.data() + table + 16);
    // Offset 0 stands for absence, both for the semantic here and for the value at byte 20 of the
    // record.
    EXPECT_EQ(common::LoadU32LE(image.data() + record + 4), 0u);
    EXPECT_EQ(common::LoadU32LE(image.data() + record + 8), 4u);
    EXPECT_EQ(common::LoadU32LE(image.data() + record + 20), 0u);

    // No parameters, no techniques: N = 0, no first child, read back empty without a device.
    auto empty = std::make_shared<Effect>(nullptr);
    const std::vector<uint8_t> bare = empty->ToBinary(nullptr);
    EXPECT_EQ(common::LoadU32LE(bare.data() + SectionOffset(bare, 1)), 0u);
    // The effect's node opens the first section at 128, and its word at 24 is the offset of the
    // first technique; 0 means none.
    EXPECT_EQ(common::LoadU32LE(bare.data() + 128 + 24), 0u);
    // A null device is enough here because there are no passes to build.
    const std::shared_ptr<Effect> read = Effect::FromBinary(bare.data(), bare.size(), "", nullptr, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetChildCount(), 0u);
    EXPECT_EQ(read->GetParamCount(), 0u);
}

TEST(EffectBinary, StageKeysAreTheTemplatesHash) {
    const std::shared_ptr<DefineTemplate> defineTemplate = DefineTemplate::FromText(
        R"({"LEVEL": {"type": "const", "min": 0, "max": 3, "default": 1}, "FOG": {"type": "eitheror", "default": 0}})");
    ASSERT_NE(defineTemplate, nullptr);
    const std::shared_ptr<Effect> effect = fx::testing::MakeEffect(nullptr, "a.vs", "a.ps");
    auto defines = std::make_shared<DefineMap>();
    // FOG is left out on purpose, so its default takes part in the hash.
    defines->Set("LEVEL", 2, true);
    static_cast<Pass&>(*effect->GetChild(1)->GetChild(1)).shaderSources[0]->defineMap = defines;
    const std::vector<uint8_t> image = effect->ToBinary(defineTemplate.get());
    EXPECT_EQ(PythonDump(image), Dump(*effect, defineTemplate.get()));
    // Without a template the keys print as zero, so the difference shows that the comparison above
    // was made on a real key.
    EXPECT_NE(Dump(*effect, defineTemplate.get()), Dump(*effect, nullptr));
}

TEST(EffectBinary, RefusesTheHeaderCases) {
    RecordingDevice device;
    const std::vector<uint8_t> image = RichEffect(nullptr)->ToBinary(nullptr);
    fx::testing::CapturingLogSink log;
    // One byte short of the header. The three refusals here come before any pass is read, so no
    // pipelines are cached.
    EXPECT_EQ(Effect::FromBinary(image.data(), 127, "", nullptr, &device), nullptr);
    std::vector<uint8_t> wrongMagic = image;
    wrongMagic[3] = 'X';
    EXPECT_EQ(Effect::FromBinary(wrongMagic.data(), wrongMagic.size(), "", nullptr, &device), nullptr);
    // The header still states the full size, so the missing last byte is noticed without reading
    // the sections.
    EXPECT_EQ(Effect::FromBinary(image.data(), image.size() - 1, "", nullptr, &device), nullptr);
    const std::string sizes = std::to_string(image.size() - 1) + " vs " + std::to_string(image.size());
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Effect::FromBinary Error: too small size",
                                        "Effect::FromBinary Error: input file must be zfxo format.",
                                        "Effect::FromBinary Error: input size less than total size, " + sizes}));
}

TEST(EffectBinary, PassesWithoutCachedPipelinesFailTheRead) {
    RecordingDevice device;
    const std::shared_ptr<Effect> effect = RichEffect(&device);
    const std::vector<uint8_t> image = effect->ToBinary(nullptr);
    // Three ways for a pass to end up without a pipeline: the behaviour bits do not allow the
    // cache, the cache is empty, or the cached pipeline belongs to another check code.
    const struct {
        const char* what;
        CacheBehavior bits;
        bool cachePipelines;
        bool stale;
        const char* message;
    } cases[] = {
        {"no pipeline cache", 0, true, false, "LoadBinary failed: no cached pipeline for pass 1 of technique 1"},
        {"missing pipeline", kCacheReadPipelines, false, false,
         "LoadBinary failed: BinaryShaderCompilt Failed or CheckCode changed."},
        {"stale pipeline", kCacheReadPipelines, true, true,
         "LoadBinary failed: BinaryShaderCompilt Failed or CheckCode changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cache for each case, so pipelines stored by one do not satisfy the next.
        CachedStore store(c.bits);
        if (c.cachePipelines) {
            auto stale = RichEffect(nullptr);
            // Flipping one bit is enough to make the pipelines stale; in the other cases the XOR
            // with 0 changes nothing.
            stale->checkCode[0] ^= c.stale ? 1 : 0;
            CachePipelines(*stale, *store.cache, device.log);
        }
        fx::testing::CapturingLogSink log;
        EXPECT_EQ(Effect::FromBinary(image.data(), image.size(), "shader\\water.zfx", nullptr, &device), nullptr);
        // Exactly one message: reading stops at the first pass that fails.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.message});
    }
}

// Overwrites four bytes without checking bounds; the caller keeps offset + 4 within the image.
void PutWord(std::vector<uint8_t>& image, uint64_t offset, uint32_t value) {
    common::StoreU32LE(image.data() + offset, value);
}

TEST(EffectBinary, RefusesDamagedFiles) {
    RecordingDevice device;
    CachedStore store(kCacheReadPipelines);
    const std::shared_ptr<Effect> effect = RichEffect(&device);
    // With valid pipelines in place, a refusal below can only come from the damage.
    CachePipelines(*effect, *store.cache, device.log);
    const std::vector<uint8_t> image = effect->ToBinary(nullptr);
    const uint32_t nodes = SectionOffset(image, 0);
    const uint32_t table = SectionOffset(image, 1);
    const uint32_t records = SectionOffset(image, 2);
    // Node offsets are relative to the first section, so they are added to nodes before use.
    const uint32_t firstTechnique = common::LoadU32LE(image.data() + nodes + 24);
    const uint32_t tintRecord = records + common::LoadU32LE(image.data() + table + 4);
    // Each row overwrites one word of a valid image. A technique that names itself as its
    // successor would loop forever in a reader that just follows the chain. 0xFFFFFFF0 sits so
    // close to the 32-bit limit that adding 0x10 wraps to 0, which a bounds check done in 32 bits
    // would let through. Giving the second table entry the first one's offset shows that entries
    // must strictly increase.
    const struct {
        const char* what;
        uint64_t at;
        uint32_t value;
    } cases[] = {
        {"technique chain loops back", nodes + firstTechnique + 20, firstTechnique},
        {"first technique before the effect", nodes + 24, 0xFFFFFFF0},
        {"string offset past its section", nodes, 0x00FFFFFF},
        {"value past its section", tintRecord + 20, 0xFFFFFFF0},
        {"huge value", tintRecord + 12, 0x10000000},
        {"annotation count", SectionOffset(image, 3) + common::LoadU32LE(image.data() + tintRecord + 24), 0x40000000},
        {"sampler table", nodes + 28, 1000},
        {"parameter count", table, 0x40000000},
        {"parameters out of order", table + 8, common::LoadU32LE(image.data() + table + 4)},
        {"sections out of order", 16, 200},
        {"unknown parameter type", tintRecord + 8, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = image;
        PutWord(damaged, c.at, c.value);
        fx::testing::CapturingLogSink log;
        EXPECT_EQ(Effect::FromBinary(damaged.data(), damaged.size(), "shader\\water.zfx", nullptr, &device), nullptr);
        // ASSERT, because calling back() on an empty list is undefined.
        ASSERT_FALSE(log.Errors().empty());
        // Looks at the last message alone, so more specific ones may come before it.
        EXPECT_NE(log.Errors().back().find("damaged"), std::string::npos) << log.Errors().back();
    }
}

// Makes 3000 randomly edited images and requires that reading returns, with an effect or with
// null. The fixed seed repeats the same edits, so a failing round can be reproduced.
TEST(EffectBinary, SurvivesAFuzzCorpus) {
    RecordingDevice device;
    CachedStore store(kCacheReadPipelines);
    const std::shared_ptr<Effect> effect = RichEffect(&device);
    CachePipelines(*effect, *store.cache, device.log);
    const std::vector<uint8_t> image = effect->ToBinary(nullptr);
    fx::testing::CapturingLogSink log;
    std::mt19937 random(36);
    // Values at the edges of typical checks: zero, small offsets, and the signed and unsigned
    // 32-bit limits.
    const uint32_t interesting[] = {0, 1, 4, 28, 36, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFC, 0x10000};
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> damaged = image;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int edit = 0; edit < edits; ++edit) {
            // A word-aligned offset with all four bytes inside the image. It uses the current
            // size, since an earlier edit may have cut the file.
            const size_t at = (random() % (damaged.size() / 4)) * 4;
            switch (random() % 3) {
                case 0:
                    damaged[at + random() % 4] ^= static_cast<uint8_t>(1 << (random() % 8));
                    break;
                case 1:
                    PutWord(damaged, at, interesting[random() % std::size(interesting)]);
                    break;
                default:
                    // Cut the file and say so in its header.
                    damaged.resize(std::max<size_t>(128, at));
                    // Without the corrected size the header check would refuse each cut file and
                    // the section checks would go untested.
                    PutWord(damaged, 8, static_cast<uint32_t>(damaged.size()));
                    break;
            }
        }
        read += Effect::FromBinary(damaged.data(), damaged.size(), "shader\\water.zfx", nullptr, &device) != nullptr;
    }
    // Flips in value bytes and names leave readable files; the rest are refused.
    EXPECT_GT(read, 0);
    // Both bounds matter: no readable file would mean the edits hit nothing harmless, and no
    // refusal would mean the checks never fired.
    EXPECT_LT(read, 3000);
}

}  // namespace
}  // namespace zubo::fx
