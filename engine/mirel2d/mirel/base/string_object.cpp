#include "engine/mirel2d/mirel/base/string_object.h"

#include <cstring>
#include <utility>

#include "engine/mirel2d/mirel/base/data_visitor.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"

namespace mirel2d {

__String::__String(std::string text) : text(std::move(text)) {}

__String::~__String() {
    logWithLevel(20, "deallocing __String: %p", static_cast<void*>(this));
    text.clear();
}

void __String::acceptVisitor(DataVisitor& visitor) const { visitor.visit(*this); }

__String* __String::create(const std::string& text) {
    auto* made = new __String(text);
    made->autorelease();
    return made;
}

bool __String::initWithFormatAndValist(const char* format, va_list arguments) {
    return formatTextList(format, arguments, &text);
}

int32_t __String::compare(const char* other) const { return std::strcmp(text.c_str(), other); }

bool __String::isEqual(const Ref* object) const {
    const auto* other = dynamic_cast<const __String*>(object);
    return other != nullptr && other->text == text;
}

__String* __String::clone() const { return create(text); }

}  // namespace mirel2d
