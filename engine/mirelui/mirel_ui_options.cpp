/*
 * Holds the UI's settings and hands them to the toolkit. Scalar options live in config items of
 * one section; CurrentOptions gathers their values into a UiOptions, and ApplyOptions writes such
 * a set to the device, the log and the toolkit's shared switches. The sprite-merging settings take
 * another path: ReadMergeSprites fills one process-wide object from the XML config, and callers
 * reach it through MergeSprites.
 */
#include "engine/mirelui/mirel_ui_options.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirelui/mirel_log_bridge.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::mirelui {
namespace {

constexpr const char* kSection = "mirelui";
// Repeats the section name of kSection, so the two have to change together.
constexpr const char* kMergeSprite = "mirelui/MergeSprite";

// The config items are built during static initialisation with kSection, which is a compile-time
// constant and therefore ready before them.
utils::ZuboConfigItem<int> g_logLevel(
    kSection, "LogLevel", 0,
    "the UI toolkit's log drops lines below this level; below 0 its life-cycle traces reach the log");
utils::ZuboConfigItem<int> g_vertexBufferSize(kSection, "VBSize", 65536,
                                              "the vertex-buffer size the UI's device layer reports");
utils::ZuboConfigItem<bool> g_batchOptimize(kSection, "EnableBatchOptimize", false,
                                            "the UI renderer culls and merges batches across the draw order");
utils::ZuboConfigItem<bool> g_loadSeparateAlphaFile(kSection, "LoadSeparateAlphaFile", false,
                                                    "UI textures load the alpha file beside them");
utils::ZuboConfigItem<bool> g_lruCacheEnabled(kSection, "LRUCacheEnabled", false,
                                              "the UI texture cache frees textures nobody uses past its valve");
utils::ZuboConfigItem<bool> g_labelUndoPrepare(kSection, "EnableLabelUndoPrepare", true,
                                               "UI labels undo their prepared letters");
utils::ZuboConfigItem<bool> g_preferUnpackOverPlist(kSection, "PreferUnpackOverPlist", false,
                                                    "the editor-file readers prefer unpacked images to sheets");
utils::ZuboConfigItem<int> g_sharedTextureSize(kSection, "SharedTextureSize", 1024,
                                               "the side of the UI's shared font textures");
utils::ZuboConfigItem<int> g_ttfFontMax(kSection, "TtfFontMax", 48, "the largest size of a UI label's font");
utils::ZuboConfigItem<float> g_ttfFontScale(kSection, "TtfFontScale", 1.0f, "the scale of UI labels' fonts");
utils::ZuboConfigItem<int> g_ttfFontCacheHotFrames(
    kSection, "TtfFontCacheHotFrames", 200, "the frames a shared font texture stays hot; 0 or less skips their step");
utils::ZuboConfigItem<float> g_ttfLetterCacheRatio(kSection, "TtfLetterCacheRatio", 0.2f,
                                                   "the share of a font atlas's letters that may stay idle");
// The UI draws its clipping with scissors on this platform whatever this says.
utils::ZuboConfigItem<bool> g_useScissorOverStencil(kSection, "UseScissorOverStencil", false,
                                                    "the UI clips with scissor rectangles rather than the stencil");
utils::ZuboConfigItem<float> g_fixedFrameStep(kSection, "FixedFrameStep", 0.0f,
                                              "above 0, the seconds each UI logic step advances its clock by, for "
                                              "tests; 0 follows the wall clock");

}  // namespace

// The object is created on the first call and lives until the process ends. ReadMergeSprites
// assigns into it, so a reference to the settings stays valid across a reread, but references to
// single groups do not.
MergeSpriteSettings& MergeSprites() {
    static MergeSpriteSettings settings;
    return settings;
}

// Looks for a known name anywhere in the text, case-sensitively, so extra words around it do no
// harm: "ETC1 separate compressed alpha" gives 14. Text with none of the names, the empty string
// included, gives 2.
int32_t PixelFormatOfText(const std::string& format) {
    struct Name {
        const char* text;
        int32_t code;
    };
    // The first match wins, and each RGB name is also the beginning of its RGBA name. The RGBA
    // entry must therefore come first: with the order reversed, "PVRTC1_4bpp_RGBA" would give 10
    // instead of 11.
    static constexpr Name kNames[] = {{"ETC1", 14},
                                      {"PVRTC1_4bpp_RGBA", 11},
                                      {"PVRTC1_4bpp_RGB", 10},
                                      {"PVRTC1_2bpp_RGBA", 13},
                                      {"PVRTC1_2bpp_RGB", 12}};
    for (const Name& name : kNames) {
        if (format.find(name.text) != std::string::npos) {
            return name.code;
        }
    }
    return 2;
}

// Each read is given the member's present value as its last argument, so the defaults of
// MergeSpriteGroup are what the reader gets to fall back on. For strings that argument points into
// the very string that is the read's target.
MergeSpriteGroup ReadMergeSpriteGroup(utils::IXmlDoc& config, const std::string& path, int index) {
    MergeSpriteGroup group;
    const char* at = path.c_str();
    config.GetChildAttrString(at, index, "Name", &group.name, group.name.c_str());
    config.GetChildAttrString(at, index, "Regex", &group.regex, group.regex.c_str());
    config.GetChildAttrString(at, index, "Algorithm", &group.algorithm, group.algorithm.c_str());
    // The reader works through int32_t pointers while the members are unsigned, so both sizes pass
    // through signed locals and are stored back after the reads.
    int32_t size = static_cast<int32_t>(group.textureSize);
    int32_t limit = static_cast<int32_t>(group.packingTextureLimit);
    config.GetChildAttrInt(at, index, "TextureSize", &size, size);
    config.GetChildAttrInt(at, index, "PackingTextureLimit", &limit, limit);
    group.textureSize = static_cast<uint32_t>(size);
    group.packingTextureLimit = static_cast<uint32_t>(limit);
    config.GetChildAttrString(at, index, "Format_PC", &group.format, group.format.c_str());
    group.pixelFormat = PixelFormatOfText(group.format);
    // The alpha takes the same code as the colour when the format text contains this phrase, and
    // -1 otherwise. "ETC1 separate compressed alpha" gives 14 for both, plain "ETC1" gives 14 and
    // -1. pixelFormat has to be set before this line.
    group.separateAlphaFormat =
        group.format.find("separate compressed alpha") != std::string::npos ? group.pixelFormat : -1;
    return group;
}

void ReadMergeSprites(utils::IXmlDoc* config) {
    MergeSpriteSettings& settings = MergeSprites();
    // Resetting first means that a second read does not append to the earlier groups, and that a
    // null config or an absent section leaves the defaults rather than old values.
    settings = MergeSpriteSettings();
    if (config == nullptr) {
        return;
    }
    utils::IXmlDoc* section = config->GetNode(kSection);
    if (section == nullptr) {
        return;
    }
    // The node was fetched only to learn whether the section exists, so it is released at once;
    // the reads below go through config with full paths.
    section->Release();
    config->GetAttrBool(kMergeSprite, "Enabled", &settings.enabled, false);
    config->GetAttrBool(kMergeSprite, "RegexDebug", &settings.regexDebug, false);
    const int count = config->GetChildCount(kMergeSprite);
    for (int i = 0; i < count; ++i) {
        // Groups are stored in the order of the section's children, one for each child.
        settings.groups.push_back(ReadMergeSpriteGroup(*config, kMergeSprite, i));
    }
}

// The values are matched to the fields of UiOptions by position. Neighbours often share a type, so
// a field added or moved there without the same change here could compile and still swap two
// options.
UiOptions CurrentOptions() {
    return {
        g_logLevel.value,        g_vertexBufferSize.value, g_batchOptimize.value,         g_loadSeparateAlphaFile.value,
        g_lruCacheEnabled.value, g_labelUndoPrepare.value, g_preferUnpackOverPlist.value, g_sharedTextureSize.value,
        g_ttfFontMax.value,      g_ttfFontScale.value,     g_ttfFontCacheHotFrames.value, g_ttfLetterCacheRatio.value,
        g_fixedFrameStep.value};
}

// Only the vertex-buffer size needs the device; with a null device it is skipped and everything
// else is still applied.
void ApplyOptions(const UiOptions& options, mirel2d::hal::Renderer* device) {
    if (device != nullptr) {
        device->setVertexBufferSize(options.vertexBufferSize);
    }
    mirel2d::setLogLevel(options.logLevel);
    // Level 0 keeps the toolkit's traces off, and any negative level, such as -1, turns them on.
    ShowToolkitTraces(options.logLevel < 0);
    // This is a reference to the toolkit's own switches, so each assignment below takes effect
    // there directly and replaces the previous value.
    mirel2d::UISwitches& switches = mirel2d::uiSwitches();
    switches.batchOptimize = options.batchOptimize;
    switches.loadSeparateAlphaFile = options.loadSeparateAlphaFile;
    switches.lruCacheEnabled = options.lruCacheEnabled;
    switches.labelUndoPrepare = options.labelUndoPrepare;
    switches.preferUnpackOverPlist = options.preferUnpackOverPlist;
    switches.sharedTextureSize = options.sharedTextureSize;
    switches.ttfFontMax = options.ttfFontMax;
    switches.ttfFontScale = options.ttfFontScale;
    switches.ttfFontCacheHotFrames = options.ttfFontCacheHotFrames;
    switches.ttfLetterCacheRatio = options.ttfLetterCacheRatio;
    switches.fixedFrameStep = options.fixedFrameStep;
}

}  // namespace zubo::mirelui
