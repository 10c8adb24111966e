#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/fx/effect_binary_format.h"

namespace zubo::fx {

class Annotation;
class BaseEffect;
class DefineTemplate;
class Effect;
class States;
struct Param;
struct ShaderSource;

// Writes an effect as a compiled effect file: one growing buffer per section, each item padded to 4.
class EffectBinaryWriter {
public:
    // Stage keys are the template's hash of each stage's define map, 0 without a template.
    explicit EffectBinaryWriter(const DefineTemplate* defineTemplate);

    std::vector<uint8_t> Write(const Effect& effect);

private:
    using Buffer = std::vector<uint8_t>;

    static uint32_t Append(Buffer& buffer, const void* bytes, size_t size);
    static uint32_t AppendWords(Buffer& buffer, const std::vector<uint32_t>& words);
    static void Patch(Buffer& buffer, uint32_t offset, uint32_t word);

    uint32_t StringOffset(const std::string& text);
    uint32_t StateBlock(const fx::States* block);
    uint32_t AnnotationList(const Annotation* annotation);
    uint32_t ParamRecord(const Param& param, uint32_t annotations);
    uint32_t Node(const BaseEffect& node, uint32_t sourcePath, uint32_t shaderRecord);
    void StageEntry(const ShaderSource* source, std::vector<uint32_t>& words);

    const DefineTemplate* defineTemplate;
    Buffer sections[effect_binary::kSectionCount];
    std::map<std::string, uint32_t> strings;
};

}  // namespace zubo::fx
