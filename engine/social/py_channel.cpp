/*
 * Exposes a channel to scripts as a Python 2 type, with its texts and states as read-only
 * properties and its callbacks as writable ones. ReadyChannelType must succeed before
 * NewChannelObject wraps a channel; getters and setters that need the channel then ask
 * ChannelOwner::Find for it. A failing getter returns null and a failing setter -1, with a Python
 * exception set. A callback is kept in two places, as a weak proxy in the object for reading back
 * and in the listener, and setting one updates both.
 */
#include "engine/social/py_channel.h"

#include <cstring>

#include "engine/python/i_script_factory.h"
#include "engine/python/type_object_init.h"
#include "engine/social/social_services.h"

namespace zubo::social {

namespace {

constexpr const char kInvalidChannel[] = "Invalid Channel";

// Unchecked: it fits only objects of this type, which Python's property descriptors verify before
// calling a getter or setter.
ChannelObject* AsChannel(PyObject* self) { return reinterpret_cast<ChannelObject*>(self); }

PyObject* Text(const char* text) { return PyString_FromString(text != nullptr ? text : ""); }

template <const char* (IChannel::*Get)()>
PyObject* TextProperty(PyObject* self, void*) {
    IChannel* channel = ChannelOwner::Find(self);
    return channel != nullptr ? Text((channel->*Get)()) : nullptr;
}

template <bool (IChannel::*Get)()>
PyObject* BoolProperty(PyObject* self, void*) {
    IChannel* channel = ChannelOwner::Find(self);
    return channel != nullptr ? PyBool_FromLong((channel->*Get)() ? 1 : 0) : nullptr;
}

// Answers without looking for the channel, so it works even on an object that has none.
PyObject* OverseaChs(PyObject*, void*) { Py_RETURN_FALSE; }

template <ChannelCallback Which>
PyObject* CallbackProperty(PyObject* self, void*) {
    if (ChannelOwner::Find(self) == nullptr) {
        return nullptr;
    }
    PyObject* proxy = AsChannel(self)->callbacks[static_cast<size_t>(Which)];
    // The proxy is unwrapped, so scripts get back the object itself, or None once it has died. The
    // reference is borrowed, hence the increment below.
    PyObject* callable = proxy != nullptr ? PyWeakref_GetObject(proxy) : Py_None;
    Py_INCREF(callable);
    return callable;
}

// A value that takes no weak reference gets no proxy; the listener still keeps it.
template <ChannelCallback Which>
int SetCallbackProperty(PyObject* self, PyObject* value, void*) {
    if (ChannelOwner::Find(self) == nullptr) {
        return -1;
    }
    PyObject*& proxy = AsChannel(self)->callbacks[static_cast<size_t>(Which)];
    // The old callback leaves the object and the listener before the new value is looked at, so
    // assigning None and using del need no more than this.
    Py_CLEAR(proxy);
    const std::shared_ptr<PyChannelListener> listener = GetSocialServices().listener;
    if (listener != nullptr) {
        listener->SetCallback(Which, nullptr);
    }
    if (value == nullptr || value == Py_None) {
        return 0;
    }
    proxy = PyWeakref_NewProxy(value, nullptr);
    if (proxy == nullptr) {
        // Returning 0 with an exception still pending would break Python's setter protocol.
        // Without a proxy the property reads back as None.
        PyErr_Clear();
    }
    if (listener != nullptr) {
        listener->SetCallback(Which, reinterpret_cast<script::ScriptObject*>(value));
    }
    return 0;
}

PyObject* PriceLocaleIds(PyObject* self, void*) {
    IChannel* channel = ChannelOwner::Find(self);
    if (channel == nullptr) {
        return nullptr;
    }
    char** ids = channel->GetPriceLocaleIds();
    if (ids == nullptr || ids[0] == nullptr) {
        Py_RETURN_NONE;
    }
    script::IScriptFactory* factory = script::GetScriptFactory();
    if (factory == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "no script factory");
        return nullptr;
    }
    int32_t count = 0;
    // The array carries no length, so the null at its end is what counts: two texts and a null
    // give 2.
    while (ids[count] != nullptr) {
        ++count;
    }
    script::ScriptObject* tuple = factory->NewSequence(count, 0);
    for (int32_t i = 0; tuple != nullptr && i < count; ++i) {
        factory->SetSequenceItem(tuple, i, factory->NewString(ids[i]));
    }
    return reinterpret_cast<PyObject*>(tuple);
}

// None, an empty tuple or a tuple of str; anything else fails and keeps the stored ids.
int SetPriceLocaleIds(PyObject* self, PyObject* value, void*) {
    IChannel* channel = ChannelOwner::Find(self);
    if (channel == nullptr) {
        return -1;
    }
    if (value == nullptr) {
        PyErr_SetString(PyExc_AttributeError, "can't delete attribute price_locale_ids");
        return -1;
    }
    // Both forms store null, so an assigned empty tuple reads back as None.
    if (value == Py_None || (PyTuple_Check(value) && PyTuple_GET_SIZE(value) == 0)) {
        channel->SetPriceLocaleIds(nullptr);
        return 0;
    }
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "price_locale_ids must be None or a tuple of str");
        return -1;
    }
    const Py_ssize_t count = PyTuple_GET_SIZE(value);
    // All items are checked before anything is allocated, so a bad one leaves nothing to free.
    for (Py_ssize_t i = 0; i < count; ++i) {
        if (!PyString_Check(PyTuple_GET_ITEM(value, i))) {
            PyErr_SetString(PyExc_TypeError, "price_locale_ids must be None or a tuple of str");
            return -1;
        }
    }
    // The trailing () zeroes the slots, which gives the array its end mark: two ids take three
    // slots, the last staying null.
    auto** ids = new char*[static_cast<size_t>(count) + 1]();
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PyTuple_GET_ITEM(value, i);
        const size_t size = static_cast<size_t>(PyString_GET_SIZE(item));
        ids[i] = new char[size + 1];
        // Python keeps a zero byte after a str's data, so size + 1 brings the terminator along:
        // "abc" copies 4 bytes.
        std::memcpy(ids[i], PyString_AS_STRING(item), size + 1);
    }
    // From here the channel owns the array and frees it with delete[].
    channel->SetPriceLocaleIds(ids);
    return 0;
}

template <ChannelCallback Which>
constexpr PyGetSetDef Callback(const char* name) {
    // Each callback gets a getter and setter of its own at compile time, so the closure slot stays
    // null.
    return {const_cast<char*>(name), &CallbackProperty<Which>, &SetCallbackProperty<Which>, nullptr, nullptr};
}

// Rows without a setter are read-only to scripts. Python reads the table up to the all-null row
// and keeps pointing at the rows, so the table must outlive the type.
PyGetSetDef g_properties[] = {
    {const_cast<char*>("is_init"), &BoolProperty<&IChannel::IsInit>, nullptr, nullptr, nullptr},
    {const_cast<char*>("is_login"), &BoolProperty<&IChannel::IsLogin>, nullptr, nullptr, nullptr},
    {const_cast<char*>("name"), &TextProperty<&IChannel::GetName>, nullptr, nullptr, nullptr},
    {const_cast<char*>("available_pay_channels"), &TextProperty<&IChannel::GetAvailablePayChannels>, nullptr, nullptr,
     nullptr},
    {const_cast<char*>("distribution_channel"), &TextProperty<&IChannel::GetDistributionChannel>, nullptr, nullptr,
     nullptr},
    {const_cast<char*>("sdk_version"), &TextProperty<&IChannel::GetSdkVersion>, nullptr, nullptr, nullptr},
    {const_cast<char*>("udid"), &TextProperty<&IChannel::GetUdid>, nullptr, nullptr, nullptr},
    {const_cast<char*>("platform"), &TextProperty<&IChannel::GetPlatform>, nullptr, nullptr, nullptr},
    Callback<ChannelCallback::kInitSdk>("init_sdk_callback"),
    Callback<ChannelCallback::kLeaveSdk>("leave_sdk_callback"),
    Callback<ChannelCallback::kLogin>("login_callback"),
    Callback<ChannelCallback::kLogout>("logout_callback"),
    Callback<ChannelCallback::kWebView>("web_view_callback"),
    Callback<ChannelCallback::kManagerViewClose>("manager_view_close_callback"),
    Callback<ChannelCallback::kOrder>("order_callback"),
    Callback<ChannelCallback::kIsPexenUpdated>("is_pexen_updated_callback"),
    {const_cast<char*>("price_locale_ids"), &PriceLocaleIds, &SetPriceLocaleIds, nullptr, nullptr},
    Callback<ChannelCallback::kShare>("share_callback"),
    Callback<ChannelCallback::kCodeScan>("code_scan_callback"),
    Callback<ChannelCallback::kExitApp>("exit_app_callback"),
    Callback<ChannelCallback::kDownload>("download_callback"),
    Callback<ChannelCallback::kRealnameVerify>("realname_verify_callback"),
    Callback<ChannelCallback::kRealExtendFunc>("real_extend_func_callback"),
    Callback<ChannelCallback::kFyrosProbe>("fyros_probe_callback"),
    Callback<ChannelCallback::kFyrosHarbor>("fyros_harbor_callback"),
    Callback<ChannelCallback::kFyrosQos>("fyros_qos_callback"),
    {const_cast<char*>("oversea_chs"), &OverseaChs, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* Describe(PyObject* self) {
    // Read directly, as Find would set an exception while a text is still returned.
    IChannel* channel = AsChannel(self)->channel;
    return Text(channel != nullptr ? channel->GetName() : kInvalidChannel);
}

// The channel logs out when its script object goes.
void Deallocate(PyObject* self) {
    ChannelObject* object = AsChannel(self);
    if (object->channel != nullptr) {
        object->channel->Logout();
    }
    for (PyObject*& proxy : object->callbacks) {
        Py_CLEAR(proxy);
    }
    Py_TYPE(self)->tp_free(self);
}

PyTypeObject g_type;

}  // namespace

IChannel* ChannelOwner::Find(PyObject* self) {
    IChannel* channel = self != nullptr ? AsChannel(self)->channel : nullptr;
    if (channel == nullptr) {
        // Callers need only return their failure value, since the exception is set here.
        PyErr_SetString(PyExc_RuntimeError, kInvalidChannel);
    }
    return channel;
}

PyTypeObject* ReadyChannelType() {
    // Filled once: a second set-up must not clear a type that objects use.
    static const bool filled = [] {
        python::InitTypeObject(g_type, "social.channel", sizeof(ChannelObject));
        // Without the base-type flag, scripts cannot subclass the type.
        g_type.tp_flags = Py_TPFLAGS_DEFAULT;
        g_type.tp_dealloc = &Deallocate;
        g_type.tp_repr = &Describe;
        g_type.tp_str = &Describe;
        g_type.tp_doc = "The platform channel; use social.get_channel() to get it.";
        g_type.tp_methods = ChannelMethods();
        g_type.tp_getset = g_properties;
        // An object that scripts create by calling the type has a zeroed channel pointer, so Find
        // fails on it.
        g_type.tp_new = PyType_GenericNew;
        return true;
    }();
    return filled && PyType_Ready(&g_type) == 0 ? &g_type : nullptr;
}

PyObject* NewChannelObject(IChannel* channel) {
    // Needs ReadyChannelType first, which sees to tp_alloc. The memory comes zeroed, so the
    // callback slots start null.
    PyObject* made = g_type.tp_alloc(&g_type, 0);
    if (made != nullptr) {
        AsChannel(made)->channel = channel;
    }
    return made;
}

}  // namespace zubo::social
