// The script module "_pymirel_nodes": the node kinds scripts cannot make themselves (menus and
// their items, a layer multiplex), made natively as documents and look-ups hand them over, and a
// renderer that records what the visit phases queue. Joins the interpreter's built-in modules.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/label/menu_item_label.h"
#include "engine/mirel2d/mirel/nodes/layer.h"
#include "engine/mirel2d/mirel/nodes/layer_multiplex.h"
#include "engine/mirel2d/mirel/nodes/menu.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"
#include "engine/mirel2d/mirel/nodes/menu_item_toggle.h"
#include "engine/mirel2d/mirel/nodes/particle_batch_node.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/render_command.h"
#include "engine/pymirel/pymirel_call.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace zubo::pymirel::testing {
namespace {

// The kinds without a maker, made as native code makes them.
template <typename Kind>
class Made final : public Kind {
public:
    static Made* create() {
        auto* object = new Made();
        object->initWithCallback({});
        object->autorelease();
        return object;
    }
};

class MadeMultiplex final : public mirel2d::LayerMultiplex {
public:
    static MadeMultiplex* create() {
        auto* object = new MadeMultiplex();
        object->init();
        object->autorelease();
        return object;
    }
};

// Records the renderer calls as words: "group", "custom", "quad" and so on for each command,
// "push" and "pop" for the groups.
class WordRecorder final : public zubo::testing::RecordingRenderer {
public:
    void addCommand(mirel2d::RenderCommand* command, int32_t renderQueue) override {
        switch (command->getType()) {
            case mirel2d::RenderCommand::Type::GROUP_COMMAND:
                note("group");
                break;
            case mirel2d::RenderCommand::Type::CUSTOM_COMMAND:
                note("custom");
                break;
            case mirel2d::RenderCommand::Type::QUAD_COMMAND:
                note("quad");
                break;
            default:
                note("other");
                break;
        }
        RecordingRenderer::addCommand(command, renderQueue);
    }
    void pushGroup(int32_t renderQueue) override {
        note("push");
        RecordingRenderer::pushGroup(renderQueue);
    }
    void popGroup() override {
        note("pop");
        RecordingRenderer::popGroup();
    }

    // What was recorded since the last call; the commands go with it.
    std::string take() {
        clean();
        std::string taken;
        taken.swap(words);
        return taken;
    }

private:
    void note(const char* word) { words += words.empty() ? word : std::string(" ") + word; }

    std::string words;
};

// For the process: the nodes' group commands keep its group manager.
WordRecorder& Recorder() {
    static auto* recorder = new WordRecorder();
    return *recorder;
}

mirel2d::Menu* NewMenu(const mirel2d::Vector<mirel2d::MenuItem*>& items) {
    return mirel2d::Menu::createWithArray(items);
}
mirel2d::MenuItemImage* NewImageItem() { return mirel2d::MenuItemImage::create(); }
mirel2d::MenuItemLabel* NewLabelItem(mirel2d::Node* label) {
    auto* item = Made<mirel2d::MenuItemLabel>::create();
    item->setLabel(label);
    return item;
}
mirel2d::MenuItemFont* NewFontItem(mirel2d::Node* label) {
    auto* item = Made<mirel2d::MenuItemFont>::create();
    item->setLabel(label);
    return item;
}
mirel2d::MenuItemToggle* NewToggle() { return Made<mirel2d::MenuItemToggle>::create(); }
mirel2d::LayerMultiplex* NewMultiplex() { return MadeMultiplex::create(); }
mirel2d::IRenderer* Renderer() { return &Recorder(); }
std::string Recorded() { return Recorder().take(); }
long BatchCapacity(mirel2d::ParticleBatchNode* batch) {
    return static_cast<long>(batch->getTextureAtlas()->getCapacity());
}

// The toolkit's lines of level 40 and above, from the first call on; each call takes them.
std::string& LoggedLines() {
    static std::string lines;
    return lines;
}
std::string Logged() {
    static const bool watching = [] {
        mirel2d::setLogLevelSink([](int32_t level, const char* text) {
            if (level >= 40) {
                LoggedLines() += std::string(text) + "\n";
            }
        });
        return true;
    }();
    (void)watching;
    std::string taken;
    taken.swap(LoggedLines());
    return taken;
}

uint32_t SubItemCount(mirel2d::MenuItemToggle* toggle) { return static_cast<uint32_t>(toggle->getSubItems().size()); }

#define ROW(NAME, FN)                                                   \
    Row {                                                               \
#NAME, &pymirel_method < "pymirel_test_" #NAME, &FN>, false, {} \
    }

const Row kNodeKindRows[] = {
    ROW(menu, NewMenu),
    ROW(image_item, NewImageItem),
    ROW(label_item, NewLabelItem),
    ROW(font_item, NewFontItem),
    ROW(toggle, NewToggle),
    ROW(multiplex, NewMultiplex),
    ROW(renderer, Renderer),
    ROW(recorded, Recorded),
    ROW(sub_item_count, SubItemCount),
    ROW(batch_capacity, BatchCapacity),
    ROW(logged, Logged),
};

#undef ROW

}  // namespace
}  // namespace zubo::pymirel::testing

extern "C" void init_pymirel_nodes() {
    Py_InitModule4("_pymirel_nodes", zubo::pymirel::BuildMethodTable(zubo::pymirel::testing::kNodeKindRows), nullptr,
                   nullptr, PYTHON_API_VERSION);
}

namespace {
[[maybe_unused]] const bool g_nodeKindsAppended =
    PyImport_AppendInittab(const_cast<char*>("_pymirel_nodes"), init_pymirel_nodes) == 0;
}  // namespace
