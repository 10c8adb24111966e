// Reading a generated 5 MB scene description (text and binary form) into a scene, against the
// interpreter's own ElementTree (cElementTree and the pure-Python one) parsing the same text.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <string>

#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "tests/engine/world/scene_description_fixture.h"

namespace {

using zubo::world::Scene;
using zubo::world::XmlView;

// The text is built once and shared by all four benchmarks, so they read identical content.
const std::string& Description() {
    static const std::string text = [] {
        std::string out = "<Root><Scene><Global><UserProperty>";
        for (int i = 0; i < 8000; ++i) {
            out += "<Property key=\"key" + std::to_string(i) + "\" value=\"value" + std::to_string(i) + "\"/>";
        }
        out += "</UserProperty><AmbientLight Color=\"255,1,2,3\"/><Fog Type=\"2\" Start=\"5.5\" End=\"900.5\"/>";
        out += "<BakeInfoTex enable_GI=\"true\" sky_light_color=\"1,0.5,0.25,1\"/></Global><LODConfig>";
        for (int i = 0; i < 8000; ++i) {
            // The index is part of the tag name, which gives 8000 different element names where
            // the cameras below share a single one.
            out += "<lod" + std::to_string(i) +
                   " LOD1Distance=\"10.5\" LOD2Distance=\"20.5\" InvisibleDistance=\"99.5\"/>";
        }
        out += "</LODConfig><PresetCameras>";
        // Cameras are added until the text passes 4 MiB. The length so far serves as the name
        // suffix, and as it grows with each entry, no two cameras share a name.
        while (out.size() < 4 * 1024 * 1024) {
            out += "<Camera Name=\"camera" + std::to_string(out.size()) +
                   "\" Transform=\"1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
                   "0.000000,0.000000,1.000000,0.000000,125.500000,-36.250000,4096.125000,1.000000\"/>";
        }
        out += "</PresetCameras></Scene><OverLarge>";
        // The remaining 1 MiB or so goes to these entries, so the total ends a little above 5 MiB,
        // by less than one entry plus the closing tags.
        while (out.size() < 5 * 1024 * 1024) {
            out += "<e position=\"1.5,2.5,3.5\" range_square=\"4000.5\" scn_name=\"far/chunk" +
                   std::to_string(out.size()) + ".scn\"/>";
        }
        return out + "</OverLarge></Root>";
    }();
    return text;
}

// Scene and Global have to be present, as their views are dereferenced without a test; Description
// writes both. OverLarge stands beside Scene and not inside it, which is why the last call takes
// the root.
void ReadInto(Scene& scene, zubo::utils::IXmlDoc& root) {
    XmlView element{root.GetNode("Scene")};
    XmlView global{element->GetNode("Global")};
    scene.LoadEnv(*global, "bench");
    scene.LoadLodConfig(*element);
    scene.LoadPresetCameras(*element);
    scene.LoadOverLarge(root);
}

void BM_ReadTextDescription(benchmark::State& state) {
    const std::string& text = Description();
    for (auto _ : state) {
        // Document and scene live for one iteration, so building and destroying them is timed
        // along with the parse.
        zubo::utils::XmlDocHandle doc;
        doc.CreateTextDoc();
        doc->ParseText(text.c_str());
        Scene scene(1, 2, 3);
        ReadInto(scene, *doc.Get());
        benchmark::DoNotOptimize(scene.GetPresetCameras().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadBinaryDescription(benchmark::State& state) {
    // The conversion to the binary form happens once, ahead of the timed loop, which starts from
    // the finished bytes.
    zubo::world::testing::DescriptionDoc made;
    made.Load(Description(), true);
    const std::vector<uint8_t> bytes = made.bytes;
    for (auto _ : state) {
        zubo::utils::XmlDocHandle doc;
        doc.LoadBuffer(bytes.data(), bytes.size());
        Scene scene(1, 2, 3);
        ReadInto(scene, *doc.Get());
        benchmark::DoNotOptimize(scene.GetPresetCameras().size());
    }
    // The text's length is counted here and not that of the binary form, so equal rates mean equal
    // times for the same description.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Description().size()));
}

// Returns a new reference that the caller must release, or null with a Python error set when the
// import or the lookup fails. The static flag starts the interpreter once for both modules.
PyObject* ElementTreeParser(const char* module) {
    static bool started = [] {
        Py_Initialize();
        return true;
    }();
    (void)started;
    PyObject* imported = PyImport_ImportModule(module);
    PyObject* function = imported != nullptr ? PyObject_GetAttrString(imported, "fromstring") : nullptr;
    Py_XDECREF(imported);
    return function;
}

void ParseInPython(benchmark::State& state, const char* module) {
    const std::string& text = Description();
    PyObject* parse = ElementTreeParser(module);
    // Without PY_SSIZE_T_CLEAN defined, s# reads its length as an int, so the cast has to match;
    // the text's 5 MB fit easily. The Python string is made once here, which keeps the copy out of
    // the timing.
    PyObject* arguments = Py_BuildValue("(s#)", text.data(), static_cast<int>(text.size()));
    if (parse == nullptr || arguments == nullptr) {
        PyErr_Print();
        state.SkipWithError("no ElementTree");
        return;
    }
    for (auto _ : state) {
        PyObject* tree = PyObject_CallObject(parse, arguments);
        if (tree == nullptr) {
            PyErr_Print();
            state.SkipWithError("parse failed");
            // Leaving by break still reaches the two releases below the loop.
            break;
        }
        // This is the only reference held here, so freeing the tree is timed too, as the scene's
        // destruction is in the C++ benchmarks.
        Py_DECREF(tree);
    }
    Py_DECREF(arguments);
    Py_DECREF(parse);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PythonCElementTree(benchmark::State& state) { ParseInPython(state, "xml.etree.cElementTree"); }
void BM_PythonElementTree(benchmark::State& state) { ParseInPython(state, "xml.etree.ElementTree"); }

}  // namespace

BENCHMARK(BM_ReadTextDescription)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinaryDescription)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonCElementTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonElementTree)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
