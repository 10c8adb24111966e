/*
 * Checks a byte buffer in two passes and returns its root only when both succeed. The first pass
 * follows the generated schema down from the root, which settles the shape of the node tree. The
 * second walks that tree, works out each entry's kind from its class names and verifies its
 * options again as that kind's table type. The order matters, because the walk reads names,
 * options and children through plain accessors that rely on the first pass.
 */
#include "engine/mirel2d/mirel/editor-support/layout/layout_verifier.h"

#include <string>
#include <utility>

#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"

namespace mirelstudio::csb {
namespace {

// Nested layouts are separate files, so an entry deeper than this is no layout the editor wrote.
constexpr flatbuffers::uoffset_t kMaxTableDepth = 128;

// The cast only selects which generated Verify runs; that call checks the table's fields against
// the buffer's bounds.
template <typename T>
bool verifyAs(flatbuffers::Verifier& verifier, const OptionsData* data) {
    return reinterpret_cast<const T*>(data)->Verify(verifier);
}

// Kinds whose tables belong to readers not built here are checked as bare tables.
bool verifyOptions(flatbuffers::Verifier& verifier, const std::string& kind, const OptionsData* data) {
    using Check = bool (*)(flatbuffers::Verifier&, const OptionsData*);
    // Several kinds share one table type: "Text", "TextArea" and "Label" are all checked as
    // TextOptions. A row must name the type that the kind's reader casts to.
    static const std::pair<const char*, Check> checks[] = {
        {"Node", &verifyAs<WidgetOptions>},
        {"SingleNode", &verifyAs<SingleNodeOptions>},
        {"Sprite", &verifyAs<SpriteOptions>},
        {"Particle", &verifyAs<ParticleSystemOptions>},
        {"GameMap", &verifyAs<GameMapOptions>},
        {"ProjectNode", &verifyAs<ProjectNodeOptions>},
        {"SimpleAudio", &verifyAs<ComAudioOptions>},
        {"ArmatureNode", &verifyAs<ArmatureNodeOptions>},
        {"Button", &verifyAs<ButtonOptions>},
        {"TextButton", &verifyAs<ButtonOptions>},
        {"CheckBox", &verifyAs<CheckBoxOptions>},
        {"Slider", &verifyAs<SliderOptions>},
        {"ImageView", &verifyAs<ImageViewOptions>},
        {"LoadingBar", &verifyAs<LoadingBarOptions>},
        {"TextAtlas", &verifyAs<TextAtlasOptions>},
        {"LabelAtlas", &verifyAs<TextAtlasOptions>},
        {"Text", &verifyAs<TextOptions>},
        {"TextArea", &verifyAs<TextOptions>},
        {"Label", &verifyAs<TextOptions>},
        {"TextBMFont", &verifyAs<TextBMFontOptions>},
        {"LabelBMFont", &verifyAs<TextBMFontOptions>},
        {"TextField", &verifyAs<TextFieldOptions>},
        {"Panel", &verifyAs<PanelOptions>},
        {"Layout", &verifyAs<PanelOptions>},
        {"PageView", &verifyAs<PanelOptions>},
        {"ScrollView", &verifyAs<ScrollViewOptions>},
        {"ListView", &verifyAs<ListViewOptions>},
    };
    for (const auto& [name, check] : checks) {
        if (kind == name) {
            return check(verifier, data);
        }
    }
    return true;
}

// A custom class name replaces the class name, so "Node" with the custom name "Button" is checked
// as ButtonOptions. "ProjectNode" and "SimpleAudio" keep their own kind whatever the custom name
// says. Without a class name the result is empty, even if a custom name is present.
std::string entryKind(const NodeTree* entry) {
    const auto* custom = entry->customClassName();
    if (custom != nullptr && custom->size() != 0 && entry->classname() != nullptr &&
        entry->classname()->str() != "ProjectNode" && entry->classname()->str() != "SimpleAudio") {
        return custom->str();
    }
    return entry->classname() != nullptr ? entry->classname()->str() : std::string();
}

// Depth first, stopping at the first failure. The recursion is no deeper than the nesting the
// structural pass accepted. A null entry passes, so a root without a node tree is accepted.
bool verifyEntries(flatbuffers::Verifier& verifier, const NodeTree* entry) {
    if (entry == nullptr) {
        return true;
    }
    if (entry->options() != nullptr && entry->options()->data() != nullptr &&
        !verifyOptions(verifier, entryKind(entry), entry->options()->data())) {
        return false;
    }
    if (entry->children() != nullptr) {
        for (const NodeTree* child : *entry->children()) {
            if (!verifyEntries(verifier, child)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The result points into the given bytes and is valid only as long as they are.
const LayoutRoot* verifiedLayoutRoot(const unsigned char* bytes, size_t size) {
    // The smallest accepted size holds the root offset. The upper limit also keeps the table count
    // below within 32 bits.
    if (bytes == nullptr || size < sizeof(flatbuffers::uoffset_t) || size > FLATBUFFERS_MAX_BUFFER_SIZE) {
        return nullptr;
    }
    // Each table takes at least its four-byte vtable offset.
    const auto maxTables = static_cast<flatbuffers::uoffset_t>(size / sizeof(flatbuffers::soffset_t) + 1);
    // For 400 bytes the limit is 400 / 4 + 1 = 101 tables.
    flatbuffers::Verifier structure(bytes, size, kMaxTableDepth, maxTables);
    if (!VerifyLayoutRootBuffer(structure)) {
        return nullptr;
    }
    const LayoutRoot* root = GetLayoutRoot(bytes);
    // A fresh verifier starts its table count at zero, so tables counted by the first pass are not
    // charged twice. All entries share it, so the limit covers their options together.
    flatbuffers::Verifier options(bytes, size, kMaxTableDepth, maxTables);
    return verifyEntries(options, root->nodeTree()) ? root : nullptr;
}

}  // namespace mirelstudio::csb
