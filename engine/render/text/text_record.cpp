#include "engine/render/text/text_record.h"

#include "engine/render/text/font_mgr.h"
#include "engine/render/text/text_encoding.h"

namespace zubo::render {

TextRecord::TextRecord(IFont* font, const char* value, uint32_t color, float x, float y, bool overlay, int32_t encoding)
    : font(font), x(x), y(y), color(color), queue(overlay ? kOverlayQueue : kUIQueue), encoding(encoding) {
    SetText(value, encoding);
}

void TextRecord::SetText(const char* value, int32_t withEncoding) {
    encoding = withEncoding;
    const std::string_view bytes = TextBytes(value, encoding);
    length = bytes.size();
    text.assign(bytes);
    text.append(4, '\0');
}

void TextRecord::Release() { FontMgr::Instance().RemoveText(this); }

}  // namespace zubo::render
