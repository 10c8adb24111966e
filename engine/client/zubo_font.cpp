#include "engine/client/zubo_font.h"

namespace zubo::toolkit {

void* ZuboFont::QueryType(int32_t typeId) {
    if (typeId == kTypeId)
        return this;
    if (typeId == foundation::IBase::kTypeId)
        return static_cast<foundation::IBase*>(this);
    return nullptr;
}

bool ZuboFont::Load(FontDesc& description) {
    loaded = LoadImpl(description);
    if (loaded)
        desc = description;
    return loaded;
}

}  // namespace zubo::toolkit
