#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/value_buffer.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// One named, typed value of a "Variables" element: a number, colour, vector, rotation, text or key
// curve, with the hash of its name. The value holds a pointer to a text or curve: texts are owned
// alone, curves read from one document may be shared by the variables naming the same element.
class TypedVariable {
public:
    enum Type : uint32_t {
        kString = 0,
        kVector = 1,
        kColor = 2,
        kReal = 3,
        kBool = 5,
        kRotation = 7,
        kInteger = 8,
        kColorKeyFrame = 9,
        kFloatKeyFrame = 10,
        kBoolKeyFrame = 11,
        kEnum = 12,
        kDirection = 13,
        kNone = 14,
    };
    // Field widths of the texts read, terminating zero included.
    static constexpr size_t kTypeField = 64;
    static constexpr size_t kNameField = 64;
    static constexpr size_t kValueField = 256;
    // The curves one document's variables have read, by type and element name.
    using SharedCurves = std::map<std::pair<uint32_t, std::string>, std::shared_ptr<const void>>;

    TypedVariable() = default;
    ~TypedVariable() { Destroy(); }
    TypedVariable(const TypedVariable&) = delete;
    TypedVariable& operator=(const TypedVariable&) = delete;

    // Reads "Type", "Name" and "Value" of the child, cut at their fields; curves come from the
    // element of owner named by the value text, or from shared when an earlier variable read that
    // element. Does nothing once the variable holds a value.
    void ReadVariable(utils::IXmlDoc* child, utils::IXmlDoc* owner, SharedCurves* shared = nullptr);
    // Texts and curves are copied deeply, other values byte for byte.
    std::unique_ptr<TypedVariable> Clone() const;
    // Frees the owned text or curve, the value and the name; the type becomes none.
    void Destroy();

    // Each is false, and leaves out alone, unless the type matches.
    bool GetBool(bool& out) const;
    bool GetString(std::string& out) const;
    bool GetVector(Vector3& out) const;
    bool GetBoolAt(float time, bool& out) const;
    bool GetColorAt(float time, uint32_t& out) const;
    bool GetFloatAt(float time, float& out) const;
    // A key curve of more than one key, or of at least one.
    bool IsAnimated() const;
    bool HasKeys() const;
    uint32_t GetMemSize() const;

    uint32_t GetType() const { return type; }
    uint32_t GetNameHash() const { return nameHash; }
    const std::string& GetName() const { return name; }
    const ValueBuffer& GetValue() const { return value; }

private:
    template <typename T>
    T ValueAs() const;
    void Parse(const char* typeText, const char* valueText, utils::IXmlDoc* owner, SharedCurves* shared);
    template <typename Curve, typename Read>
    void ReadCurve(utils::IXmlDoc* owner, const char* elementName, SharedCurves* shared, Read read);
    template <typename Curve>
    void HoldCurve(std::shared_ptr<const Curve> held);
    size_t CurveKeyCount() const;

    uint32_t type = kNone;
    uint32_t nameHash = 0;
    ValueBuffer value;
    // The owner of a key curve the value points to.
    std::shared_ptr<const void> curve;
    std::string name;
};

using TypedVariableList = std::vector<std::unique_ptr<TypedVariable>>;

// Appends one variable per child element of the element's "Variables", in document order; a null
// element reads nothing. Variables naming the same curve element share that curve, so that many
// variables on one large curve cost one curve.
void ReadVariables(utils::IXmlDoc* element, TypedVariableList& list);
void ClearVariables(TypedVariableList& list);

}  // namespace zubo::world
