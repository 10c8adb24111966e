/*
 * Maps class names to creation functions. Constructing a type record with a name and function
 * registers a copy of it, and createObject later looks the name up and calls that function.
 */
#include "engine/mirel2d/mirel/base/object_factory.h"

namespace mirel2d {

ObjectFactory::TInfo::TInfo(const std::string& type, Instance instance) : _class(type), fun(instance) {
    ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory::TInfo::~TInfo() {
    _class.clear();
    fun = nullptr;
}

ObjectFactory* ObjectFactory::getInstance() {
    // Made on first use, so type records that are themselves statics can register in any
    // initialisation order.
    static ObjectFactory* instance = new ObjectFactory();
    return instance;
}

// emplace does nothing when the name exists, so a later duplicate is silently ignored.
void ObjectFactory::registerType(const TInfo& record) { typeMap.emplace(record._class, record); }

Ref* ObjectFactory::createObject(const std::string& name) {
    // A lookup never adds a record: an unknown name must not block its later registration.
    const auto found = typeMap.find(name);
    if (found == typeMap.end()) {
        return nullptr;
    }
    const TInfo& record = found->second;
    // The plain function pointer wins when a record carries both kinds of creator.
    if (record.fun != nullptr) {
        return record.fun();
    }
    if (record.func) {
        return record.func();
    }
    return nullptr;
}

}  // namespace mirel2d
