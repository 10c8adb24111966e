#include "engine/pymirel/pymirel_types.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/python/bind/ui_objects.h"

namespace zubo::pymirel {
namespace {

std::unordered_map<std::string, PyTypeObject*>& Declared() {
    static auto* declared = new std::unordered_map<std::string, PyTypeObject*>();
    return *declared;
}

}  // namespace

const std::string& RunTimeName(const std::type_info& type) {
    static auto* names = new std::unordered_map<const std::type_info*, std::string>();
    auto found = names->find(&type);
    if (found != names->end()) {
        return found->second;
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         &std::free);
    return names->emplace(&type, status == 0 && readable ? readable.get() : type.name()).first->second;
}

void DeclareType(std::string_view runTimeName, PyTypeObject* type) { Declared()[std::string(runTimeName)] = type; }

PyTypeObject* DeclaredType(std::string_view runTimeName) {
    const auto found = Declared().find(std::string(runTimeName));
    return found != Declared().end() ? found->second : nullptr;
}

PyTypeObject* pymirel_find_type(const mirel2d::Ref* object) {
    return python::bind::pymirel_find_type_by_name(RunTimeName(typeid(*object)));
}

void InstallRefLink() {
    python::bind::pymirel_install_link({
        .wrapperOf = [](void* cobj) { return static_cast<mirel2d::Ref*>(cobj)->getScriptWrapper(); },
        .setWrapper = [](void* cobj, void* wrapper) { static_cast<mirel2d::Ref*>(cobj)->setScriptWrapper(wrapper); },
    });
}

}  // namespace zubo::pymirel
