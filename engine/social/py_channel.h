#pragma once

// The script type social.channel: an object points to the process's one channel (or, made by
// calling the type, to none: then its methods and properties raise RuntimeError "Invalid
// Channel") and keeps weak proxies of the 17 callbacks, whose strong holders the channel
// listener keeps. Main thread only.
#include <Python.h>

#include "engine/social/i_channel.h"
#include "engine/social/py_channel_listener.h"

namespace zubo::social {

struct ChannelObject {
    PyObject_HEAD IChannel* channel;
    PyObject* callbacks[kChannelCallbackCount];
};

// The type, readied once; false with the script exception set.
PyTypeObject* ReadyChannelType();

// A new object of the type over the channel, without callbacks; null with the exception set.
PyObject* NewChannelObject(IChannel* channel);

// The owner of the type's methods: the object's channel, looked for before the arguments are
// read.
struct ChannelOwner {
    using Native = IChannel;
    static constexpr bool kFindFirst = true;
    static IChannel* Find(PyObject* self);
};

// The method table, ended by an empty entry.
PyMethodDef* ChannelMethods();

}  // namespace zubo::social
