#include "engine/world/python/sfx_create_options.h"

#include <Python.h>

#include <cstring>

#include "engine/utils/log_front.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/python/sfx_members.h"
#include "engine/world/model_objects/space_object_creation_task.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/scene/scene.h"
#include "engine/world/service/world.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace sfx_create_options {
namespace {

constexpr const char* kStringKeys = "Only PyDict with string keys can be used in .";

bool ReadText(PyObject* value, std::string& out) {
    const char* text = PyString_AsString(value);
    if (text == nullptr)
        return false;
    out = text;
    return true;
}

bool ReadLong(PyObject* value, long& out) {
    out = PyInt_AsLong(value);
    return !(out == -1 && PyErr_Occurred());
}

bool ReadVector(PyObject* value, Vector3& out) {
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return false;
    }
    out = ScriptVectorValue(value);
    return true;
}

// The model of that name in the current scene; null without one.
Model* SceneModel(const std::string& name) {
    auto* scene = dynamic_cast<Scene*>(World::Instance().GetCurrentWorldScene());
    return scene != nullptr && !name.empty() ? dynamic_cast<Model*>(scene->FindModel(name.c_str())) : nullptr;
}

}  // namespace
}  // namespace sfx_create_options

using sfx_create_options::ReadLong;
using sfx_create_options::ReadText;
using sfx_create_options::ReadVector;
using sfx_create_options::SceneModel;

bool SfxCreateOptions::Read(PyObject* dictionary) {
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t at = 0;
    while (PyDict_Next(dictionary, &at, &key, &value)) {
        if (!PyString_Check(key)) {
            PyErr_SetString(PyExc_TypeError, sfx_create_options::kStringKeys);
            return false;
        }
        const char* name = PyString_AS_STRING(key);
        bool read = true;
        long number = 0;
        if (std::strcmp(name, "shake_percent") == 0) {
            const double percent = PyFloat_AsDouble(value);
            read = !(percent == -1.0 && PyErr_Occurred());
            shakePercent = static_cast<float>(percent);
        } else if (std::strcmp(name, "visible") == 0) {
            read = ReadLong(value, number);
            visible = number != 0;
        } else if (std::strcmp(name, "render_level") == 0) {
            read = ReadLong(value, number);
            renderLevel = static_cast<int>(number);
        } else if (std::strcmp(name, "position") == 0) {
            read = ReadVector(value, position);
        } else if (std::strcmp(name, "scale") == 0) {
            read = ReadVector(value, scale);
        } else if (std::strcmp(name, "caster_model") == 0) {
            read = ReadText(value, casterModel);
            casterModelGiven = true;
        } else if (std::strcmp(name, "common_socket") == 0) {
            read = ReadText(value, commonSocket);
        } else if (std::strcmp(name, "common_bone") == 0) {
            read = ReadText(value, commonBone);
        } else if (std::strcmp(name, "connect_model") == 0) {
            read = ReadText(value, connectModel);
        } else if (std::strcmp(name, "connect_socket") == 0) {
            read = ReadText(value, connectSocket);
        } else if (std::strcmp(name, "connect_bone") == 0) {
            read = ReadText(value, connectBone);
        }
        if (!read)
            return false;
    }
    return true;
}

void SfxCreateOptions::ApplyTo(SpaceObjectCreationTask& task) const {
    auto* scene = dynamic_cast<Scene*>(World::Instance().GetCurrentWorldScene());
    if (scene == nullptr)
        return;
    auto* effect = dynamic_cast<SfxBase*>(task.GetResult());
    if (effect == nullptr) {
        common::LogError("[ERROR]: Create sfx %s Failed!!", task.GetName().c_str());
        return;
    }
    effect->SetRenderLevelCap(renderLevel);
    effect->SetShakePercent(shakePercent);
    effect->SetVisible(visible, false, false);
    if (ISpaceNode* node = effect->GetSpaceNode()) {
        if (!position.IsZero())
            node->SetPosition(position);
        if (!scale.IsZero())
            node->SetScale(scale);
    }
    Model* caster = casterModelGiven ? SceneModel(casterModel) : nullptr;
    bool hung = false;
    if (caster != nullptr && !commonSocket.empty()) {
        const int32_t socket = caster->FindSocket(commonSocket.c_str());
        if (socket < 0)
            common::LogError("ERROR: no socket named %s with model %s", commonSocket.c_str(), caster->GetFilename().c_str());
        hung = socket >= 0 && caster->AttachToSocket(effect, static_cast<uint16_t>(socket), -1, 0);
    } else if (caster != nullptr && !commonBone.empty()) {
        auto* skinned = dynamic_cast<ModelSkeletal*>(caster);
        const int32_t bone = skinned != nullptr ? skinned->FindBone(commonBone.c_str()) : -1;
        if (bone < 0)
            common::LogError("ERROR: no bone named %s with model %s", commonBone.c_str(), caster->GetFilename().c_str());
        hung =
            bone >= 0 && skinned->AttachToBone(effect, static_cast<uint16_t>(bone), ModelSkeletal::kBindAll) != nullptr;
    }
    if (!hung)
        scene->AddObject(effect);
    if (Model* connect = SceneModel(connectModel)) {
        const int32_t socket = connectSocket.empty() ? -1 : connect->FindSocket(connectSocket.c_str());
        const int32_t bone = connectBone.empty() ? -1 : connect->FindBone(connectBone.c_str());
        if (!connectSocket.empty() && socket < 0)
            common::LogError("ERROR: no socket named %s with model %s", connectSocket.c_str(), connect->GetFilename().c_str());
        else if (connectSocket.empty() && !connectBone.empty() && bone < 0)
            common::LogError("ERROR: no bone named %s with model %s", connectBone.c_str(), connect->GetFilename().c_str());
        ForEachLeading(*effect, [&](LeadingFxBase& leading) {
            if (socket >= 0)
                leading.EndPosAttach(connect, connect->GetSpaceNode(), socket, true);
            else if (bone >= 0)
                leading.EndPosBoneAttach(connect, connect->GetSpaceNode(), bone, true);
        });
    }
}

}  // namespace zubo::world
