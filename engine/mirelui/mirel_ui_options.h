#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::utils {
class IXmlDoc;
}

namespace mirel2d::hal {
class Renderer;
}

namespace zubo::mirelui {

// A packing group of the merged sprite frames as the configuration names it: the images whose
// path matches the expression are packed into pages of the size and pixel format.
struct MergeSpriteGroup {
    std::string name = "Unnamed Group";
    std::string regex = ".*icon.*";
    std::string algorithm = "Lines";
    uint32_t textureSize = 1024;
    uint32_t packingTextureLimit = 1;
    std::string format = "RGBA";
    // Toolkit pixel-format codes: the page's, and its separate alpha page's (-1 for none).
    int32_t pixelFormat = 2;
    int32_t separateAlphaFormat = -1;
};

// The "MergeSprite" element of the "mirelui" section: the merging switch, the match-logging switch
// and the groups in document order. Main thread only.
struct MergeSpriteSettings {
    bool enabled = false;
    bool regexDebug = false;
    std::vector<MergeSpriteGroup> groups;
};

MergeSpriteSettings& MergeSprites();

// The pixel-format code a group's format text names: the first of "ETC1" (14),
// "PVRTC1_4bpp_RGBA" (11), "PVRTC1_4bpp_RGB" (10), "PVRTC1_2bpp_RGBA" (13) and "PVRTC1_2bpp_RGB" (12)
// that the text contains, else 2 (RGBA8888).
int32_t PixelFormatOfText(const std::string& format);
// A group from its element's attributes (the defaults above for those it lacks).
MergeSpriteGroup ReadMergeSpriteGroup(utils::IXmlDoc& config, const std::string& path, int index);
// Empties the groups, then reads the switches and groups of the document's "mirelui/MergeSprite"
// element when there is one (the switches false without it).
void ReadMergeSprites(utils::IXmlDoc* config);

// The "mirelui" options as the registry last loaded them.
struct UiOptions {
    int32_t logLevel;
    int32_t vertexBufferSize;
    bool batchOptimize;
    bool loadSeparateAlphaFile;
    bool lruCacheEnabled;
    bool labelUndoPrepare;
    bool preferUnpackOverPlist;
    int32_t sharedTextureSize;
    int32_t ttfFontMax;
    float ttfFontScale;
    int32_t ttfFontCacheHotFrames;
    float ttfLetterCacheRatio;
    float fixedFrameStep = 0.0f;
};

UiOptions CurrentOptions();
// The options into the toolkit: its log level, the device layer's vertex-buffer size and the
// switches the toolkit reads.
void ApplyOptions(const UiOptions& options, mirel2d::hal::Renderer* device);

}  // namespace zubo::mirelui
