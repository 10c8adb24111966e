#include <gtest/gtest.h>
#include <murmurhash.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "effect_test_support.h"
#include "engine/fx/default_effect_cache_sl.h"
#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_compiler.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/pass.h"
#include "engine/fx/pipeline_context.h"
#include "engine/fx/shader_source.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_pipeline.h"

namespace zubo::fx {
namespace {

using testing::kCheckCode;

using fx::testing::MemoryCache;
using fx::testing::MemoryOpener;
using zubo::testing::RecordingDevice;

// The items go into the JSON object right after the check code and a comma, so they must be at
// least one complete member; an empty string would leave a trailing comma and no valid JSON.
std::string Template(const std::string& items) {
    return std::string(R"({"__check_code__": ")") + kCheckCode + "\", " + items + "}";
}

// A source "fx\<name>.zfx" whose text is its name, with a define template of the given items.
struct Source {
    // The opener finds files by their exact text, backslashes included. For "keys" the effect is
    // "fx\keys.zfx" and its template "fx\define_template\keys.zfx.json"; the store builds the
    // second name from the first, so both must keep this form.
    explicit Source(const std::string& name,
                    const std::string& items = R"("LEVEL": {"type": "const", "min": 0, "max": 3, "default": 1})")
        : path("fx\\" + name + ".zfx") {
        opener.files[path] = name;
        opener.files["fx\\define_template\\" + name + ".zfx.json"] = Template(items);
    }
    std::string path;
    MemoryOpener opener;
};

// The store's cache, behaviour and front end for one test; each test uses sources of its own, as the
// store keeps every template and effect it has made.
struct StoreSetup {
    std::shared_ptr<MemoryCache> cache = std::make_shared<MemoryCache>();
    // Members are initialised before the constructor body, so the cache already exists when the
    // store receives it. The setup keeps its own pointer to read the counters and names later.
    explicit StoreSetup(CacheBehavior bits) {
        SetEffectFrontEnd(&fx::testing::StandInFrontEnd);
        EffectStore::Instance().SetEffectCache(cache);
        EffectStore::Instance().SetBehavior(bits);
    }
    // Front end, cache and behaviour belong to the process, not to the test, so whatever stays set
    // here would reach the next test.
    ~StoreSetup() {
        EffectStore::Instance().SetEffectCache(nullptr);
        EffectStore::Instance().SetBehavior(0);
        SetEffectFrontEnd(nullptr);
    }
};

DefineMap Defines(std::vector<std::pair<std::string, uint32_t>> values) {
    DefineMap defines;
    for (const auto& [name, value] : values) {
        // Overwriting is on, so the last of several values for one name counts.
        defines.Set(name, value, true);
    }
    return defines;
}

std::shared_ptr<Effect> Load(Source& source, RecordingDevice& device, const DefineMap& defines) {
    return EffectStore::Instance().LoadEffect(source.path, &source.opener, &device, nullptr, defines, "");
}

TEST(DefaultEffectCacheSL, NamesEntriesAfterTheSourcePath) {
    DefaultEffectCacheSL cache;
    EXPECT_EQ(cache.GetEffectPath("shader\\water.zfx", 0x1F), "effect_cache/shader/water.zfx/000000000000001f.zfxo");
    EXPECT_EQ(cache.GetPipelinePath("shader\\water.zfx", 0x1F, 1, 2),
              "effect_cache/shader/water.zfx/000000000000001f_1_2.pipe");
    // The last argument chooses the shader stage: 1 gives ".ps" and 0 gives ".vs", the same
    // numbering as the pass's shader slots.
    EXPECT_EQ(cache.GetShaderPath("shader\\water.zfx", 0x1F, 1, 2, 1),
              "effect_cache/shader/water.zfx/000000000000001f_1_2.ps");
    EXPECT_EQ(cache.GetShaderPath("shader\\water.zfx", 0x1F, 1, 2, 0),
              "effect_cache/shader/water.zfx/000000000000001f_1_2.vs");
    // The fixed parts take 35 characters, so the source name gets 512 - 35 - 1 = 476 and the whole
    // path has 511. One more letter makes 512 and is refused below, leaving room for a terminating
    // zero in 512 bytes.
    const std::string longest(512 - std::string("effect_cache//000000000000001f.zfxo").size() - 1, 'a');
    EXPECT_EQ(cache.GetEffectPath(longest, 0x1F).size(), 511u);
    // Nothing outside the folder, and no name cut to another source's.
    for (const std::string& refused :
         {std::string("..\\water.zfx"), std::string("shader\\..\\..\\x.zfx"), std::string("/etc/water.zfx"),
          std::string("\\water.zfx"), std::string("C:\\water.zfx"), std::string(""), longest + "a"}) {
        EXPECT_EQ(cache.GetEffectPath(refused, 1), "") << refused;
        EXPECT_EQ(cache.GetPipelinePath(refused, 1, 1, 1), "") << refused;
        EXPECT_EQ(cache.GetShaderPath(refused, 1, 1, 1, 0), "") << refused;
    }
    // Only a whole path component ".." is refused; a file name that merely begins with two dots is
    // accepted.
    EXPECT_EQ(cache.GetEffectPath("shader\\..water.zfx", 2), "effect_cache/shader/..water.zfx/0000000000000002.zfxo");
}

// Runs the test body in a folder of its own, as the default cache writes below the working folder.
class InTemporaryFolder : public ::testing::Test {
protected:
    // The process id and the test name keep parallel runs apart, and leftovers of an earlier run
    // with the same id are removed first. The working folder belongs to the whole process, so it
    // is remembered for TearDown.
    void SetUp() override {
        previous = std::filesystem::current_path();
        folder =
            std::filesystem::temp_directory_path() / ("zubo_effect_cache_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // The working folder is left before it is deleted, so the process never stands in a folder
        // that is gone.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path previous;
    std::filesystem::path folder;
};

using DefaultEffectCacheFiles = InTemporaryFolder;

TEST_F(DefaultEffectCacheFiles, SaveRenamesIntoPlaceAndClearRemovesTheFolder) {
    DefaultEffectCacheSL cache;
    const std::string path = cache.GetEffectPath("shader\\water.zfx", 0x1F);
    // A missing file gives null, not an empty buffer.
    EXPECT_EQ(cache.Load(path), nullptr);
    cache.Save(path, "abc", 3);
    const CacheBytes bytes = cache.Load(path);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "abc");
    // Only the entry is left in its folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("effect_cache/shader/water.zfx")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"000000000000001f.zfxo"});
    // Refused source names yield an empty path, so Save and Load have to treat it as no entry;
    // callers can then pass the result on unchecked.
    cache.Save("", "x", 1);
    EXPECT_EQ(cache.Load(""), nullptr);
    // A regular file where a folder must go loses the write.
    std::ofstream("effect_cache/blocked") << "file";
    cache.Save("effect_cache/blocked/x.pipe", "x", 1);
    EXPECT_EQ(cache.Load("effect_cache/blocked/x.pipe"), nullptr);
    cache.Clear();
    EXPECT_FALSE(std::filesystem::exists("effect_cache"));
}

using EffectStoreFiles = InTemporaryFolder;

TEST_F(EffectStoreFiles, BehaviourZeroNeverTouchesTheFolder) {
    Source source("untouched");
    StoreSetup setup(0);
    // Null selects the default cache on disk. With the in-memory cache left in place, the check
    // for the missing folder would prove nothing.
    EffectStore::Instance().SetEffectCache(nullptr);
    RecordingDevice device;
    const std::shared_ptr<Effect> effect = Load(source, device, Defines({{"LEVEL", 2}}));
    ASSERT_NE(effect, nullptr);
    // The second load returns the same object from the store's own table, which works without any
    // cache bit.
    EXPECT_EQ(Load(source, device, Defines({{"LEVEL", 2}})), effect);
    EXPECT_FALSE(std::filesystem::exists("effect_cache"));
}

TEST_F(EffectStoreFiles, BehaviourFifteenWritesFilesThatLoadAgain) {
    Source first("written");
    StoreSetup setup(15);
    // As above, null sends the writes to disk, here below the fixture's temporary folder.
    EffectStore::Instance().SetEffectCache(nullptr);
    RecordingDevice device;
    ASSERT_NE(Load(first, device, Defines({})), nullptr);
    const std::shared_ptr<DefineTemplate> defineTemplate = EffectStore::Instance().FindDefineTemplate(first.path);
    // The template must come from the store after the load, since it computes the key that names
    // the files. An empty define map still has a key, as missing macros count with their defaults.
    const uint64_t key = defineTemplate->HashDefines(Defines({}));
    DefaultEffectCacheSL names;
    EXPECT_TRUE(std::filesystem::exists(names.GetEffectPath(first.path, key)));
    EXPECT_TRUE(std::filesystem::exists(names.GetPipelinePath(first.path, key, 1, 1)));
}

// The hash has 32 bits while file names carry 16 hex digits, so the first eight digits of such a
// name are zeros. Function and seed must match the store's, or no expected name is found.
uint32_t MurmurKey(const std::string& text) {
    uint32_t hash = 0;
    lmmh_x86_32(text.data(), static_cast<unsigned>(text.size()), 0x9747b28c, &hash);
    return hash;
}

TEST(EffectStore, FileKeysAreTheMurmurHashOfTheKeyText) {
    Source source("keys", R"("A": {"type": "const", "min": -50, "max": 250, "default": 3},
                           "B": {"type": "eitheror", "default": 1},
                           "C": {"type": "enum", "options": [4, 9, 16], "default": 9})");
    StoreSetup setup(kCacheWriteEffects);
    RecordingDevice device;
    std::mt19937 random(36);
    // These bounds keep each character of the key text between 1 and 255: -47 + 48 = 1 and 207 +
    // 48 = 255, 48 being '0'. A zero byte therefore never occurs in the text.
    std::uniform_int_distribution<int> value(-47, 207);
    for (int round = 0; round < 20; ++round) {
        DefineMap defines;
        std::string text;
        // A missing macro counts with its item's default code: 53 for A, 1 for B, 1 for C.
        const int defaults[3] = {53, 1, 1};
        const char* names[3] = {"A", "B", "C"};
        for (int item = 0; item < 3; ++item) {
            if (random() % 4 == 0) {
                text += static_cast<char>(static_cast<uint8_t>(defaults[item]) + '0');
                continue;
            }
            const int v = value(random);
            defines.Set(names[item], static_cast<uint32_t>(v), true);
            text += static_cast<char>(static_cast<uint8_t>(v) + '0');
        }
        ASSERT_NE(Load(source, device, defines), nullptr);
        const std::string expected = DefaultEffectCacheSL().GetEffectPath(source.path, MurmurKey(text));
        const std::vector<std::string> saved = setup.cache->Names();
        // The name is looked for among all saved entries, so a round that happens to repeat an
        // earlier define set passes too.
        EXPECT_NE(std::find(saved.begin(), saved.end(), expected), saved.end()) << round;
    }
}

// What a run with behaviour 15 leaves in the cache for the source under the define map.
void FillCache(Source& source, const DefineMap& defines, MemoryCache& cache) {
    RecordingDevice device;
    const std::shared_ptr<DefineTemplate> defineTemplate =
        EffectStore::Instance().GetDefineTemplate(source.path, &source.opener);
    // The compile runs under fixed bits whatever the case under test asks for; the caller's bits
    // are put back afterwards so that its load runs under them.
    const CacheBehavior bits = EffectStore::Instance().GetBehavior();
    EffectStore::Instance().SetBehavior(kCacheWriteEffects);
    EffectCompiler compiler(defines, source.path, "");
    // With true the compile leaves the pass without a pipeline, so the pipeline entry is made
    // separately below.
    const std::shared_ptr<Effect> effect = compiler.Compile(source.opener.files[source.path], true, &device, nullptr);
    EffectStore::Instance().SetBehavior(bits);
    const uint64_t key = defineTemplate->HashDefines(defines);
    const std::vector<uint8_t> image = effect->ToBinary(defineTemplate.get());
    cache.Save(cache.GetEffectPath(source.path, key), image.data(), image.size());
    zubo::testing::RecordingPipeline pipeline(device.log, "cached.vs", "cached.ps");
    // The image carries the effect's check code; a pipeline whose code differs from the effect's
    // is dropped on load.
    pipeline.identity = effect->checkCode;
    unsigned size = 0;
    const std::shared_ptr<char> bytes = pipeline.ToBinary(&size);
    cache.Save(cache.GetPipelinePath(source.path, key, 1, 1), bytes.get(), size);
}

TEST(EffectStore, BehaviourBitsChooseWhatIsReadAndWritten) {
    // In each row "filled" runs FillCache first and "staleEffect" then changes the template's
    // check code. The four numbers are what one load adds. For {4, true} the effect is compiled,
    // as bit 1 is off, but its pipeline comes from the cache: 1 compile, 0 from source, 1 from
    // image. Bits 2 and 8 each save one file, so 15 on an empty cache saves 2.
    const struct {
        CacheBehavior bits;
        bool filled;
        bool staleEffect;
        int compiles;
        size_t fromSource;
        size_t fromImage;
        int saves;
    } cases[] = {
        {0, true, false, 1, 1, 0, 0},
        // Read effects without read pipelines: the file is read, its passes find no pipeline.
        {1, true, false, 1, 1, 0, 0},
        {1 | 4, true, false, 0, 0, 1, 0},
        // The stale file's pipeline is read, then the compiled pass's stale pipeline is dropped.
        {1 | 4, true, true, 1, 1, 2, 0},
        {1 | 4, false, false, 1, 1, 0, 0},
        {2, false, false, 1, 1, 0, 1},
        {4, true, false, 1, 0, 1, 0},
        {8, false, false, 1, 1, 0, 1},
        {16, true, false, 1, 1, 0, 0},
        {15, true, false, 0, 0, 1, 0},
        {15, false, false, 1, 1, 0, 2},
        {31, true, false, 0, 0, 1, 0},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("bits " + std::to_string(c.bits) + " case " + std::to_string(index));
        // The index gives each case a source name of its own; otherwise the second case would be
        // served the first one's effect from the store's table.
        Source source("bits" + std::to_string(index++));
        StoreSetup setup(c.bits);
        const DefineMap defines = Defines({{"LEVEL", 2}});
        if (c.filled) {
            FillCache(source, defines, *setup.cache);
        }
        if (c.staleEffect) {
            // The template's check code changed since the files were written.
            EffectStore::Instance().FindDefineTemplate(source.path)->checkCode[0] ^= 1;
        }
        // FillCache has already compiled once and saved twice, so the counts start here and only
        // the load is measured.
        const int savesBefore = setup.cache->saves;
        const int compilesBefore = fx::testing::StandInCompiles();
        RecordingDevice device;
        const std::shared_ptr<Effect> effect = Load(source, device, defines);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(fx::testing::StandInCompiles() - compilesBefore, c.compiles);
        EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), c.fromSource);
        EXPECT_EQ(device.log->Count("CreatePipeline"), c.fromImage);
        EXPECT_EQ(setup.cache->saves - savesBefore, c.saves);
        if (c.bits == 0) {
            // With no bits set the cache is not even asked, rather than asked and ignored.
            EXPECT_EQ(setup.cache->loads, 0);
        }
        // Whichever way the pipeline came about, the first pass of the first technique must end up
        // with one and be linked.
        const auto& pass = static_cast<const Pass&>(*effect->GetChild(1)->GetChild(1));
        EXPECT_NE(pass.pipeline, nullptr);
        EXPECT_TRUE(pass.linked);
    }
}

// The values go into V0 to V4 in order. Negative ones wrap in the unsigned map: -36 is stored as
// 4294967260.
DefineMap FiveValues(const int (&values)[5]) {
    DefineMap defines;
    for (int i = 0; i < 5; ++i) {
        defines.Set("V" + std::to_string(i), static_cast<uint32_t>(values[i]), true);
    }
    return defines;
}

TEST(EffectStore, ServesEachDefineSetItsOwnEffect) {
    std::string items;
    for (int i = 0; i < 5; ++i) {
        // The comma goes before each item but the first, as Template adds none after the last.
        items += std::string(i == 0 ? "" : ", ") + "\"V" + std::to_string(i) +
                 "\": {\"type\": \"const\", \"min\": -50, \"max\": 250, \"default\": 0}";
    }
    Source source("table", items);
    StoreSetup setup(kCacheWriteEffects);
    RecordingDevice device;
    // Two define sets whose key texts share a MurmurHash3 (found by a search with libmurmurhash).
    const int first[5] = {152, 71, -36, 66, 98};
    const int second[5] = {-42, -25, -9, 147, 189};
    const std::shared_ptr<Effect> one = Load(source, device, FiveValues(first));
    ASSERT_NE(one, nullptr);
    const std::shared_ptr<DefineTemplate> defineTemplate = EffectStore::Instance().FindDefineTemplate(source.path);
    // The rest of the test rests on this collision. If the hashing or the key text changes, it
    // stops here instead of passing without testing anything.
    ASSERT_EQ(defineTemplate->HashDefines(FiveValues(first)), defineTemplate->HashDefines(FiveValues(second)));
    DefineMap withOther = FiveValues(first);
    withOther.Set("OTHER", 5, true);
    // OTHER is no item of the template, so it plays no part in telling define sets apart and the
    // same effect comes back.
    EXPECT_EQ(Load(source, device, withOther), one);

    // The second set is compiled for itself, neither served the first's effect nor filed over its file.
    const int saves = setup.cache->saves;
    const int compiles = fx::testing::StandInCompiles();
    const std::shared_ptr<Effect> collided = Load(source, device, FiveValues(second));
    ASSERT_NE(collided, nullptr);
    EXPECT_NE(collided, one);
    EXPECT_EQ(fx::testing::StandInCompiles() - compiles, 1);
    EXPECT_EQ(setup.cache->saves, saves);
    uint32_t value = 0;
    const auto& pass = static_cast<const Pass&>(*collided->GetChild(1)->GetChild(1));
    // V3 is 66 in the first set and 147 in the second, so this shows which set the effect was
    // compiled with, beyond its being a different object.
    EXPECT_TRUE(pass.shaderSources[0]->defineMap->Get("V3", &value));
    EXPECT_EQ(value, 147u);
    // The colliding load has not displaced the first entry.
    EXPECT_EQ(Load(source, device, FiveValues(first)), one);
}

TEST(EffectStore, SourcesWithoutTemplatesAreNotLoaded) {
    MemoryOpener opener;
    // "plain" has no template at all and "broken" has one that does not parse; both must give a
    // null effect rather than one compiled without a template.
    opener.files["fx\\plain.zfx"] = "plain";
    opener.files["fx\\broken.zfx"] = "broken";
    opener.files["fx\\define_template\\broken.zfx.json"] = "{ not json";
    StoreSetup setup(0);
    RecordingDevice device;
    fx::testing::CapturingLogSink log;
    EffectStore& store = EffectStore::Instance();
    EXPECT_EQ(store.LoadEffect("fx\\plain.zfx", &opener, &device, nullptr, DefineMap(), ""), nullptr);
    EXPECT_EQ(store.LoadEffect("fx\\broken.zfx", &opener, &device, nullptr, DefineMap(), ""), nullptr);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors().back(), "Failed to parse define template file fx\\define_template\\broken.zfx.json");
    // A failed template is remembered: no second read.
    const int opens = opener.opens;
    EXPECT_EQ(store.GetDefineTemplate("fx\\broken.zfx", &opener), nullptr);
    EXPECT_EQ(opener.opens, opens);
    // FindDefineTemplate only looks up what was loaded before and, taking no opener, cannot read a
    // file.
    EXPECT_EQ(store.FindDefineTemplate("fx\\never.zfx"), nullptr);
}

TEST(EffectStore, ConcurrentLoadsEnterOneEntry) {
    Source source("concurrent");
    StoreSetup setup(0);
    RecordingDevice device;
    const DefineMap defines = Defines({{"LEVEL", 3}});
    // The vector has its full size before the threads start, so each can write its own slot
    // without the storage moving.
    std::vector<std::shared_ptr<Effect>> made(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < made.size(); ++i) {
        // The index is captured by value, as the loop changes it while threads run. The threads
        // pass no device, so the recording device is used by the main thread alone.
        threads.emplace_back([&, i] {
            made[i] = EffectStore::Instance().LoadEffect(source.path, &source.opener, nullptr, nullptr, defines, "");
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::shared_ptr<Effect> entered = Load(source, device, defines);
    // Checked before the search, since a null result could otherwise match a null slot and hide a
    // failure.
    ASSERT_NE(entered, nullptr);
    // The threads need not all get the same object, but the one the store keeps must be one of
    // theirs.
    EXPECT_NE(std::find(made.begin(), made.end(), entered), made.end());
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const auto& effect) { return effect != nullptr; }));
}

TEST(EffectStore, CachedShaderSourcesCarryTheirCheckCode) {
    StoreSetup setup(0);
    const CheckCode code = ParseCheckCode(kCheckCode);
    const std::string line = std::string("// __check_code__: ") + kCheckCode + "\n";
    // A text without a check line is accepted as it stands. Once the prefix is there, a complete
    // and equal code must follow, so a different or cut one is refused.
    const struct {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"no check line", "float4 main() : COLOR { return 0; }", true},
        {"equal code", line + "float4 main();", true},
        {"other code", std::string("// __check_code__: 10112233445566778899AABBCCDDEEFF\n"), false},
        {"cut inside the code", std::string("// __check_code__: 0011"), false},
        {"cut after the prefix", std::string("// __check_code__: "), false},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string path = setup.cache->GetShaderPath("fx\\shader.zfx", 7, 1, 1, 1);
        // Each case overwrites the same entry, so the method has to read the cache on each call.
        // It does so although the behaviour bits are 0.
        setup.cache->Save(path, c.bytes.data(), c.bytes.size());
        std::string foundPath;
        std::string text;
        EXPECT_EQ(EffectStore::Instance().LoadCachedShaderSource("fx\\shader.zfx", 7, 1, 1, 1, code, foundPath, text),
                  c.accepted)
            << c.what;
        // The path is filled in even when the text is refused; the text itself is compared only on
        // success, and then still contains its check line.
        EXPECT_EQ(foundPath, path);
        if (c.accepted) {
            EXPECT_EQ(text, c.bytes) << c.what;
        }
        ++index;
    }
    std::string foundPath;
    std::string text;
    // Nothing was saved under key 8, so a missing entry gives false as well.
    EXPECT_FALSE(EffectStore::Instance().LoadCachedShaderSource("fx\\shader.zfx", 8, 1, 1, 1, code, foundPath, text));
}

TEST(EffectCompiler, CountsErrorsAndTestsPipelinesAsAsked) {
    StoreSetup setup(0);
    RecordingDevice device;
    {
        // The block ends this sink before the second one below is made, so each list of errors
        // holds only its own compile's messages.
        fx::testing::CapturingLogSink log;
        EffectCompiler compiler(DefineMap(), "fx\\bad.zfx", "");
        EXPECT_EQ(compiler.Compile("fail", false, &device, nullptr), nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"[shader] Failed to compile zfx fx\\bad.zfx, Error Count 1"});
    }
    auto context = std::make_shared<PipelineContext>();
    context->attributes = {{0, "POSITION"}, {3, "COLOR0"}};
    EffectCompiler compiler(Defines({{"LEVEL", 1}}), "fx\\good.zfx", "");
    // With true the pass only keeps the context for later, so no pipeline is made and the device
    // log stays empty.
    const std::shared_ptr<Effect> deferred = compiler.Compile("good", true, &device, context);
    ASSERT_NE(deferred, nullptr);
    const auto& deferredPass = static_cast<const Pass&>(*deferred->GetChild(1)->GetChild(1));
    EXPECT_EQ(deferredPass.pipelineContext, context);
    EXPECT_EQ(deferredPass.pipeline, nullptr);
    EXPECT_EQ(device.log->Count("CreatePipelineFromSource"), 0u);
    uint32_t level = 0;
    EXPECT_TRUE(deferredPass.shaderSources[0]->defineMap->Get("LEVEL", &level));
    EXPECT_EQ(level, 1u);

    // B is defined before A, so its value cannot be known at that point. Once A is 2, B becomes 2
    // + 1 = 3.
    const std::shared_ptr<Effect> tested =
        compiler.Compile("good\n#define B (A + 1)\n#define A 2\n", false, &device, context);
    ASSERT_NE(tested, nullptr);
    ASSERT_EQ(device.log->CallsOf("CreatePipelineFromSource").size(), 1u);
    // The last number equals the context's two vertex attributes; the compile without a context
    // below reports 0.
    EXPECT_EQ(device.log->CallsOf("CreatePipelineFromSource")[0].args, "true, true, 2");
    const auto& testedPass = static_cast<const Pass&>(*tested->GetChild(1)->GetChild(1));
    EXPECT_NE(testedPass.pipeline, nullptr);
    // The source's definitions are valued into the compile's map, the waiting one after the parse.
    const DefineMap& valued = *testedPass.shaderSources[0]->defineMap;
    uint32_t value = 0;
    EXPECT_TRUE(valued.Get("A", &value) && value == 2);
    EXPECT_TRUE(valued.Get("B", &value) && value == 3);
    EXPECT_NE(compiler.Compile("good", false, &device, nullptr), nullptr);
    // Index 1 is the second call, because the deferred compile made none.
    EXPECT_EQ(device.log->CallsOf("CreatePipelineFromSource")[1].args, "true, true, 0");

    // None puts the effect-source compiler back, to which "good" is no effect.
    SetEffectFrontEnd(nullptr);
    fx::testing::CapturingLogSink log;
    EXPECT_EQ(compiler.Compile("good", false, &device, nullptr), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"fx\\good.zfx(1:1): syntax error",
                                                      "[shader] Failed to compile zfx fx\\good.zfx, Error Count 1"}));
}

}  // namespace
}  // namespace zubo::fx
