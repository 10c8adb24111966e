// The script type "Animator": its methods and its attribute.
#include <Python.h>

#include <initializer_list>
#include <string>

#include "engine/python/script_conversions.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/anim_parameters.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_animation_node.h"

namespace zubo::world {
namespace {

// Null when self holds something other than an Animator: FromScript gives the shared base and the
// cast tests the class.
Animator* AnimatorOf(PyObject* self) { return dynamic_cast<Animator*>(python::PyObjectPlus::FromScript(self)); }

// Gives null after setting the error, so a method can return the call itself. The path goes last:
// callers end their message where it is to follow.
PyObject* RaiseWithPath(const std::string& message, const Animator& animator) {
    PyErr_SetString(PyExc_Exception, (message + animator.treePath).c_str());
    return nullptr;
}

PyObject* NoTree(const Animator& animator) {
    return RaiseWithPath("[Animator] There is no animation tree. (AssetPath: ", animator);
}

// A call made from a node's callable while the tree is being set, activated or deactivated.
PyObject* TreeBeingSet(const char* method) {
    // A RuntimeError, so scripts can tell a call at the wrong moment from a missing tree, which
    // raises a plain Exception.
    PyErr_Format(PyExc_RuntimeError, "%s: the animation tree is being set.", method);
    return nullptr;
}

// Text arguments, count between minimum and the names given; false with the error set.
bool ParseTexts(PyObject* args, const char* method, size_t minimum, std::initializer_list<std::string*> out) {
    // PyTuple_GET_SIZE does not check its argument: args must be the tuple that a METH_VARARGS
    // method gets.
    const auto count = static_cast<size_t>(PyTuple_GET_SIZE(args));
    if (count < minimum || count > out.size()) {
        python::Script::raiseArgumentError(method, static_cast<int>(minimum), static_cast<int>(out.size()),
                                           {"str", "str", "str"});
        return false;
    }
    size_t i = 0;
    for (std::string* text : out) {
        // An optional text that was not given keeps what the caller put there: CreateNode with a
        // type alone leaves the name empty. Texts before a failing one have been written already.
        if (i < count &&
            python::Script::setData(PyTuple_GET_ITEM(args, static_cast<Py_ssize_t>(i)), *text, "name") < 0) {
            return false;
        }
        ++i;
    }
    return true;
}

PyObject* NodeResult(IAnimationNode* node) {
    // A null node becomes None, which suits lookups where finding nothing is no error.
    return python::Script::toPython(node != nullptr ? node->GetScriptObject() : Py_None);
}

PyObject* CreateNode(PyObject* self, PyObject* args) {
    std::string type;
    std::string name;
    if (!ParseTexts(args, "CreateNode", 1, {&type, &name})) {
        return nullptr;
    }
    IAnimationNode* node = AnimatorOf(self)->CreateNode(type, name);
    // The animator logs an unknown type and gives null; this turns it into a ValueError for the
    // script.
    if (node == nullptr) {
        PyErr_SetString(PyExc_ValueError, ("[Animator] Invalid node type: " + type).c_str());
        return nullptr;
    }
    return NodeResult(node);
}

PyObject* SetAnimationTree(PyObject* self, PyObject* args) {
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    if (count < 1 || count > 2) {
        return python::Script::raiseArgumentError("SetAnimationTree", 1, 2, {"IAnimationNode *", "bool"});
    }
    PyObject* given = PyTuple_GET_ITEM(args, 0);
    IAnimationNode* node = nullptr;
    // None goes on as a null node, while another object must be a node or the call fails before
    // the animator is touched.
    if (given != Py_None) {
        node = dynamic_cast<IAnimationNode*>(TreeObjectOf(given, AnimationNodeType()));
        if (node == nullptr) {
            PyErr_SetString(PyExc_TypeError, "node must be set to a IAnimationNode");
            return nullptr;
        }
    }
    // With one argument the tree is activated as well.
    bool activate = true;
    if (count == 2 && python::Script::setData(PyTuple_GET_ITEM(args, 1), activate, "activate") < 0) {
        return nullptr;
    }
    // False has one cause here, a call from a node's callable during a walk, so the busy error
    // fits without asking IsSettingTree.
    if (!AnimatorOf(self)->SetAnimationTree(node, activate)) {
        return TreeBeingSet("SetAnimationTree");
    }
    Py_RETURN_NONE;
}

PyObject* ActivateAnimationTree(PyObject* self, PyObject*) {
    Animator& animator = *AnimatorOf(self);
    if (!animator.ActivateAnimationTree()) {
        // False has two causes here. A call refused during a walk runs inside that walk, so the
        // counter behind IsSettingTree is still above 0; otherwise the tree is missing.
        return animator.IsSettingTree() ? TreeBeingSet("ActivateAnimationTree") : NoTree(animator);
    }
    Py_RETURN_NONE;
}

PyObject* DeactivateAnimationTree(PyObject* self, PyObject*) {
    Animator& animator = *AnimatorOf(self);
    // Tells the two causes of false apart in the same way as ActivateAnimationTree.
    if (!animator.DeactivateAnimationTree()) {
        return animator.IsSettingTree() ? TreeBeingSet("DeactivateAnimationTree") : NoTree(animator);
    }
    Py_RETURN_NONE;
}

PyObject* Reset(PyObject* self, PyObject*) {
    Animator& animator = *AnimatorOf(self);
    if (!animator.Reset()) {
        return NoTree(animator);
    }
    Py_RETURN_NONE;
}

PyObject* IsAnimationTreeActive(PyObject* self, PyObject*) {
    return python::Script::toPython(AnimatorOf(self)->IsAnimationTreeActive());
}

PyObject* HasAnimationTree(PyObject* self, PyObject*) {
    return python::Script::toPython(AnimatorOf(self)->HasAnimationTree());
}

PyObject* AddParameter(PyObject* self, PyObject* args) {
    std::string type;
    std::string name;
    std::string value;
    // The default is text whatever the type: "0.5" for a Float, "True" or "False" for a Bool or
    // Trigger.
    if (!ParseTexts(args, "AddParameter", 3, {&type, &name, &value})) {
        return nullptr;
    }
    // Null covers a bad type and a bad default alike, so the message shows all three texts.
    if (AnimatorOf(self)->AddParameter(type, name, value) == nullptr) {
        PyErr_SetString(PyExc_ValueError,
                        ("[Animator] Invalid param: " + name + " <Type: " + type + ", Value: " + value + ">").c_str());
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* SetAnimTreeControlled(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 1) {
        return python::Script::raiseArgumentError("SetAnimTreeControlled", 1, 1, {"bool"});
    }
    bool flag = false;
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), flag, "flag") < 0) {
        return nullptr;
    }
    // Only the flag changes: no tree is set, activated or stopped here. It decides whether the
    // animator's update runs the tree or the model's own blending.
    AnimatorOf(self)->treeControlled = flag;
    Py_RETURN_NONE;
}

// The parameter of that name and kind; null with the Exception set (the warning only when the
// name names none).
template <typename Kind>
Kind* TypedParameter(Animator& animator, const std::string& name, const char* message) {
    // The cast gives null for an unknown name and for a parameter of another kind, so both raise
    // the same message.
    auto* kind = dynamic_cast<Kind*>(animator.GetParameter(name));
    if (kind == nullptr) {
        RaiseWithPath(message + name + " (AssetPath: ", animator);
    }
    return kind;
}

// One name and, for the setters, one value.
template <typename Value>
bool ParseNameAndValue(PyObject* args, const char* method, const char* typeWord, std::string& name, Value* value) {
    // A null value pointer marks a getter, which takes the name alone; with a pointer, exactly two
    // arguments are needed.
    const Py_ssize_t wanted = value != nullptr ? 2 : 1;
    if (PyTuple_GET_SIZE(args) != wanted) {
        python::Script::raiseArgumentError(method, static_cast<int>(wanted), static_cast<int>(wanted),
                                           {"str", typeWord});
        return false;
    }
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), name, "name") < 0) {
        return false;
    }
    // A failed conversion gives a negative number, so 0 here means that the value has been
    // written.
    return value == nullptr || python::Script::setData(PyTuple_GET_ITEM(args, 1), *value, "value") == 0;
}

// Shared body of SetInt, SetFloat and SetBool. Both arguments are converted before the parameter
// is looked up, so a wrong value leaves it unchanged and is reported even when the name is
// unknown.
template <typename Kind, typename Value>
PyObject* SetTyped(PyObject* self, PyObject* args, const char* method, const char* word, const char* message) {
    std::string name;
    Value value{};
    if (!ParseNameAndValue(args, method, word, name, &value)) {
        return nullptr;
    }
    Kind* parameter = TypedParameter<Kind>(*AnimatorOf(self), name, message);
    if (parameter == nullptr) {
        return nullptr;
    }
    parameter->SetValue(value);
    Py_RETURN_NONE;
}

template <typename Kind, typename Value>
PyObject* GetTyped(PyObject* self, PyObject* args, const char* method, const char* word, const char* message) {
    std::string name;
    // The value type is written out because nullptr gives the compiler nothing to deduce it from.
    if (!ParseNameAndValue<Value>(args, method, word, name, nullptr)) {
        return nullptr;
    }
    Kind* parameter = TypedParameter<Kind>(*AnimatorOf(self), name, message);
    // Null passes on the exception that TypedParameter has set.
    return parameter != nullptr ? python::Script::toPython(parameter->GetValue()) : nullptr;
}

PyObject* SetInt(PyObject* self, PyObject* args) {
    return SetTyped<IntParameter, int32_t>(self, args, "SetInt", "int", "[Animator] Can't find Int Param: ");
}
PyObject* GetInt(PyObject* self, PyObject* args) {
    return GetTyped<IntParameter, int32_t>(self, args, "GetInt", "int", "[Animator] Can't find Int Param: ");
}
PyObject* SetFloat(PyObject* self, PyObject* args) {
    return SetTyped<FloatParameter, float>(self, args, "SetFloat", "float", "[Animator] Can't find FloatParam: ");
}
PyObject* GetFloat(PyObject* self, PyObject* args) {
    return GetTyped<FloatParameter, float>(self, args, "GetFloat", "float", "[Animator] Can't find Float Param: ");
}
PyObject* SetBool(PyObject* self, PyObject* args) {
    return SetTyped<BoolParameter, bool>(self, args, "SetBool", "bool", "[Animator] Can't find BoolParam: ");
}
PyObject* GetBool(PyObject* self, PyObject* args) {
    return GetTyped<BoolParameter, bool>(self, args, "GetBool", "bool", "[Animator] Can't find BoolParam: ");
}
PyObject* GetTrigger(PyObject* self, PyObject* args) {
    return GetTyped<TriggerParameter, bool>(self, args, "GetTrigger", "bool", "[Animator] Can't find TriggerParam: ");
}

// SetTrigger and ResetTrigger: the trigger of the one name argument.
TriggerParameter* TriggerOf(PyObject* self, PyObject* args, const char* method) {
    std::string name;
    // A trigger takes no value from the script: SetTrigger stores true and ResetTrigger false, so
    // the name is the single argument.
    if (!ParseNameAndValue<bool>(args, method, "bool", name, nullptr)) {
        return nullptr;
    }
    return TypedParameter<TriggerParameter>(*AnimatorOf(self), name, "[Animator] Can't find TriggerParam: ");
}

PyObject* SetTrigger(PyObject* self, PyObject* args) {
    TriggerParameter* trigger = TriggerOf(self, args, "SetTrigger");
    if (trigger == nullptr) {
        return nullptr;
    }
    trigger->SetValue(true);
    Py_RETURN_NONE;
}

PyObject* ResetTrigger(PyObject* self, PyObject* args) {
    TriggerParameter* trigger = TriggerOf(self, args, "ResetTrigger");
    if (trigger == nullptr) {
        return nullptr;
    }
    // Stores false whatever the trigger's default is, while ResetParameter goes back to the
    // default, which may be true.
    trigger->SetValue(false);
    Py_RETURN_NONE;
}

PyObject* ResetParameter(PyObject* self, PyObject* args) {
    std::string name;
    if (!ParseTexts(args, "ResetParameter", 1, {&name})) {
        return nullptr;
    }
    // An unknown name is no error to the script: GetParameter warns and the method still returns
    // None.
    if (BaseParameter* parameter = AnimatorOf(self)->GetParameter(name)) {
        parameter->ResetToDefault();
    }
    Py_RETURN_NONE;
}

PyObject* GetSpeed(PyObject* self, PyObject*) {
    Animator& animator = *AnimatorOf(self);
    // The speed is the root node's timeScale and not a value of the animator, so it needs a tree,
    // and another root brings its own speed.
    if (animator.GetRoot() == nullptr) {
        return NoTree(animator);
    }
    return python::Script::toPython(animator.GetRoot()->timeScale);
}

PyObject* SetSpeed(PyObject* self, PyObject* args) {
    if (PyTuple_GET_SIZE(args) != 1) {
        return python::Script::raiseArgumentError("SetSpeed", 1, 1, {"Float"});
    }
    float speed = 0.0f;
    // A wrong argument is reported first, even when there is no tree.
    if (python::Script::setData(PyTuple_GET_ITEM(args, 0), speed, "speed") < 0) {
        return nullptr;
    }
    Animator& animator = *AnimatorOf(self);
    if (animator.GetRoot() == nullptr) {
        return NoTree(animator);
    }
    // For a blend as root, 2.0 doubles the time factor its children get, as BlendNode::Update
    // multiplies it into what it passes down.
    animator.GetRoot()->timeScale = speed;
    Py_RETURN_NONE;
}

PyObject* GetRootNode(PyObject* self, PyObject*) {
    IAnimationNode* root = AnimatorOf(self)->GetRoot();
    return root != nullptr ? NodeResult(root) : nullptr;
}

PyObject* GetNodes(PyObject* self, PyObject*) {
    // The tuple is a snapshot: nodes created later are not in it.
    const auto& nodes = AnimatorOf(self)->GetNodes();
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i) {
        // PyTuple_SET_ITEM takes over the reference that NodeResult returns, so nothing is
        // released here.
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), NodeResult(nodes[i]));
    }
    return tuple;
}

PyObject* Find(PyObject* self, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name)) {
        // Replaces the error that PyArg_ParseTuple has set.
        PyErr_SetString(PyExc_TypeError, "[Animator] Find: Argument parsing error.");
        return nullptr;
    }
    // An unknown name gives None after the animator's warning, unlike FindParameter, which raises.
    return NodeResult(AnimatorOf(self)->Find(name));
}

PyObject* FindParameter(PyObject* self, PyObject* args) {
    std::string name;
    if (!ParseTexts(args, "FindParameter", 1, {&name})) {
        return nullptr;
    }
    Animator& animator = *AnimatorOf(self);
    // Asks the table itself instead of GetParameter, which would add its warning to the error
    // logged here.
    BaseParameter* parameter = animator.GetParameters().FindParameter(name);
    if (parameter == nullptr) {
        common::LogError("%s", ("[Animator] Can't find param: " + name + " (AssetPath: " + animator.treePath).c_str());
        return RaiseWithPath("[Animator] Can't find param: " + name + " (AssetPath: ", animator);
    }
    return python::Script::toPython(parameter->GetScriptObject());
}

PyObject* SetStateLeaveCallback(PyObject* self, PyObject* callable) {
    // METH_O hands over the one argument itself, not a tuple. None is let through and clears the
    // callable by way of null.
    if (callable != Py_None && PyCallable_Check(callable) == 0) {
        PyErr_SetString(PyExc_TypeError, "Argument callable is not a python callable.");
        return nullptr;
    }
    AnimatorOf(self)->SetStateLeaveCallable(callable == Py_None ? nullptr : callable);
    Py_RETURN_NONE;
}

PyObject* GetAnimatorFileName(PyObject* self, PyObject*) {
    return python::Script::toPython(AnimatorOf(self)->fileName);
}

PyObject* PrintTree(PyObject* self, PyObject*) {
    Animator& animator = *AnimatorOf(self);
    if (!animator.HasAnimationTree()) {
        return NoTree(animator);
    }
    animator.PrintTree();
    Py_RETURN_NONE;
}

// The flag sets what the second argument is: a tuple for METH_VARARGS, null for METH_NOARGS, the
// object itself for METH_O. A flag that does not match its function breaks the unchecked tuple
// reads. The null entry ends the list.
PyMethodDef g_animatorMethods[] = {
    {"CreateNode", CreateNode, METH_VARARGS, nullptr},
    {"SetAnimationTree", SetAnimationTree, METH_VARARGS, nullptr},
    {"ActivateAnimationTree", ActivateAnimationTree, METH_NOARGS, nullptr},
    {"DeactivateAnimationTree", DeactivateAnimationTree, METH_NOARGS, nullptr},
    {"Reset", Reset, METH_NOARGS, nullptr},
    {"IsAnimationTreeActive", IsAnimationTreeActive, METH_NOARGS, nullptr},
    {"HasAnimationTree", HasAnimationTree, METH_NOARGS, nullptr},
    {"AddParameter", AddParameter, METH_VARARGS, nullptr},
    {"SetAnimTreeControlled", SetAnimTreeControlled, METH_VARARGS, nullptr},
    {"SetInt", SetInt, METH_VARARGS, nullptr},
    {"GetInt", GetInt, METH_VARARGS, nullptr},
    {"SetFloat", SetFloat, METH_VARARGS, nullptr},
    {"GetFloat", GetFloat, METH_VARARGS, nullptr},
    {"SetBool", SetBool, METH_VARARGS, nullptr},
    {"GetBool", GetBool, METH_VARARGS, nullptr},
    {"SetTrigger", SetTrigger, METH_VARARGS, nullptr},
    {"GetTrigger", GetTrigger, METH_VARARGS, nullptr},
    {"ResetTrigger", ResetTrigger, METH_VARARGS, nullptr},
    {"ResetParameter", ResetParameter, METH_VARARGS, nullptr},
    {"GetSpeed", GetSpeed, METH_NOARGS, nullptr},
    {"SetSpeed", SetSpeed, METH_VARARGS, nullptr},
    {"GetRootNode", GetRootNode, METH_NOARGS, nullptr},
    {"GetNodes", GetNodes, METH_NOARGS, nullptr},
    {"Find", Find, METH_VARARGS, nullptr},
    {"FindParameter", FindParameter, METH_VARARGS, nullptr},
    {"SetStateLeaveCallback", SetStateLeaveCallback, METH_O, nullptr},
    {"GetAnimatorFileName", GetAnimatorFileName, METH_NOARGS, nullptr},
    {"PrintTree", PrintTree, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The hooks are registered for the Animator type alone, so they cast without a test.
PyObject* GetTreePath(python::PyObjectPlus& self) {
    return python::Script::toPython(static_cast<Animator&>(self).treePath);
}
// Stores the text and loads no tree; errors raised later show the new path.
int SetTreePath(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, static_cast<Animator&>(self).treePath, "treePath");
}

PyTypeObject g_animatorType;

}  // namespace

// Collectable: its nodes' callables may refer back to it.
PyTypeObject* AnimatorType() {
    return MakeCollectableTreeType(g_animatorType, "Animator", sizeof(Animator), nullptr, g_animatorMethods,
                                   {{"treePath", GetTreePath, SetTreePath}});
}

}  // namespace zubo::world
