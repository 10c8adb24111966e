#pragma once

#include <cstdint>

namespace mirel2d {

// The host's settings of the toolkit, copied in by the engine's UI module when it starts and read
// where they matter. Main thread only.
struct UISwitches {
    // The renderer culls and merges batches across the draw order; labels draw without model-view.
    bool batchOptimize = false;
    bool loadSeparateAlphaFile = false;
    bool lruCacheEnabled = false;
    bool labelUndoPrepare = true;
    bool preferUnpackOverPlist = false;
    int32_t sharedTextureSize = 1024;
    int32_t ttfFontMax = 48;
    float ttfFontScale = 1.0f;
    // The shared font textures' per-frame step runs only above 0.
    int32_t ttfFontCacheHotFrames = 200;
    float ttfLetterCacheRatio = 0.2f;
    // Font files are read through a mapping of the file rather than into memory.
    bool fontFileMapping = true;
    // Above 0, every logic step advances the UI's clock by this many seconds, whatever the wall
    // clock did: tests picture actions and transitions at chosen times with it.
    float fixedFrameStep = 0.0f;
};

UISwitches& uiSwitches();

}  // namespace mirel2d
