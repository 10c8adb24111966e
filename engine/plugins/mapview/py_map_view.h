#pragma once

// The script type mapview.mapview: each object holds one map view (a heap-held shared pointer to it,
// null when its __init__ failed or never ran) and the data-provider object its first successful
// fetch_data_provider made. An object without a view answers None and changes nothing. Main thread,
// interpreter lock held.

#include <Python.h>

#include <memory>

namespace zubo::mapview {

class IMapView;

struct MapViewObject {
    PyObject_HEAD std::shared_ptr<IMapView>* holder;
    PyObject* provider;
};

// The type, readied on the first call; null with the script exception set.
PyTypeObject* ReadyMapViewType();

}  // namespace zubo::mapview
