/*
 * Fills the render module with the numbers scripts use. Plain integers are copied from one table
 * in its order. The compressed texture formats are computed instead: each is a format number in
 * the upper bits and a form, linear or sRGB, in the low byte, and its name gets a prefix for sRGB.
 * Both entry points expect a module that already exists.
 */
#include "engine/python/binding/render/render_constants.h"

#include <Python.h>

#include <cstdint>
#include <string>

namespace zubo::python::render_module {
namespace {

struct IntConstant {
    const char* name;
    long value;
};

// The values are the renderer's own numbers: the gaps and the order (IFF_PNG after IFF_TGA, no
// weather type 2) are theirs.
constexpr IntConstant kIntConstants[] = {
    {"CLEAR_TARGET", 1},
    {"CLEAR_ZBUFFER", 2},
    {"CLEAR_STENCIL", 4},
    {"CLEAR_ALL", 7},
    {"IFF_BMP", 1},
    {"IFF_JPG", 2},
    {"IFF_TGA", 4},
    {"IFF_PNG", 3},
    {"IFF_DDS", 7},
    {"TRANSPARENT_MODE_UNSET", 0},
    {"TRANSPARENT_MODE_OPAQUE", 1},
    {"TRANSPARENT_MODE_ALPHA_R_Z", 2},
    {"TRANSPARENT_MODE_ALPHA_RW_Z", 4},
    {"TRANSPARENT_MODE_ALPHA_TEST", 3},
    {"TRANSPARENT_MODE_BLEND_ADD", 5},
    {"TRANSPARENT_MODE_ALPHA_RW_Z_TEST", 6},
    {"PGC_ENGINE_DISPLAY", 0},
    {"PGC_SCRIPT_DISPLAY", 1},
    {"PGC_ENGINE_LOGIC", 9},
    {"PGC_SCRIPT_LOGIC", 10},
    {"PGC_HARDWARE_RENDER", 2},
    {"PGC_VERTEX_COMMIT", 4},
    {"PGC_SKIN_UPDATE", 3},
    {"PGC_SKELETAL_LOGIC", 11},
    {"PGC_FX_COMMIT", 5},
    {"PGC_CEGUI", 6},
    {"PGC_SCRIPT_PLUGIN", 12},
    {"PGC_TRISORT", 7},
    {"PGC_SHADOWMAP", 8},
    {"CT_FPS", 0},
    {"CT_TRIANGLE", 1},
    {"CT_DP", 2},
    {"CT_SPRITE", 3},
    {"CT_VRAM", 4},
    {"CT_ASYNC_TASK", 5},
    {"SI_FPS_RENDER", 0},
    {"SI_FPS_LOGIC", 1},
    {"SI_TRIANGLE_COUNT", 2},
    {"SI_DP_COUNT", 3},
    {"SI_SPRITE_UPDATE", 4},
    {"SI_SPRITE_RENDER", 5},
    {"SI_POLYTUBE_RENDER", 6},
    {"SI_TEXTURE_SIZE", 7},
    {"SI_RENDER_TARGET_SIZE", 8},
    {"SI_DEPTH_BUFFER_SIZE", 9},
    {"SI_VERTEX_BUFFER_SIZE", 10},
    {"SI_INDEX_BUFFER_SIZE", 11},
    {"SI_TOTAL_VERTEX_BUFFER_SIZE", 12},
    {"EXT_TECH_GLOW", 1},
    {"EXT_TECH_HALO", 2},
    {"EXT_TECH_OUTLINE", 3},
    {"EXT_TECH_EMPHASIZE", 4},
    {"EXT_TECH_XRAY", 5},
    {"EXT_TECH_CPU_GLOW", 6},
    {"EXT_TECH_PLANE_SHADOW", 7},
    {"EXT_TECH_PRE_PASS", 16},
    {"EXT_TECH_SIMPLE_WATER", 8},
    {"EXT_TECH_ADVANCED_WATER", 9},
    {"EXT_TECH_SMOOTH_OUTLINE", 13},
    {"EXT_TECH_FOREGROUND_BYPASS", 15},
    {"EXT_TECH_SCREEN_SPACE_OUTLINE", 17},
    {"EXT_TECH_SCREEN_SPACE_SOLID_OUTLINE", 18},
    {"EXT_TECH_PRE_DEPTH", 19},
    {"STAR_TYPE", 0},
    {"HIGH_CLOUD_TYPE", 1},
    {"LOW_CLOUD_TYPE", 3},
    {"BLACK_CLOUD_TYPE", 4},
    {"SUN_TYPE", 5},
    {"MOON_TYPE", 6},
    {"SUN_SHAFT_TYPE", 7},
    {"CURRENT_RT_ID", 0},
    {"BACKBUFFER_ID", 255},
};

// The number is the format number alone, before AddDescriptor shifts it up and adds the form.
struct CompressedFormat {
    const char* name;
    uint64_t number;
};

// Formats with a linear form only, and formats whose sRGB form follows each linear one.
constexpr CompressedFormat kEtc1 = {"ETC1", 13};
// Each entry yields two names from one number, such as ETC2_RGB8 and s_ETC2_RGB8 from 14.
constexpr CompressedFormat kPairedFormats[] = {
    {"ETC2_RGB8", 14},      {"ETC2_RGBA8", 15},    {"ETC2_RGB8A1", 16},     {"PVRTC_2bpp_RGB", 7},
    {"PVRTC_2bpp_RGBA", 8}, {"PVRTC_4bpp_RGB", 9}, {"PVRTC_4bpp_RGBA", 10},
};
// Linear only: these get no s_ name, so they stay apart from kPairedFormats.
constexpr CompressedFormat kPvrtc2Formats[] = {{"PVRTC2_2bpp", 11}, {"PVRTC2_4bpp", 12}};
// The ASTC block sizes, format numbers 26 to 39: all linear forms come first, then all sRGB forms.
constexpr const char* kAstcBlocks[] = {"4x4",  "5x4",  "5x5", "6x5",  "6x6",   "8x5",   "8x6",
                                       "10x5", "10x6", "8x8", "10x8", "10x10", "12x10", "12x12"};
// A block size's number is this plus its place in kAstcBlocks: 8x8 is at index 9 and gets 35. The
// list is not sorted by size, so sorting it would change the descriptors.
constexpr uint64_t kFirstAstcNumber = 26;

constexpr uint64_t kLinear = 1;
constexpr uint64_t kSrgb = 3;
constexpr char kSrgbPrefix[] = "s_";

// Multiplying by 256 leaves the low byte free for the form: ETC1 is 13 * 256 + 1 = 3329, and
// s_ETC2_RGB8 is 14 * 256 + 3 = 3587.
void AddDescriptor(PyObject* module, const std::string& name, uint64_t number, uint64_t form) {
    // On success PyModule_AddObject takes over the reference to the new long.
    PyModule_AddObject(module, name.c_str(), PyLong_FromUnsignedLongLong(number * 256 + form));
}

}  // namespace

void AddRenderConstants(PyObject* module) {
    for (const IntConstant& constant : kIntConstants) {
        PyModule_AddIntConstant(module, constant.name, constant.value);
    }
}

// Adds 1 + 7 * 2 + 2 + 14 * 2 = 45 descriptors.
void AddTextureFormatDescriptors(PyObject* module) {
    AddDescriptor(module, kEtc1.name, kEtc1.number, kLinear);
    for (const CompressedFormat& format : kPairedFormats) {
        AddDescriptor(module, format.name, format.number, kLinear);
        AddDescriptor(module, std::string(kSrgbPrefix) + format.name, format.number, kSrgb);
    }
    for (const CompressedFormat& format : kPvrtc2Formats) {
        AddDescriptor(module, format.name, format.number, kLinear);
    }
    for (uint64_t form : {kLinear, kSrgb}) {
        // Starts over for each form, so both forms of a block size share a number: ASTC_RGBA_4x4
        // is 26 * 256 + 1 = 6657 and s_ASTC_RGBA_4x4 is 6659.
        uint64_t number = kFirstAstcNumber;
        for (const char* block : kAstcBlocks) {
            const std::string linearName = std::string("ASTC_RGBA_") + block;
            AddDescriptor(module, form == kSrgb ? kSrgbPrefix + linearName : linearName, number++, form);
        }
    }
}

}  // namespace zubo::python::render_module
