#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/effect_binary_format.h"

namespace zubo::fx {

class Annotation;
class BaseEffect;
class Effect;
class IApplied;
class PipelineContext;
struct Param;

// Reads a compiled effect file back into an effect. Every offset, count, string and value block is
// checked against its section, node records must follow each other forward, and what the read makes
// stays within a bound of the file's size; a damaged file fails with a message.
class EffectBinaryReader {
public:
    EffectBinaryReader(const uint8_t* data, size_t size);

    // Passes take their pipelines from the pipeline cache; a pass left without one fails the read,
    // as a stage's define map cannot be recovered from the file.
    std::shared_ptr<Effect> Read(const std::string& sourcePath, const std::shared_ptr<PipelineContext>& context,
                                 IApplied* device);

private:
    struct Node {
        uint32_t nextSibling = 0;
        uint32_t firstChild = 0;
        uint32_t shaderRecord = 0;
        uint32_t sourcePath = 0;
    };

    bool ReadHeader();
    bool Word(effect_binary::Section section, uint64_t offset, uint32_t& out) const;
    // Takes bytes of the budget that bounds what the read makes.
    bool Charge(uint64_t bytes);
    bool ReadString(uint32_t offset, std::string& out);
    bool ReadStates(uint32_t offset, uint32_t& maskLow, uint32_t& maskHigh, std::vector<uint32_t>& values);
    std::shared_ptr<Param> ReadParam(uint32_t offset, bool withAnnotations);
    bool ReadAnnotation(uint32_t offset, std::shared_ptr<Annotation>& out);
    bool ReadNode(uint32_t offset, BaseEffect& node, Node& out);
    bool ReadParams(Effect& effect);
    bool ReadTree(Effect& effect, const Node& root, const std::string& sourcePath,
                  const std::shared_ptr<PipelineContext>& context, IApplied* device);
    bool Damaged(const char* what, uint64_t offset);

    const uint8_t* data;
    size_t size;
    uint32_t sectionBegin[effect_binary::kSectionCount] = {};
    uint32_t sectionEnd[effect_binary::kSectionCount] = {};
    uint64_t budget;
    // Node records are read in increasing offsets; this is the last one read.
    int64_t lastNode = -1;
    // Annotations and their entries are read-only, so records met twice are shared.
    std::map<uint32_t, std::shared_ptr<Annotation>> annotations;
    std::map<uint32_t, std::shared_ptr<Param>> annotationEntries;
};

}  // namespace zubo::fx
