#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::fx {

class Annotation;
class EffectParseContext;
struct LiteralValue;
struct Param;
struct TypeSpec;
struct ZFXPosition;

// Elements (rows x columns x array size) a declaration may hold; more is refused, so that a
// short source cannot ask for a huge value buffer.
inline constexpr uint64_t kZFXMaxParamElements = 65536;

// What a parameter or annotation declaration names.
struct ZFXDeclaration {
    const TypeSpec& type;
    const std::string& name;
    int32_t arraySize;
    // Kind Empty when there is no initialiser.
    const LiteralValue& value;
};

// Adds the declared parameter to the effect, whatever errors it counts.
void DeclareParam(EffectParseContext& context, const ZFXPosition& at, const ZFXDeclaration& declaration,
                  const std::string& semantic, std::shared_ptr<Annotation> annotation);
// One entry of an annotation block.
std::shared_ptr<Param> DeclareAnnotationEntry(EffectParseContext& context, const ZFXPosition& at,
                                              const ZFXDeclaration& declaration);
// The block's entries as one annotation; none for an empty block.
std::shared_ptr<Annotation> CloseAnnotationBlock(EffectParseContext& context, const ZFXPosition& at,
                                                 std::vector<std::shared_ptr<Param>> entries);
// Appends a tuple item, counting an error for a string.
void AppendTupleItem(EffectParseContext& context, const ZFXPosition& at, LiteralValue& tuple, const LiteralValue& item);

}  // namespace zubo::fx
