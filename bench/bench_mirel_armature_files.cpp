// Reading armature files: a 1 MB JSON file against RapidJSON's parse of it alone, its binary tree
// form (written by the tests' Python writer) against zlib's uncompress of its block, and an XML
// movement of 10,000 bones against tinyxml2's parse alone. Two shapes that once cost their size
// squared, each at two sizes beside its parser alone: many bones under one long parent bone (XML)
// and a long list in an object of as many members (JSON); their time grows with the size.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_reader_helper.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/wide_armature_files.h"

namespace {

using mirelstudio::DataInfo;
using mirelstudio::DataReaderHelper;

// 40 bones, and movements of 40 tracks of 12 frames each until the text passes 1 MB.
const std::string& jsonFile() {
    // Built on the first call and kept, so the reader and the bare parser work on the very same
    // text.
    static const std::string text = [] {
        constexpr int kBones = 40;
        std::string out =
            R"({"content_scale": 1.0, "armature_data": [{"arm_id": 0, "version": 1.1, "name": "big", "bone_data": [)";
        for (int b = 0; b < kBones; ++b) {
            out +=
                (b ? "," : "") + std::string(R"({"name": "bone)") + std::to_string(b) + R"(", "parent": "bone)" +
                std::to_string(b > 0 ? b - 1 : 0) +
                R"(", "x": 1.5, "y": -2.25, "kX": 0.1, "kY": -0.1, "display_data": [{"name": "p.png", "displayType": 0, "skin_data": [{"x": 1, "y": 2}]}]})";
        }
        out += R"(]}], "animation_data": [{"name": "big", "mov_data": [)";
        // The size is checked only between movements, so the text always ends with a complete one,
        // somewhat past 1,048,576 bytes.
        for (int m = 0; out.size() < (1u << 20); ++m) {
            out += (m ? "," : "") + std::string(R"({"name": "m)") + std::to_string(m) +
                   R"(", "dr": 60, "mov_bone_data": [)";
            for (int b = 0; b < kBones; ++b) {
                out += (b ? "," : "") + std::string(R"({"name": "bone)") + std::to_string(b) + R"(", "frame_data": [)";
                // Key frames fall at 0, 5, 10 and so on up to 55, inside the movement's 60.
                for (int f = 0; f < 12; ++f) {
                    out +=
                        (f ? "," : "") + std::string(R"({"fi": )") + std::to_string(5 * f) +
                        R"(, "x": 0.5, "y": 1.25, "kX": 0.3, "kY": -0.3, "cX": 1.0, "cY": 1.0, "dI": 0, "color": {"a": 255, "r": 200, "g": 100, "b": 50}})";
                }
                out += "]}";
            }
            out += "]}";
        }
        // Closes, in order, the movement list, the animation, the animation list and the root
        // object.
        return out + "]}]}";
    }();
    return text;
}

// The same table through the binary tree writer of the test fixtures (Python's struct and zlib).
const std::vector<unsigned char>& binaryFile() {
    static const std::vector<unsigned char> bytes = [] {
        const std::string json = "/tmp/zubo_bench_armature.json";
        const std::string csb = "/tmp/zubo_bench_armature.csb";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Python opens the file.
        std::ofstream(json) << jsonFile();
        // The script stands in double quotes for the shell, which is why its own strings use
        // single ones; the two macros have to be string literals or convert to std::string.
        const std::string command = std::string(ZUBO_SYSTEM_PYTHON3) + " -c \"import json, sys; sys.path.insert(0, '" +
                                    ZUBO_FIXTURE_SCRIPTS + "'); from make_binary_tree import Writer; open('" + csb +
                                    "', 'wb').write(Writer().write(json.load(open('" + json + "')), True))\"";
        // An empty vector is the sign of failure that both benchmarks using these bytes test for.
        // Being static, it also stays: the writer is not run a second time.
        if (std::system(command.c_str()) != 0) {
            return std::vector<unsigned char>();
        }
        std::ifstream in(csb, std::ios::binary);
        std::vector<unsigned char> out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::remove(json.c_str());
        std::remove(csb.c_str());
        return out;
    }();
    return bytes;
}

// 10,000 bones in a chain and one movement with two frames for each.
const std::string& xmlFile() {
    static const std::string text = [] {
        constexpr int kBones = 10000;
        std::string out = R"(<skeleton version="2.0"><armatures><armature name="chain">)";
        for (int b = 0; b < kBones; ++b) {
            // Bone 0 has no parent attribute; every later bone b names b - 1, so the last one sits
            // 9,999 links below the root.
            out += "<b name=\"b" + std::to_string(b) + "\"" + (b ? " parent=\"b" + std::to_string(b - 1) + "\"" : "") +
                   "><d name=\"p.png\"/></b>";
        }
        out += R"(</armature></armatures><animations><animation name="chain"><mov name="m" dr="10">)";
        // Tracks run from the last bone to the first, the reverse of the bone list: the i-th track
        // never belongs to the i-th bone, and a child's track comes before its parent's.
        for (int b = kBones - 1; b >= 0; --b) {
            // Two frames of 5 make up the movement's duration of 10.
            out += "<b name=\"b" + std::to_string(b) +
                   "\"><f mirel2d_x=\"1\" mirel2d_y=\"2\" kX=\"10\" kY=\"10\" dr=\"5\"/><f mirel2d_x=\"3\" kX=\"20\" "
                   "kY=\"20\" dr=\"5\"/></b>";
        }
        return out + "</mov></animation></animations></skeleton>";
    }();
    return text;
}

// Releases what the pool still holds. Callers destroy the data manager first, so that its
// references are gone by the time the pool lets go.
void drain() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

void BM_ReadJsonArmatureFile(benchmark::State& state) {
    for (auto _ : state) {
        DataInfo info;
        DataReaderHelper::addDataFromJson(jsonFile(), &info);
    }
    // Done once after the loop, so the clean-up is not timed, and all iterations read into the
    // same manager. The wide-file benchmarks below do it inside the loop instead.
    mirelstudio::ArmatureDataManager::destroyInstance();
    drain();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * jsonFile().size()));
}
BENCHMARK(BM_ReadJsonArmatureFile)->Unit(benchmark::kMillisecond);

void BM_RapidJsonParseAlone(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document document;
        // The iterative parser keeps its state on a heap stack instead of recursing, so nesting
        // depth does not use up the call stack.
        document.Parse<rapidjson::kParseIterativeFlag>(jsonFile().c_str(), jsonFile().size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * jsonFile().size()));
}
BENCHMARK(BM_RapidJsonParseAlone)->Unit(benchmark::kMillisecond);

void BM_ReadBinaryArmatureFile(benchmark::State& state) {
    // Fetched before the loop: the first call runs Python, which must not count as reading time.
    const std::vector<unsigned char>& bytes = binaryFile();
    if (bytes.empty()) {
        state.SkipWithError("the binary tree writer failed");
        return;
    }
    for (auto _ : state) {
        DataInfo info;
        DataReaderHelper::addDataFromBinary(bytes.data(), bytes.size(), &info);
    }
    mirelstudio::ArmatureDataManager::destroyInstance();
    drain();
    // Counts the file's bytes as stored, compressed, and not the JSON's, so this rate compares
    // with the zlib benchmark's and not directly with the JSON reader's.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadBinaryArmatureFile)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressAlone(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = binaryFile();
    // The compressed block starts at byte 88, so anything shorter has no block; this also catches
    // the empty vector of a failed writer.
    if (bytes.size() < 88) {
        state.SkipWithError("the binary tree writer failed");
        return;
    }
    // The header's data size and compressed size follow its two 32-byte texts.
    uint32_t dataSize = 0;
    uint32_t compressedSize = 0;
    // Copied out byte for byte, which needs no alignment and takes the numbers in the machine's
    // own byte order.
    std::memcpy(&dataSize, bytes.data() + 64, 4);
    std::memcpy(&compressedSize, bytes.data() + 68, 4);
    std::vector<unsigned char> out(dataSize);
    for (auto _ : state) {
        // uncompress reads this as the room in the output and overwrites it with the length
        // written, so it is set afresh for each run.
        uLongf size = dataSize;
        benchmark::DoNotOptimize(uncompress(out.data(), &size, bytes.data() + 88, compressedSize));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ZlibUncompressAlone)->Unit(benchmark::kMillisecond);

void BM_ReadXmlMovementOf10000Bones(benchmark::State& state) {
    for (auto _ : state) {
        DataInfo info;
        DataReaderHelper::addDataFromXml(xmlFile(), &info);
    }
    mirelstudio::ArmatureDataManager::destroyInstance();
    drain();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xmlFile().size()));
}
BENCHMARK(BM_ReadXmlMovementOf10000Bones)->Unit(benchmark::kMillisecond);

void BM_TinyXml2ParseAlone(benchmark::State& state) {
    for (auto _ : state) {
        tinyxml2::XMLDocument document;
        // No length is passed, so the parser reads up to the string's terminating zero.
        document.Parse(xmlFile().c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xmlFile().size()));
}
BENCHMARK(BM_TinyXml2ParseAlone)->Unit(benchmark::kMillisecond);

void BM_ReadXmlWideParent(benchmark::State& state) {
    // The text depends on the benchmark's argument, so it is built per run, ahead of the loop and
    // outside the timing.
    const std::string text = zubo::testing::WideParentXml(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DataInfo info;
        DataReaderHelper::addDataFromXml(text, &info);
        // Inside the loop, so each read starts with a new manager and an empty pool; the time
        // reported therefore includes freeing the data.
        mirelstudio::ArmatureDataManager::destroyInstance();
        drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// The second size is four times the first: a reader whose time grows with the size takes about 4
// times as long, one that grows with its square about 16 times.
BENCHMARK(BM_ReadXmlWideParent)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TinyXml2ParseWideParentAlone(benchmark::State& state) {
    const std::string text = zubo::testing::WideParentXml(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tinyxml2::XMLDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// The same two sizes as the reader above, so each of its times has a parser time to be set
// against.
BENCHMARK(BM_TinyXml2ParseWideParentAlone)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReadJsonWideContour(benchmark::State& state) {
    const std::string text = zubo::testing::WideContourJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DataInfo info;
        DataReaderHelper::addDataFromJson(text, &info);
        // As with the wide XML, freeing the result is part of the measured time, while the parser
        // benchmark below frees only its document.
        mirelstudio::ArmatureDataManager::destroyInstance();
        drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// Again a factor of four between the sizes, so linear growth shows as about four times the time.
BENCHMARK(BM_ReadJsonWideContour)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_RapidJsonParseWideContourAlone(benchmark::State& state) {
    const std::string text = zubo::testing::WideContourJson(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonParseWideContourAlone)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
