#pragma once

#include <cstdint>

// Layout of a compiled effect file: a 128-byte header, then eight sections in the order of the
// header's offsets. Offsets inside the file are relative to the section they point into.
namespace zubo::fx::effect_binary {

inline constexpr uint8_t kMagic[4] = {'Z', 'F', 'X', 'O'};
inline constexpr uint32_t kHeaderSize = 128;
inline constexpr uint32_t kTotalSizeOffset = 8;
inline constexpr uint32_t kSectionOffsets = 12;
inline constexpr uint32_t kCheckCodeOffset = 44;

enum Section : uint32_t {
    kNodes,
    kParamTable,
    kParamRecords,
    kAnnotationLists,
    kValues,
    kStateBlocks,
    kShaderRecords,
    kStrings,
    kSectionCount
};

// Zero bytes each section starts with, so that offset 0 means none.
inline constexpr uint32_t kReservedPrefix[kSectionCount] = {0, 0, 0, 4, 0, 8, 20, 4};

// Node record words; the sampler-state offsets and the sampler bindings follow.
enum NodeWord : uint32_t {
    kNodeName,
    kNodeSourcePath,
    kNodeAnnotations,
    kNodeRenderStates,
    kNodeShaderRecord,
    kNodeNextSibling,
    kNodeFirstChild,
    kNodeSamplerStateCount,
    kNodeSamplerBindingCount,
    kNodeWords
};

// Parameter record words (parameters and annotation entries alike).
enum ParamWord : uint32_t {
    kParamName,
    kParamSemantic,
    kParamType,
    kParamDimension,
    kParamCount,
    kParamValue,
    kParamAnnotations,
    kParamWords
};

// A shader record holds a vertex and a pixel stage entry of these words.
enum StageWord : uint32_t { kStageFile, kStageEntry, kStageProfile, kStageKeyLow, kStageKeyHigh, kStageWords };
inline constexpr uint32_t kStageCount = 2;

}  // namespace zubo::fx::effect_binary
