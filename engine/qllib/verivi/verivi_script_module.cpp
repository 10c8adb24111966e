#include "engine/qllib/verivi/verivi_script_module.h"

#include <Python.h>

#include <string>

#include "engine/python/bind/module.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/qllib/verivi/verivi.h"
#include "engine/qllib/verivi/verivi_docs.h"

namespace zubo::qlmini {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

// Every function acts on the one mini application; a parse failure keeps the parser's error.
struct MiniOwner {
    using Native = IVERivi;
    static constexpr bool kFindFirst = true;
    static IVERivi* Find(PyObject*) { return &VERivi::Instance(); }
};

std::string Control(IVERivi& verivi, const char* jsonCommand, int context) {
    return verivi.Control(jsonCommand, context);
}

PyMethodDef g_functions[] = {
    TargetFunction<"start", "", MiniOwner, &IVERivi::Start>(docs::kStart),
    TargetFunction<"close", "", MiniOwner, &IVERivi::Close>(docs::kClose),
    TargetFunction<"control", "si", MiniOwner, &Control>(docs::kControl),
    TargetFunction<"get_message", "", MiniOwner, &IVERivi::GetMessage>(docs::kGetMessage),
    TargetFunction<"set_speaker", "", MiniOwner, &IVERivi::SetSpeaker>(docs::kSetSpeaker),
    TargetFunction<"set_audience", "", MiniOwner, &IVERivi::SetAudience>(docs::kSetAudience),
    kEndOfTable,
};

}  // namespace

bool CreateVeriviScriptModule() {
    return python::bind::CreateModule({"verivi", "VERivi wrapper", g_functions}) != nullptr;
}

}  // namespace zubo::qlmini
