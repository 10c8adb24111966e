#pragma once

#include <cstdint>

namespace zubo::render {

// The user-interface hints of an editable parameter, as its annotations give them.
struct ParamEditorHints {
    static constexpr uint32_t kTextSize = 64;
    // "None" marks a parameter the user does not edit.
    char control[kTextSize] = "None";
    char label[kTextSize] = "";
    // The annotations' words as they are (a float's bits for maximum, minimum and steps power).
    uint32_t maximum = 0x7F7FFFFF;
    uint32_t minimum = 0xFF7FFFFF;
    uint32_t steps = 0;
    uint32_t stepsPower = 0x3F800000;
    uint32_t stride = 0;
};

// The name, semantic and type of one parameter of a table.
class IParamItem {
public:
    virtual ~IParamItem() = default;
    // Keeps at most 63 characters; returns the new name hash.
    virtual uint32_t SetName(const char* name) = 0;
    virtual const char* GetName() const = 0;
    virtual uint32_t GetNameHash() const = 0;
    virtual void SetSemantic(uint32_t semantic) = 0;
    virtual uint32_t GetSemantic() const = 0;
    virtual uint32_t GetType() const = 0;
    // Null when the parameter has none.
    virtual const ParamEditorHints* GetEditorHints() const = 0;
};

}  // namespace zubo::render
