// world.sfx: the script callbacks of an effect's end and reloading an effect from its file.
#include <Python.h>

#include "engine/game/i_game.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/py_callback.h"
#include "engine/world/python/py_sfx.h"
#include "engine/world/python/sfx_end_event.h"
#include "engine/world/python/sfx_members.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/socket_object_mgr.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/space/i_attribute.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace sfx_events {
namespace {

using python::bind::kEndOfTable;

// The effect's queued end event of the callable; null without one.
common::IEvent* FindEndEvent(game::IGame& game, SfxBase& effect, PyObject* callable) {
    SfxEventQuery query(callable);
    game.QueryEvents(&effect, &query);
    return query.Found();
}

PyObject* RegisterEvent(PyObject* self, PyObject* args, PyObject* keywords) {
    static char* names[] = {const_cast<char*>("callback"), const_cast<char*>("data"), const_cast<char*>("multiple"),
                            nullptr};
    SfxBase* effect = GuardedSfx(self);
    if (effect == nullptr)
        return nullptr;
    PyObject* callback = nullptr;
    PyObject* data = Py_None;
    unsigned char multiple = 1;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "|OOb", names, &callback, &data, &multiple))
        return nullptr;
    if (callback == nullptr || PyCallable_Check(callback) == 0) {
        PyErr_SetString(PyExc_TypeError, "Invalid callback");
        return nullptr;
    }
    game::IGame* game = GetWorldServices().game;
    if (game == nullptr)
        Py_RETURN_NONE;
    if (FindEndEvent(*game, *effect, callback) != nullptr) {
        PyErr_SetString(PyExc_TypeError, "do not register same callback for the sfx twice!");
        return nullptr;
    }
    PyObject* arguments = data == Py_None ? PyTuple_Pack(1, self) : PyTuple_Pack(2, self, data);
    if (arguments == nullptr)
        return nullptr;
    const python::PyCallback made(callback, arguments, nullptr);
    Py_DECREF(arguments);
    game->PostEvent(new SfxEndEvent(*effect, made, multiple != 0));
    Py_RETURN_NONE;
}

PyObject* UnregisterEvent(PyObject* self, PyObject* args) {
    SfxBase* effect = GuardedSfx(self);
    if (effect == nullptr)
        return nullptr;
    PyObject* callback = nullptr;
    if (!PyArg_ParseTuple(args, "O", &callback))
        return nullptr;
    game::IGame* game = GetWorldServices().game;
    common::IEvent* found = game != nullptr ? FindEndEvent(*game, *effect, callback) : nullptr;
    if (found != nullptr)
        game->RemoveEvent(found);
    else if (FxGroup* group = AsGroup(*effect))
        common::LogWarning("callback is not registered to this sfx :%s", group->GetFilename().c_str());
    Py_RETURN_FALSE;
}

// The new effect's node takes the old one's place: on the same socket of the same model, else under
// the same parent.
void TakePlace(ISpaceNode& oldNode, SfxBase& made) {
    ISpaceNode* parent = oldNode.GetParent();
    uint16_t index = 0;
    uint16_t part = 0;
    IModel* owner = nullptr;
    uint32_t bindType = 0;
    oldNode.GetBindInfo(&index, &part, &owner, &bindType);
    auto* model = dynamic_cast<Model*>(owner);
    if (model != nullptr && bindType == SocketObjectMgr::kBindToSocket) {
        model->AttachToSocket(&made, index, -1, 0);
        return;
    }
    if (ISpaceNode* node = made.GetSpaceNode())
        parent->AddChild(node, false);
}

// The old node's attributes, flags and local placement on the new one.
void CopyNode(ISpaceNode& from, ISpaceNode& to) {
    if (IAttributeIter* it = from.GetAttributes().CreateIterator()) {
        for (; !it->IsEnd(); it->Next())
            to.GetAttributes().SetAttribute(it->GetName(), it->GetValue());
        it->Release();
    }
    to.SetUserFlag(from.GetUserFlag());
    to.SetScale(from.GetScale());
    to.SetRotation(from.GetRotation());
    to.SetPosition(from.GetPosition());
}

// The file is read again and a new effect takes the old one's handle, place, clock rate, alpha and
// visibility. An effect that cannot be made leaves the old one bound and playing.
PyObject* Reload(PyObject* self, PyObject* args) {
    SfxBase* old = GuardedSfx(self);
    if (old == nullptr)
        return nullptr;
    unsigned char removeCache = 1;
    if (!PyArg_ParseTuple(args, "|b", &removeCache))
        return nullptr;
    ISpaceNode* oldNode = old->GetSpaceNode();
    const std::string fileName = oldNode != nullptr ? oldNode->GetFilename() : old->GetFilename();
    if (removeCache != 0)
        SfxDataMgr::Instance().Forget(fileName.c_str());
    common::AsyncData* data = LoadSfxData(fileName.c_str());
    SfxBase* made =
        data != nullptr ? SfxFactory::Instance().CreateSfxFromData(data, false, SfxBase::kFlagLoopFromData) : nullptr;
    if (data != nullptr)
        data->Release();
    if (made == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "sfx create error!");
        return nullptr;
    }
    // The new placement takes the engine's reference as its node is linked; the old placement's goes
    // here, since the old effect no longer knows the handle.
    const bool placed = oldNode != nullptr && oldNode->GetParent() != nullptr;
    old->SetScriptObject(nullptr);
    RebindSfx(self, *made);
    if (placed) {
        TakePlace(*oldNode, *made);
        Py_DECREF(self);
    }
    if (oldNode != nullptr && made->GetSpaceNode() != nullptr)
        CopyNode(*oldNode, *made->GetSpaceNode());
    made->SetFrameRate(old->GetFrameRate());
    made->SetAlphaPercent(old->GetAlphaPercent());
    made->SetVisible(old->IsVisible(), false, false);
    made->SetScriptCreated(old->IsScriptCreated());
    if (oldNode != nullptr)
        oldNode->Release();
    else
        old->Release();
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {
    {"register_event", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&RegisterEvent)),
     METH_VARARGS | METH_KEYWORDS,
     "register_event(callback, data = None, multiple = True): callback(sfx[, data]) once the effect has shut down; "
     "every pass while it stays so when multiple."},
    {"unregister_event", &UnregisterEvent, METH_VARARGS,
     "unregister_event(callback): takes the callback's end event away; False."},
    {"reload", &Reload, METH_VARARGS,
     "reload(remove_cache = True): reads the effect file again and plays the new effect in the old one's place."},
    kEndOfTable,
};

}  // namespace
}  // namespace sfx_events

const PyMethodDef* SfxEventMethods() { return sfx_events::g_methods; }

}  // namespace zubo::world
