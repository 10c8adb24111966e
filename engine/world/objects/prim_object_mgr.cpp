/*
 * Creates a scene's primitive objects and keeps plain pointers to them, through which the ones
 * that ask for it are updated. Object and manager point at each other, so whichever goes first has
 * to unhook itself from the other.
 */
#include "engine/world/objects/prim_object_mgr.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/objects/prim_object.h"

namespace zubo::world {

PrimObjectMgr::PrimObjectMgr() : SimpleMgr("Primitives", kPrimitiveObject) {}

PrimObjectMgr::~PrimObjectMgr() {
    // Objects that outlive their scene no longer tell it they go.
    for (PrimObject* object : made)
        object->SetCreator(nullptr);
}

PrimObject* PrimObjectMgr::Create(uint32_t primitiveType, uint32_t layout, uint8_t flag, bool ownRenderData) {
    PrimObject* object = PrimObject::Create(primitiveType, layout, flag, ownRenderData);
    if (object != nullptr) {
        object->SetCreator(this);
        made.insert(object);
    }
    return object;
}

void PrimObjectMgr::Update() {
    // Forget must not run inside this loop: erasing the current element would invalidate the
    // iterator.
    for (PrimObject* object : made) {
        if (object->NeedsUpdate())
            object->Update();
    }
}

void PrimObjectMgr::DumpStatistics(utils::IXmlDoc& parent) {
    if (utils::IXmlDoc* element = AddCountElement(parent, "PrimObjectMgr"))
        element->Release();
}

}  // namespace zubo::world
