// Reading 2,000 buttons from a layout buffer (verification, the reader's table walk and its calls)
// against making the same buttons by direct calls, and converting an editor source of 2,000 entries
// against tinyxml2's parse of the same text alone.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_source_converter.h"
#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_data.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/button.h"

namespace {

namespace csb = mirelstudio::csb;

constexpr int kButtons = 2000;

std::string nameOf(int i) { return "button" + std::to_string(i); }

// Builds the buffer from the leaves up, since FlatBuffers needs a table's strings and child tables
// finished before the table itself is started. The values match those set in
// BM_ButtonsByDirectCalls, so a change to one belongs in the other; scale and colour are written
// here but have no call there.
std::vector<uint8_t> layoutOfButtons() {
    flatbuffers::FlatBufferBuilder builder(1024);
    std::vector<flatbuffers::Offset<csb::NodeTree>> children;
    const csb::Color white(255, 255, 255, 255);
    for (int i = 0; i < kButtons; ++i) {
        // Lays the buttons out in 40 columns and 50 rows: button 85 sits at x = 85 % 40 * 20 = 100
        // and y = 85 / 40 * 10 = 20, and the last, 1999, at (780, 490).
        const csb::Position position(static_cast<float>(i % 40 * 20), static_cast<float>(i / 40 * 10));
        const csb::Scale scale(1, 1);
        const csb::AnchorPoint anchor(0.5f, 0.5f);
        const csb::FlatSize size(40, 20);
        const auto common = csb::CreateWidgetOptions(builder, builder.CreateString(nameOf(i)), i, nullptr, 0, true, 255,
                                                     i, &position, &scale, &anchor, &white, &size);
        const auto options = csb::CreateButtonOptions(builder, common, 0, 0, 0, 0, builder.CreateString("Go"),
                                                      builder.CreateString(""), 14, &white);
        // The field is declared as OptionsData, so the button table's raw offset is rewrapped in
        // that type. The buffer doesn't record which table was really written; a reader has to
        // cast back to the right one.
        const auto wrapped = csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(options.o));
        children.push_back(csb::CreateNodeTree(builder, builder.CreateString("Button"), 0, wrapped));
    }
    const auto rootOptions = csb::CreateOptions(
        builder,
        flatbuffers::Offset<csb::OptionsData>(csb::CreateWidgetOptions(builder, builder.CreateString("root")).o));
    const auto tree =
        csb::CreateNodeTree(builder, builder.CreateString("Node"), builder.CreateVector(children), rootOptions);
    builder.Finish(csb::CreateLayoutRoot(builder, builder.CreateString("2.1.0.0"), 0, 0, tree));
    // Copies the finished bytes out, because the builder and its memory end with this function.
    return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

void BM_ButtonsFromLayout(benchmark::State& state) {
    // Built once outside the timing. The bytes must stay alive through the loop, as root points
    // into them.
    const std::vector<uint8_t> bytes = layoutOfButtons();
    mirel2d::CSLoader* loader = mirel2d::CSLoader::getInstance();
    for (auto _ : state) {
        // Verification is repeated in every iteration, so its cost is part of the figure.
        const csb::LayoutRoot* root = csb::verifiedLayoutRoot(bytes.data(), bytes.size());
        mirel2d::Node* node = loader->nodeWithFlatBuffers(root->nodeTree());
        benchmark::DoNotOptimize(node);
        // The loop releases nothing itself and leaves the nodes to the autorelease pool. Clearing
        // it inside the timed loop, here and in the direct-call benchmark, counts the clean-up on
        // both sides and keeps iterations from piling up.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_ButtonsFromLayout)->Unit(benchmark::kMillisecond);

void BM_ButtonsByDirectCalls(benchmark::State& state) {
    for (auto _ : state) {
        mirel2d::Node* root = mirel2d::Node::create();
        root->setName("root");
        for (int i = 0; i < kButtons; ++i) {
            mirel2d::ui::Button* button = mirel2d::ui::Button::create();
            button->setName(nameOf(i));
            button->setTag(i);
            button->setActionTag(i);
            // One timeline data object per button is made and attached too, so its allocation
            // counts in this figure.
            button->setUserObject(mirelstudio::timeline::ActionTimelineData::create(i));
            button->setPosition(mirel2d::Vec2(static_cast<float>(i % 40 * 20), static_cast<float>(i / 40 * 10)));
            button->setAnchorPoint(mirel2d::Vec2(0.5f, 0.5f));
            button->setTitleTextFontNameAndSize("Go", "", 14);
            button->setContentSize(mirel2d::Size(40, 20));
            root->addChild(button);
        }
        benchmark::DoNotOptimize(root);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_ButtonsByDirectCalls)->Unit(benchmark::kMillisecond);

// A screen's source with a button, a text and an image view per three of its 2,000 entries.
std::string sourceOfEntries() {
    std::string text =
        "<GameFile><PropertyGroup Version=\"3.10.0.0\" /><Content ctype=\"GameProjectContent\"><Content>"
        "<ObjectData Name=\"Scene\" ctype=\"GameNodeObjectData\"><Size X=\"960\" Y=\"640\" /><Children>";
    const char* kinds[] = {"ButtonObjectData", "TextObjectData", "ImageViewObjectData"};
    for (int i = 0; i < kButtons; ++i) {
        // The element type cycles with i % 3, which gives 667 buttons, 667 texts and 666 image
        // views. Names don't follow the type: entry 5 is called "button5" but is an image view.
        // The text is joined without XML escaping, which holds because names are just letters and
        // digits.
        text += "<AbstractNodeData Name=\"" + nameOf(i) + "\" Tag=\"" + std::to_string(i) + "\" ctype=\"" +
                kinds[i % 3] + "\"><Size X=\"40\" Y=\"20\" /><Position X=\"" + std::to_string(i % 40 * 20) + "\" Y=\"" +
                std::to_string(i / 40 * 10) +
                "\" /><Scale ScaleX=\"1\" ScaleY=\"1\" /><AnchorPoint ScaleX=\"0.5\" "
                "ScaleY=\"0.5\" /><CColor A=\"255\" R=\"255\" G=\"255\" B=\"255\" /><NormalFileData Type=\"Normal\" "
                "Path=\"ui/b.png\" Plist=\"\" /></AbstractNodeData>";
    }
    // Closes, innermost first, the five elements the opening literal left open; PropertyGroup and
    // Size closed themselves.
    return text + "</Children></ObjectData></Content></Content></GameFile>";
}

void BM_ConvertSource(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "zubo-bench-source.csd").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the converter is given its path.
    std::ofstream(path) << sourceOfEntries();
    auto* converter = mirelstudio::LayoutSourceConverter::getInstance();
    for (auto _ : state) {
        flatbuffers::FlatBufferBuilder* builder = converter->createFlatBuffersWithXMLFileForSimulator(path);
        benchmark::DoNotOptimize(builder->GetSize());
        // The builder belongs to the converter, so its size is read before this call and the
        // pointer isn't used afterwards.
        converter->deleteFlatBufferBuilder();
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_ConvertSource)->Unit(benchmark::kMillisecond);

void BM_ParseSourceWithTinyxml2(benchmark::State& state) {
    const std::string text = sourceOfEntries();
    for (auto _ : state) {
        // A fresh document each time, so building and freeing the tree are both timed. The text is
        // parsed from memory, with no file access in this figure.
        tinyxml2::XMLDocument document;
        benchmark::DoNotOptimize(document.Parse(text.data(), text.size()));
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_ParseSourceWithTinyxml2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
