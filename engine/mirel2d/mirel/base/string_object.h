#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/clonable.h"
#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class DataVisitor;

// A reference-counted text, as containers of toolkit objects hold strings.
class __String : public Ref, public Clonable {
public:
    explicit __String(std::string text = {});
    ~__String() override;

    static __String* create(const std::string& text);

    // Formats into the 102,400-byte scratch buffer; false only when it cannot be had.
    bool initWithFormatAndValist(const char* format, va_list arguments);
    // strcmp of the text with the other.
    int32_t compare(const char* other) const;
    bool isEqual(const Ref* object) const;
    // The visitor's operation for texts, with this one.
    virtual void acceptVisitor(DataVisitor& visitor) const;
    __String* clone() const override;

    const std::string& getString() const { return text; }
    const char* getCString() const { return text.c_str(); }

private:
    std::string text;
};

}  // namespace mirel2d
