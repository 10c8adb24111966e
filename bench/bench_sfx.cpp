// Reading a large effect description (parse and tree) beside TinyXML parsing the same text alone, and
// evaluating a float key curve beside std::upper_bound with linear interpolation over the same keys.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/utils/xml_doc_handle.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"

namespace {

// Feeds one generated XML text to two parsing benchmarks, and one scattered list of sample times
// to two curve benchmarks, so each pair works on equal input. The input is built before the timed
// loops, while the documents and the effect tree are made and destroyed inside them, so their
// teardown counts too. Parsing is reported as bytes per second and curves as samples per second,
// which makes figures comparable only within a pair.
constexpr int kMembers = 400;
constexpr int kCurveKeys = 256;

// Groups of lighting, camera and shader members with curves and components, as large effect files hold.
std::string LargeDescription() {
    std::string text = "<Effect Name=\"large\">";
    for (int i = 0; i < kMembers; ++i) {
        const std::string n = std::to_string(i);
        // The index becomes the digits after the point, so groups 5 and 50 both start at 0.5:
        // start times stay below 1 but do not rise with i.
        text += "<FxGroup Name=\"group" + n + "\" FxStartTime=\"0." + n + "\" PosOffset=\"1," + n + ",3\">";
        text += "<LightingFx Name=\"light" + n + "\" Att0=\"2\" Attenuation=\"1,0,0.5\"><LightColor ChangeType=\"1\">";
        for (int k = 0; k < 8; ++k)
            text +=
                "<Key Time=\"" + std::to_string(k * 0.125) + "\" Value=\"255," + std::to_string(k * 30) + ",20,30\"/>";
        text += "</LightColor></LightingFx>";
        text += "<FxCamera Name=\"shake" + n + "\" MoveDirection=\"0,1,0\"><DistFrame Interpolator=\"1\">";
        for (int k = 0; k < 8; ++k)
            text += "<Key Time=\"" + std::to_string(k * 0.125) + "\" Value=\"" + std::to_string(k) + "\"/>";
        text += "</DistFrame></FxCamera>";
        text +=
            "<ShaderCtrl Name=\"shader" + n +
            "\"><ShaderComponent><Uniforms><Variables>"
            "<Var Type=\"Real\" Name=\"alpha\" Value=\"0.5\"/><Var Type=\"Color\" Name=\"tint\" Value=\"255,1,2,3\"/>"
            "</Variables></Uniforms></ShaderComponent></ShaderCtrl>";
        text += "<Dummy Name=\"line" + n +
                "\" TrackType=\"1\"><TrackLine StartPos=\"0,0,0\" EndPos=\"1,2,3\" TimeLen=\"2\"/>"
                "</Dummy></FxGroup>";
    }
    return text + "</Effect>";
}

void BM_ReadDescription(benchmark::State& state) {
    const std::string text = LargeDescription();
    for (auto _ : state) {
        // Both objects are new in each iteration, so no pass reuses the tree of the one before;
        // root is declared last and is therefore destroyed before the document.
        zubo::utils::XmlDocHandle doc;
        doc.LoadBuffer(text.data(), text.size());
        zubo::world::FxGroupData root;
        root.ReadNode(doc.Get());
        benchmark::DoNotOptimize(root.GetChildCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDescription);

void BM_TinyXmlParse(benchmark::State& state) {
    const std::string text = LargeDescription();
    for (auto _ : state) {
        TiXmlDocument doc;
        doc.Parse(text.c_str());
        benchmark::DoNotOptimize(doc.RootElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TinyXmlParse);

std::vector<float> Times() {
    std::vector<float> times(1024);
    // 7919 shares no factor with 1000, so the first 1000 entries visit each thousandth from 0 to
    // 0.999 once, in jumps (0, 0.919, 0.838), and the last 24 repeat the beginning. Neighbouring
    // lookups thus land on distant keys.
    for (size_t i = 0; i < times.size(); ++i)
        times[i] = static_cast<float>((i * 7919) % 1000) / 1000.0f;
    return times;
}

void BM_CurveEvaluate(benchmark::State& state) {
    zubo::math3d::Curve curve;
    for (int k = 0; k < kCurveKeys; ++k)
        curve.AddKey(static_cast<float>(k) / kCurveKeys, static_cast<float>(k % 17));
    const std::vector<float> times = Times();
    for (auto _ : state) {
        float sum = 0;
        for (float t : times)
            sum += curve.Evaluate(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * times.size()));
}
BENCHMARK(BM_CurveEvaluate);

void BM_UpperBoundLerp(benchmark::State& state) {
    std::vector<float> keyTimes, values;
    for (int k = 0; k < kCurveKeys; ++k) {
        keyTimes.push_back(static_cast<float>(k) / kCurveKeys);
        values.push_back(static_cast<float>(k % 17));
    }
    const std::vector<float> times = Times();
    for (auto _ : state) {
        float sum = 0;
        for (float t : times) {
            const float clamped = std::min(keyTimes.back(), std::max(keyTimes.front(), t));
            // Finds the first key strictly later than the time, so the key before it is at or
            // before the time. For 0.919 this is key 236, with f about 0.264 between values 14 and
            // 15, which adds about 14.264.
            const size_t after =
                static_cast<size_t>(std::upper_bound(keyTimes.begin(), keyTimes.end(), clamped) - keyTimes.begin());
            // At the last key's time no later key exists and the index equals the size; taking the
            // end value here keeps the interpolation below from reading past the arrays.
            if (after == 0 || after >= keyTimes.size()) {
                sum += after == 0 ? values.front() : values.back();
                continue;
            }
            const float f = (clamped - keyTimes[after - 1]) / (keyTimes[after] - keyTimes[after - 1]);
            sum += values[after - 1] + (values[after] - values[after - 1]) * f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * times.size()));
}
BENCHMARK(BM_UpperBoundLerp);

}  // namespace

BENCHMARK_MAIN();
