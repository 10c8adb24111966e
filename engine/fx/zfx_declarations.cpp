/*
 * Turns parsed declarations into parameters of the effect and into annotations.
 * DeclareAnnotationEntry builds single entries, CloseAnnotationBlock gathers them, and
 * DeclareParam takes a finished annotation along with its own declaration. Both kinds of parameter
 * go through Shape and then Initialise, in that order, because the initialiser is compared with
 * the size the shape gave. Errors go to the parse context and don't stop the work, so one compile
 * can report several.
 */
#include "engine/fx/zfx_declarations.h"

#include <cstring>
#include <unordered_set>

#include "engine/fx/annotation.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_parse_context.h"
#include "engine/fx/param.h"
#include "engine/fx/zfx_literal.h"

namespace zubo::fx {

namespace {

constexpr uint32_t kTextureKind = 4;
constexpr uint32_t kStringKind = 5;

// Shapes the parameter as declared; false when the shape is refused.
bool Shape(Param& param, const ZFXDeclaration& declaration) {
    // A negative array size turns into a huge count here, but the next test refuses it before the
    // count is used.
    const uint64_t count = uint64_t{declaration.type.columns} * static_cast<uint32_t>(declaration.arraySize);
    if (declaration.arraySize < 0 || uint64_t{declaration.type.rows} * count > kZFXMaxParamElements) {
        return false;
    }
    return param.Init(static_cast<ParamKind>(declaration.type.kind), declaration.type.rows,
                      static_cast<uint32_t>(count));
}

// The initialiser of a numeric or string parameter; a texture takes none.
void Initialise(EffectParseContext& context, const ZFXPosition& at, Param& param, const LiteralValue& given,
                bool reportTexture) {
    if (given.kind == LiteralValue::Empty) {
        return;
    }
    const uint32_t kind = static_cast<uint32_t>(param.kind);
    if (kind == kTextureKind) {
        if (reportTexture) {
            context.Error(at, "Can't init texture type %s", param.name.c_str());
        }
        return;
    }
    if (kind == kStringKind) {
        if (given.kind == LiteralValue::String) {
            param.text = given.text;
        } else {
            context.Error(at, "Must init %s with string!", param.name.c_str());
        }
        return;
    }
    // ConvertTo changes the value in place, so it works on a copy of the declaration's literal.
    // Kinds other than Float take integers.
    LiteralValue value = given;
    value.ConvertTo(param.kind == ParamKind::Float ? LiteralValue::Floats : LiteralValue::Integers);
    // Sizes must match exactly, with no padding or repeating: a 12-byte parameter refuses an
    // 8-byte literal. The second comparison keeps the copy within the value's storage.
    if (value.ByteSize() != param.size || value.ByteSize() != param.value.size()) {
        context.Error(at, "Must init %s with same buffer size!", param.name.c_str());
        return;
    }
    if (param.size != 0) {
        std::memcpy(param.value.data(), value.Data(), param.size);
    }
}

}  // namespace

void DeclareParam(EffectParseContext& context, const ZFXPosition& at, const ZFXDeclaration& declaration,
                  const std::string& semantic, std::shared_ptr<Annotation> annotation) {
    auto param = std::make_shared<Param>();
    param->SetName(declaration.name);
    // A duplicate is reported but still shaped and added.
    if (!context.AddParamName(declaration.name)) {
        context.Error(at, "Duplicate param name %s", declaration.name.c_str());
    }
    if (!Shape(*param, declaration)) {
        context.Error(at, "Initialize param %s Failed", declaration.name.c_str());
    } else {
        param->semantic = semantic;
        param->annotation = std::move(annotation);
        Initialise(context, at, *param, declaration.value, true);
    }
    // The parameter is added even after an error; one whose shape failed has its name but no
    // semantic, annotation or initial value.
    context.GetEffect().AddParam(std::move(param));
}

std::shared_ptr<Param> DeclareAnnotationEntry(EffectParseContext& context, const ZFXPosition& at,
                                              const ZFXDeclaration& declaration) {
    auto entry = std::make_shared<Param>();
    entry->SetName(declaration.name);
    if (!Shape(*entry, declaration)) {
        context.Error(at, "Initialize annotation param %s Failed", declaration.name.c_str());
    } else {
        // Unlike in DeclareParam, an initialiser on a texture is dropped without an error.
        Initialise(context, at, *entry, declaration.value, false);
    }
    return entry;
}

std::shared_ptr<Annotation> CloseAnnotationBlock(EffectParseContext& context, const ZFXPosition& at,
                                                 std::vector<std::shared_ptr<Param>> entries) {
    // An empty block gives null, the same as having no annotation.
    if (entries.empty()) {
        return nullptr;
    }
    auto annotation = std::make_shared<Annotation>();
    std::unordered_set<std::string> seen;
    for (std::shared_ptr<Param>& entry : entries) {
        // The name must be checked before the entry is moved away below. A repeated entry is
        // reported and still added.
        if (!seen.insert(entry->name).second) {
            context.Error(at, "Duplicate annotation param name %s", entry->name.c_str());
        }
        annotation->Add(std::move(entry));
    }
    return annotation;
}

void AppendTupleItem(EffectParseContext& context, const ZFXPosition& at, LiteralValue& tuple,
                     const LiteralValue& item) {
    if (!tuple.Append(item)) {
        context.Error(at, "Different datatype cannot pack in the same list");
    }
}

}  // namespace zubo::fx
