// Reading a generated scene file of 10,000 model entities through the scene content reader (parsing and
// every entity's attributes, with makers that make nothing) against Python's ElementTree parsing the same
// text and reading the same attributes (timed by timeit in the python3 of the system).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_scene_content_makers.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_unserializer.h"
#include "bench/python_timing.h"

namespace {

using namespace zubo;
using namespace zubo::world;

constexpr int kEntities = 10000;
constexpr int kFiles = 16;

// Every resource and object request is answered with null, so the time measured is parsing and
// attribute reading, without building models, lights or textures.
class CountingMakers final : public ISceneContentMakers {
public:
    common::AsyncData* FetchResource(const char*, uint32_t) override { return nullptr; }
    ISpaceObject* CreateModel(common::AsyncData*) override { return nullptr; }
    ISpaceObject* CreateEffect(common::AsyncData*, uint32_t) override { return nullptr; }
    ISpaceObject* CreateLight(SpaceNode&, utils::IXmlDoc&, bool) override { return nullptr; }
    render::ITexture* LoadTexture(const char*) override { return nullptr; }
    render::IMaterialGroupData* LoadMaterialGroup(const char*) override { return nullptr; }
    ITrack* CreateTrack(const char*) override { return nullptr; }
    IDecalObject* CreateDecal(render::ITexture*) override { return nullptr; }
    collision::ICollision* GetCollision() override { return nullptr; }
    uint32_t GetRenderConditionLevel() override { return 0xFFFFFFFF; }
};

// Both readers get this one string, built on first use and outside the timed loops.
const std::string& SceneText() {
    static const std::string text = [] {
        std::string out = "<Root><Scene><Global ContentPath=\"town/content\"/><Entities><AllFiles>";
        for (int i = 0; i < kFiles; ++i)
            out += "<File Path=\"models/m" + std::to_string(i) + ".gim\"/>";
        out += "</AllFiles><Models>";
        for (int i = 0; i < kEntities; ++i) {
            // Entity 1234 gets file 1234 % 16 = 2 and position 34,0,12: the entities lie on a grid
            // 100 wide and 100 deep, each with its own name.
            out += "<Model FilePathIndex=\"" + std::to_string(i % kFiles) + "\" Flag=\"2\" Name=\"model_" +
                   std::to_string(i) + "\" Position=\"" + std::to_string(i % 100) + ",0," + std::to_string(i / 100) +
                   "\" Scale=\"1,1,1\" RenderCondition=\"0\"/>";
        }
        out += "</Models></Entities></Scene></Root>";
        return out;
    }();
    return text;
}

void BM_SceneContentReader(benchmark::State& state) {
    const std::string& text = SceneText();
    CountingMakers makers;
    for (auto _ : state) {
        // The document, the reader and the progress counter are made anew in each iteration, so
        // parsing and tearing the document down are both timed.
        utils::XmlDocHandle document;
        if (!document.LoadBuffer(text.data(), text.size())) {
            state.SkipWithError("the scene text does not parse");
            return;
        }
        SceneUnserializer reader(makers);
        std::atomic<int32_t> progress{0};
        benchmark::DoNotOptimize(reader.LoadDocument(*document.Get(), "town.scn", nullptr, &progress, nullptr));
    }
    // An item is one entity, the same unit as handed to ReportPeerSeconds for the Python side.
    state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_PythonElementTree(benchmark::State& state) {
    // The process id keeps two benchmarks running at once from overwriting each other's file.
    const std::string path = "/tmp/bench_scene_content_" + std::to_string(getpid()) + ".scn";
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before Python opens it.
    std::ofstream(path) << SceneText();
    // The program stands inside the shell's double quotes, so its Python code may use single
    // quotes only. The file is read into `text` outside read(), which keeps disk time out of the
    // figure. Each of five repeats makes five passes; the fastest is divided by 5, so a best
    // repeat of 0.25 s prints 0.05 s for one pass.
    const std::string command =
        "/usr/bin/python3 -c \"\n"
        "import timeit, xml.etree.ElementTree as ET\n"
        "text = open('" +
        path +
        "').read()\n"
        "def read():\n"
        "    scene = ET.fromstring(text).find('Scene')\n"
        "    files = [f.get('Path', '') for f in scene.find('Entities/AllFiles')]\n"
        "    n = 0\n"
        "    for m in scene.find('Entities/Models'):\n"
        "        i = int(m.get('FilePathIndex', -1)); flag = int(m.get('Flag', 0))\n"
        "        c = int(m.get('RenderCondition', 0)); name = m.get('Name', '')\n"
        "        p = [float(v) for v in m.get('Position', '0,0,0').split(',')]\n"
        "        s = [float(v) for v in m.get('Scale', '1,1,1').split(',')]\n"
        "        n += 0 <= i < len(files)\n"
        "    return n\n"
        "print(min(timeit.repeat(read, number=5, repeat=5)) / 5)\n"
        "\"";
    const double seconds = zubo::bench::PythonSeconds(command.c_str());
    // The file can go only once PythonSeconds has returned with the timing done.
    std::remove(path.c_str());
    // The seconds measured once above are passed on as the result, together with the entity count
    // and the message for a timing that failed.
    zubo::bench::ReportPeerSeconds(state, seconds, kEntities, "ElementTree could not be timed");
}

}  // namespace

BENCHMARK(BM_SceneContentReader)->Unit(benchmark::kMillisecond);
// The fixed iteration count spares the library's trial calls, each of which would write the file
// and start Python again. The time reported is the one Python measured, not the time this function
// took.
BENCHMARK(BM_PythonElementTree)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
