/*
 * Turns the type, name and value texts of XML variable elements into typed values and answers
 * typed queries on them. ReadVariables makes one variable per child and hands them one shared
 * curve map; ReadVariable copies the texts, and Parse picks the storage by type code. Numbers sit
 * in the value buffer as bytes, while a text or curve sits there as a raw pointer, freed by
 * Destroy for texts and kept alive by the curve member for curves. The type tag says how the bytes
 * are to be read, so the getters check it before they touch the value.
 */
#include "engine/world/sfx/typed_variable.h"

#include <cstring>

#include "engine/math3d/math_text.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_text_values.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/key_curve_reader.h"

namespace zubo::world {
namespace {

// Comma-separated numbers are cut only by the value field itself.
constexpr size_t kPieceLimit = TypedVariable::kValueField;
// The record's own fields and the list entry, as the memory reports count them.
constexpr uint32_t kRecordBytes = 60 + 28;

struct TypeName {
    const char* text;
    uint32_t code;
};

constexpr TypeName kTypeNames[] = {
    {"String", TypedVariable::kString},
    {"Vector", TypedVariable::kVector},
    {"Color", TypedVariable::kColor},
    {"Real", TypedVariable::kReal},
    {"Bool", TypedVariable::kBool},
    {"Rotation", TypedVariable::kRotation},
    {"Integer", TypedVariable::kInteger},
    {"ColorKeyFrame", TypedVariable::kColorKeyFrame},
    {"FloatKeyFrame", TypedVariable::kFloatKeyFrame},
    {"BoolKeyFrame", TypedVariable::kBoolKeyFrame},
    {"Enum", TypedVariable::kEnum},
    {"Direction", TypedVariable::kDirection},
};

// Matching is case-sensitive. A text not in the table, such as the "Unknown" default that
// ReadVariable passes, gives kNone, for which Parse stores nothing.
uint32_t TypeCode(const char* text) {
    for (const TypeName& entry : kTypeNames)
        if (std::strcmp(entry.text, text) == 0)
            return entry.code;
    return TypedVariable::kNone;
}

// The stored size is sizeof(T), which ValueAs compares later, so a value must be read back as a
// type of the same size: a bool goes in as uint8_t and comes out as one.
template <typename T>
void Store(ValueBuffer& value, const T& content) {
    value.Set(&content, sizeof(T));
}

// The text must not be null. The copy includes the terminating zero and comes from new[], so
// Destroy has to free it with delete[].
char* CopyText(const char* text) {
    const size_t length = std::strlen(text);
    auto* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

template <typename Curve>
void TypedVariable::HoldCurve(std::shared_ptr<const Curve> held) {
    // The raw pointer is taken before the move, which leaves held empty. Afterwards both members
    // refer to one object.
    Store(value, held.get());
    curve = std::move(held);
}

template <typename Curve, typename Read>
void TypedVariable::ReadCurve(utils::IXmlDoc* owner, const char* elementName, SharedCurves* shared, Read read) {
    std::shared_ptr<const void>* known = nullptr;
    if (shared != nullptr) {
        // The lookup adds an empty entry for a new pair. Its address stays valid because std::map
        // nodes do not move, so the same entry can be filled once the curve is read.
        known = &(*shared)[{type, elementName}];
        if (*known != nullptr) {
            // The cast back from void relies on the type code in the key: one element name used as
            // a colour curve and as a float curve has two entries.
            HoldCurve(std::static_pointer_cast<const Curve>(*known));
            return;
        }
    }
    // The curve is writable only until it is held as const. With a null owner or an absent element
    // it stays default-constructed and is shared in that state too, so a curve variable still has
    // a curve to point to.
    auto made = std::make_shared<Curve>();
    utils::IXmlDoc* node = owner != nullptr ? owner->GetNode(elementName) : nullptr;
    if (node != nullptr) {
        read(node, *made);
        node->Release();
    }
    if (known != nullptr)
        *known = made;
    HoldCurve<Curve>(std::move(made));
}

template <typename T>
T TypedVariable::ValueAs() const {
    // A size mismatch, such as the 0 bytes of an emptied buffer, gives a zero value, which is null
    // for pointer types.
    T out{};
    if (value.GetSize() == sizeof(T))
        std::memcpy(&out, value.GetData(), sizeof(T));
    return out;
}

void TypedVariable::ReadVariable(utils::IXmlDoc* child, utils::IXmlDoc* owner, SharedCurves* shared) {
    // A variable whose type text was not recognised keeps its name but stays kNone, so it can be
    // read again.
    if (child == nullptr || type != kNone)
        return;
    char typeText[kTypeField];
    char nameText[kNameField];
    char valueText[kValueField];
    child->GetAttrString("", "Type", typeText, sizeof(typeText), "Unknown");
    child->GetAttrString("", "Name", nameText, sizeof(nameText), "Unknown");
    child->GetAttrString("", "Value", valueText, sizeof(valueText), "Unknown");
    name = nameText;
    // The hash is taken from the cut text, so it matches the stored name even where the document's
    // name was longer than 63 characters.
    nameHash = common::HashString(nameText);
    Parse(typeText, valueText, owner, shared);
}

void TypedVariable::Parse(const char* typeText, const char* valueText, utils::IXmlDoc* owner, SharedCurves* shared) {
    // Set before the switch because ReadCurve uses the type as part of its sharing key.
    type = TypeCode(typeText);
    switch (type) {
        case kString:
            Store(value, CopyText(valueText));
            break;
        case kVector: {
            float vector[3] = {};
            math3d::ParseCommaFloats(valueText, vector, 3, kPieceLimit);
            value.Set(vector, sizeof(vector));
            break;
        }
        case kColor: {
            uint32_t color = 0xFFFFFFFFu;
            ParseColorText(valueText, color);
            Store(value, color);
            break;
        }
        case kReal: {
            float real = 0.0f;
            utils::ReadFloatText(valueText, &real, 0.0f);
            Store(value, real);
            break;
        }
        case kBool:
            Store(value, static_cast<uint8_t>(utils::EqualsIgnoreCaseAscii(valueText, "true") ? 1 : 0));
            break;
        case kRotation:
        case kDirection: {
            // Four floats fill the buffer's 16 inline bytes exactly, so no pool slot is needed.
            float rotation[4] = {};
            math3d::ParseCommaFloats(valueText, rotation, 4, kPieceLimit);
            value.Set(rotation, sizeof(rotation));
            break;
        }
        case kInteger:
        case kEnum: {
            int32_t integer = 0;
            utils::ReadIntText(valueText, &integer, 0);
            Store(value, integer);
            break;
        }
        case kColorKeyFrame:
            ReadCurve<math3d::ColorCurve>(owner, valueText, shared, ReadColorCurve);
            break;
        case kFloatKeyFrame:
            ReadCurve<math3d::Curve>(owner, valueText, shared, ReadFloatCurve);
            break;
        case kBoolKeyFrame:
            ReadCurve<math3d::BoolCurve>(owner, valueText, shared, ReadBoolCurve);
            break;
        default:
            break;
    }
}

// The copy gets its own text or curve, so either variable may be destroyed first. A curve shared
// between variables is duplicated here, not shared further.
std::unique_ptr<TypedVariable> TypedVariable::Clone() const {
    auto copy = std::make_unique<TypedVariable>();
    copy->type = type;
    copy->nameHash = nameHash;
    copy->name = name;
    switch (type) {
        case kString:
            Store(copy->value, CopyText(ValueAs<const char*>()));
            break;
        case kColorKeyFrame:
            copy->HoldCurve(std::make_shared<const math3d::ColorCurve>(*ValueAs<const math3d::ColorCurve*>()));
            break;
        case kFloatKeyFrame:
            copy->HoldCurve(std::make_shared<const math3d::Curve>(*ValueAs<const math3d::Curve*>()));
            break;
        case kBoolKeyFrame:
            copy->HoldCurve(std::make_shared<const math3d::BoolCurve>(*ValueAs<const math3d::BoolCurve*>()));
            break;
        default:
            // A variable of type kNone has no bytes; its copy carries just the name and hash.
            if (value.GetSize() != 0)
                copy->value.Set(value.GetData(), value.GetSize());
            break;
    }
    return copy;
}

// The text has to be freed while type and value still describe it. With the type then set to
// kNone, a second call, such as the destructor's after an explicit one, does not free it again.
void TypedVariable::Destroy() {
    if (type == kString)
        delete[] ValueAs<char*>();
    curve.reset();
    type = kNone;
    value.Release();
    // Swapping with an empty string gives up the capacity as well, which clear() need not do.
    std::string().swap(name);
}

bool TypedVariable::GetBool(bool& out) const {
    if (type != kBool)
        return false;
    out = ValueAs<uint8_t>() != 0;
    return true;
}

bool TypedVariable::GetString(std::string& out) const {
    if (type != kString)
        return false;
    out = ValueAs<const char*>();
    return true;
}

bool TypedVariable::GetVector(Vector3& out) const {
    if (type != kVector)
        return false;
    float vector[3];
    std::memcpy(vector, value.GetData(), sizeof(vector));
    out = {vector[0], vector[1], vector[2]};
    return true;
}

bool TypedVariable::GetBoolAt(float time, bool& out) const {
    if (type != kBoolKeyFrame)
        return false;
    out = ValueAs<const math3d::BoolCurve*>()->Evaluate(time);
    return true;
}

bool TypedVariable::GetColorAt(float time, uint32_t& out) const {
    if (type != kColorKeyFrame)
        return false;
    out = ValueAs<const math3d::ColorCurve*>()->Evaluate(time);
    return true;
}

bool TypedVariable::GetFloatAt(float time, float& out) const {
    if (type != kFloatKeyFrame)
        return false;
    out = ValueAs<const math3d::Curve*>()->Evaluate(time);
    return true;
}

// Types without a curve count 0 keys, so IsAnimated and HasKeys are false for them with no type
// check of their own.
size_t TypedVariable::CurveKeyCount() const {
    switch (type) {
        case kColorKeyFrame:
            return ValueAs<const math3d::ColorCurve*>()->GetKeyCount();
        case kFloatKeyFrame:
            return ValueAs<const math3d::Curve*>()->GetKeyCount();
        case kBoolKeyFrame:
            return ValueAs<const math3d::BoolCurve*>()->GetKeyCount();
        default:
            return 0;
    }
}

bool TypedVariable::IsAnimated() const { return CurveKeyCount() > 1; }

bool TypedVariable::HasKeys() const { return CurveKeyCount() > 0; }

uint32_t TypedVariable::GetMemSize() const {
    // A text or curve behind a stored pointer is not counted; the value's bytes are added only
    // when they lie outside the record, in a pool slot.
    return kRecordBytes + static_cast<uint32_t>(name.capacity()) + (value.IsPooled() ? value.GetSize() : 0);
}

void ReadVariables(utils::IXmlDoc* element, TypedVariableList& list) {
    if (element == nullptr)
        return;
    const int count = element->GetChildCount("Variables");
    // The map lasts for this call because its names are looked up under this one element. The
    // variables' own references keep the curves alive after it is gone.
    TypedVariable::SharedCurves shared;
    for (int i = 0; i < count; ++i) {
        utils::IXmlDoc* child = element->GetChild("Variables", i);
        auto variable = std::make_unique<TypedVariable>();
        // A null child leaves the variable at kNone, but it is still appended, so the added
        // entries line up with the child indices.
        variable->ReadVariable(child, element, &shared);
        if (child != nullptr)
            child->Release();
        list.push_back(std::move(variable));
    }
}

void ClearVariables(TypedVariableList& list) { list.clear(); }

}  // namespace zubo::world
