#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {
class IRenderer;
class Mat4;
}  // namespace mirel2d

namespace mirel2d::ui {

// What the platform does for an edit box: it shows the box's text and edits it. Every step does
// nothing here; a platform's implementation takes the ones it needs.
class EditBoxImpl {
public:
    virtual ~EditBoxImpl() = default;

    virtual bool initWithSize(const Size& /*size*/) { return false; }
    virtual void setFont(const char* /*name*/, int32_t /*size*/) {}
    virtual void setFontColor(const Color3B& /*color*/) {}
    virtual void setPlaceholderFont(const char* /*name*/, int32_t /*size*/) {}
    virtual void setPlaceholderFontColor(const Color3B& /*color*/) {}
    virtual void setInputMode(int32_t /*mode*/) {}
    virtual void setInputFlag(int32_t /*flag*/) {}
    virtual void setMaxLength(int32_t /*length*/) {}
    virtual int32_t getMaxLength() { return 0; }
    virtual void setReturnType(int32_t /*type*/) {}
    virtual bool isEditing() { return false; }
    virtual void setText(const char* /*text*/) {}
    virtual const char* getText() { return ""; }
    virtual void setPlaceHolder(const char* /*text*/) {}
    virtual void moveForKeyboard(float /*duration*/, float /*distance*/) {}
    virtual void beginEditing() {}
    virtual void endEditing() {}
    virtual void setPosition(const Vec2& /*position*/) {}
    virtual void setVisible(bool /*visible*/) {}
    virtual void setContentSize(const Size& /*size*/) {}
    virtual void setAnchorPoint(const Vec2& /*anchor*/) {}
    virtual void visit(IRenderer* /*renderer*/, const Mat4& /*parentTransform*/, uint32_t /*flags*/) {}
    virtual void onEnter() {}
};

}  // namespace mirel2d::ui
