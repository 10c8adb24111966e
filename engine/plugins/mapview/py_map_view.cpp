#include "engine/plugins/mapview/py_map_view.h"

#include <new>

#include "engine/gl/gl_interface.h"
#include "engine/plugins/mapview/i_map_view.h"
#include "engine/plugins/mapview/mapview_docs.h"
#include "engine/plugins/mapview/mapview_plugin.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/dyntex_module.h"
#include "engine/python/type_object_init.h"
#include "engine/zbdyntex/frame_provider.h"
#include "engine/zbdyntex/i_data_provider.h"

namespace zubo::mapview {

namespace {

using python::bind::kEndOfProperties;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

constexpr char kTypeName[] = "mapview.mapview";

MapViewObject* As(PyObject* self) { return reinterpret_cast<MapViewObject*>(self); }

IMapView* ViewOf(MapViewObject& object) { return object.holder != nullptr ? object.holder->get() : nullptr; }

// Every call finds the object itself: one without a view answers None on its own.
struct ObjectOwner {
    using Native = MapViewObject;
    static constexpr bool kFindFirst = true;
    static MapViewObject* Find(PyObject* self) { return As(self); }
};

void DropView(MapViewObject* object) {
    delete object->holder;
    object->holder = nullptr;
    Py_CLEAR(object->provider);
}

// The constructor's arguments are not looked at.
int Initialise(PyObject* self, PyObject*, PyObject*) {
    MapViewObject* object = As(self);
    DropView(object);
    std::shared_ptr<IMapView> view = ZBMapViewPlugin::Instance()->CreateMapView();
    if (view != nullptr) {
        object->holder = new (std::nothrow) std::shared_ptr<IMapView>(std::move(view));
    }
    if (object->holder == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "mapview.mapview.init failed");
        return -1;
    }
    return 0;
}

void Deallocate(PyObject* self) {
    DropView(As(self));
    Py_TYPE(self)->tp_free(self);
}

PyObject* Describe(PyObject*) { return PyString_FromString(kTypeName); }

PyObject* FetchDataProvider(MapViewObject& object) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    if (object.provider != nullptr) {
        Py_INCREF(object.provider);
        return object.provider;
    }
    const int32_t type =
        gl::GetGLInterfaceKind() == gl::GLInterfaceKind::None ? dyntex::kProviderTypeDX9 : dyntex::kProviderTypePBO;
    std::shared_ptr<dyntex::IDataProvider> provider = view->GetDataProvider(type);
    if (provider == nullptr) {
        Py_RETURN_NONE;
    }
    python::InitDyntexModule();
    PyObject* made = python::NewDataProvider(std::move(provider));
    if (made == nullptr) {
        return nullptr;
    }
    object.provider = made;
    Py_INCREF(made);
    return made;
}

PyObject* LocationToPixel(MapViewObject& object, double latitude, double longitude) {
    IMapView* view = ViewOf(object);
    float x = 0.0f;
    float y = 0.0f;
    if (view == nullptr || !view->LocationToPixel(GeoCoord{latitude, longitude, 0.0}, &x, &y)) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(ff)", x, y);
}

PyObject* PixelToLocation(MapViewObject& object, float x, float y) {
    IMapView* view = ViewOf(object);
    GeoCoord location;
    if (view == nullptr || !view->PixelToLocation(x, y, &location)) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(dd)", location.latitude, location.longitude);
}

PyObject* ToParentPixel(MapViewObject& object, float x, float y) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    float px = 0.0f;
    float py = 0.0f;
    view->ToParentPixel(x, y, &px, &py);
    return Py_BuildValue("(ff)", px, py);
}

PyObject* FromParentPixel(MapViewObject& object, float px, float py) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    float x = 0.0f;
    float y = 0.0f;
    view->FromParentPixel(px, py, &x, &y);
    return Py_BuildValue("(ff)", x, y);
}

void SetStyle(MapViewObject& object, const char* style, const char* second, const char* third) {
    if (IMapView* view = ViewOf(object)) {
        view->SetStyle(style, second, third);
    }
}

void SetMapStyle(MapViewObject& object, const char* styleId) {
    if (IMapView* view = ViewOf(object)) {
        view->SetMapStyle(styleId);
    }
}

void SetPolylines(MapViewObject& object, const char* text) {
    if (IMapView* view = ViewOf(object)) {
        view->SetPolylines(text);
    }
}

void EnableFeature(MapViewObject& object, int feature, unsigned char enabled) {
    if (IMapView* view = ViewOf(object)) {
        view->EnableFeature(feature, enabled != 0);
    }
}

void SetBuildingInfo(MapViewObject& object, const char* first, const char* second, int third, int fourth) {
    if (IMapView* view = ViewOf(object)) {
        view->SetBuildingInfo(first, second, third, fourth);
    }
}

// A text of the view, or None without one.
template <std::string (IMapView::*Get)()>
PyObject* Text(MapViewObject& object) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    const std::string text = (view->*Get)();
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

template <std::string (IMapView::*Get)(float, float)>
PyObject* TextAt(MapViewObject& object, float x, float y) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    const std::string text = (view->*Get)(x, y);
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

void SetSkipFrame(MapViewObject& object, int frames) {
    if (IMapView* view = ViewOf(object)) {
        view->SetSkipFrame(frames);
    }
}

void SetRenderEnable(MapViewObject& object, unsigned char enabled) {
    if (IMapView* view = ViewOf(object)) {
        view->SetRenderEnable(enabled != 0);
    }
}

PyMethodDef* Methods() {
    using O = ObjectOwner;
    static PyMethodDef methods[] = {
        TargetFunction<"fetch_data_provider", "", O, &FetchDataProvider>(docs::Of("fetch_data_provider")),
        TargetFunction<"location_to_pixel", "dd", O, &LocationToPixel>(docs::Of("location_to_pixel")),
        TargetFunction<"pixel_to_location", "ff", O, &PixelToLocation>(docs::Of("pixel_to_location")),
        TargetFunction<"to_parent_pixel", "ff", O, &ToParentPixel>(docs::Of("to_parent_pixel")),
        TargetFunction<"from_parent_pixel", "ff", O, &FromParentPixel>(docs::Of("from_parent_pixel")),
        TargetFunction<"set_style", "sss", O, &SetStyle>(docs::Of("set_style")),
        TargetFunction<"set_map_style", "s", O, &SetMapStyle>(docs::Of("set_map_style")),
        TargetFunction<"set_polylines", "s", O, &SetPolylines>(docs::Of("set_polylines")),
        TargetFunction<"enable_feature", "ib", O, &EnableFeature>(docs::Of("enable_feature")),
        TargetFunction<"set_building_info", "ssii", O, &SetBuildingInfo>(docs::Of("set_building_info")),
        TargetFunction<"get_view_matrix", "", O, &Text<&IMapView::GetViewMatrix>>(docs::Of("get_view_matrix")),
        TargetFunction<"get_projection_matrix", "", O, &Text<&IMapView::GetProjectionMatrix>>(
            docs::Of("get_projection_matrix")),
        TargetFunction<"get_map_center", "", O, &Text<&IMapView::GetMapCenter>>(docs::Of("get_map_center")),
        TargetFunction<"get_opengl_world_pos", "ff", O, &TextAt<&IMapView::GetOpenGLWorldPos>>(
            docs::Of("get_opengl_world_pos")),
        TargetFunction<"get_opengl_pos", "ff", O, &TextAt<&IMapView::GetOpenGLPos>>(docs::Of("get_opengl_pos")),
        TargetFunction<"set_skip_frame", "i", O, &SetSkipFrame>(docs::Of("set_skip_frame")),
        TargetFunction<"set_render_enable", "b", O, &SetRenderEnable>(docs::Of("set_render_enable")),
        {nullptr, nullptr, 0, nullptr},
    };
    return methods;
}

PyObject* Size(MapViewObject& object) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    int32_t width = 0;
    int32_t height = 0;
    view->GetSize(&width, &height);
    return Py_BuildValue("(ii)", width, height);
}

// A tuple of the format's two values, else the property's TypeError.
template <typename Value>
bool ReadPair(PyObject* value, const char* format, const char* refusal, Value* first, Value* second) {
    if (!PyTuple_Check(value) || !PyArg_ParseTuple(value, format, first, second)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, refusal);
        return false;
    }
    return true;
}

bool SetSize(MapViewObject& object, PyObject* value) {
    int width = 0;
    int height = 0;
    if (!ReadPair(value, "ii", "Type of mapview.size must be (width, height)", &width, &height)) {
        return false;
    }
    if (IMapView* view = ViewOf(object)) {
        view->SetSize(width, height);
    }
    return true;
}

PyObject* Offset(MapViewObject& object) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    float x = 0.0f;
    float y = 0.0f;
    view->GetOffset(&x, &y);
    return Py_BuildValue("(ff)", x, y);
}

bool SetOffset(MapViewObject& object, PyObject* value) {
    float x = 0.0f;
    float y = 0.0f;
    if (!ReadPair(value, "ff", "Type of mapview.offset_to_parent must be (x, y)", &x, &y)) {
        return false;
    }
    if (IMapView* view = ViewOf(object)) {
        view->SetOffset(x, y);
    }
    return true;
}

PyObject* Location(MapViewObject& object) {
    IMapView* view = ViewOf(object);
    GeoCoord location;
    if (view == nullptr || !view->GetLocation(&location)) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(dd)", location.latitude, location.longitude);
}

bool SetLocation(MapViewObject& object, PyObject* value) {
    double latitude = 0.0;
    double longitude = 0.0;
    if (!ReadPair(value, "dd", "Type of mapview.location must be (lat, lng)", &latitude, &longitude)) {
        return false;
    }
    if (IMapView* view = ViewOf(object)) {
        view->SetLocation(GeoCoord{latitude, longitude, 0.0});
    }
    return true;
}

PyObject* CoordType(MapViewObject& object) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    return PyInt_FromLong(view->GetCoordType());
}

template <double (IMapView::*Get)()>
PyObject* Number(MapViewObject& object) {
    IMapView* view = ViewOf(object);
    if (view == nullptr) {
        Py_RETURN_NONE;
    }
    return PyFloat_FromDouble((view->*Get)());
}

template <void (IMapView::*Set)(double)>
bool SetNumber(MapViewObject& object, PyObject* value) {
    const double number = PyFloat_AsDouble(value);
    if (number == -1.0 && PyErr_Occurred() != nullptr) {
        return false;
    }
    if (IMapView* view = ViewOf(object)) {
        (view->*Set)(number);
    }
    return true;
}

PyObject* LocationBounds(MapViewObject& object) {
    IMapView* view = ViewOf(object);
    GeoCoord northEast;
    GeoCoord southWest;
    if (view == nullptr || !view->GetLocationBounds(&northEast, &southWest)) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("((dd)(dd))", northEast.latitude, northEast.longitude, southWest.latitude,
                         southWest.longitude);
}

PyGetSetDef* Properties() {
    using O = ObjectOwner;
    static PyGetSetDef properties[] = {
        TargetProperty<"size", O, &Size, &SetSize>(docs::Of("size")),
        TargetProperty<"offset_to_parent", O, &Offset, &SetOffset>(docs::Of("offset_to_parent")),
        TargetProperty<"location", O, &Location, &SetLocation>(docs::Of("location")),
        TargetProperty<"coord_type", O, &CoordType>(docs::Of("coord_type")),
        TargetProperty<"zoom", O, &Number<&IMapView::GetZoom>, &SetNumber<&IMapView::SetZoom>>(docs::Of("zoom")),
        TargetProperty<"max_zoom", O, &Number<&IMapView::GetMaxZoom>, &SetNumber<&IMapView::SetMaxZoom>>(
            docs::Of("max_zoom")),
        TargetProperty<"min_zoom", O, &Number<&IMapView::GetMinZoom>, &SetNumber<&IMapView::SetMinZoom>>(
            docs::Of("min_zoom")),
        TargetProperty<"location_bounds", O, &LocationBounds>(docs::Of("location_bounds")),
        kEndOfProperties,
    };
    return properties;
}

PyTypeObject g_type;

}  // namespace

PyTypeObject* ReadyMapViewType() {
    // Filled once: a second set-up must not clear a type that objects use.
    static const bool filled = [] {
        python::InitTypeObject(g_type, kTypeName, sizeof(MapViewObject));
        g_type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        g_type.tp_doc = docs::Of("mapview");
        g_type.tp_new = PyType_GenericNew;
        g_type.tp_init = &Initialise;
        g_type.tp_dealloc = &Deallocate;
        g_type.tp_repr = &Describe;
        g_type.tp_str = &Describe;
        g_type.tp_methods = Methods();
        g_type.tp_getset = Properties();
        return true;
    }();
    return filled && PyType_Ready(&g_type) == 0 ? &g_type : nullptr;
}

}  // namespace zubo::mapview
