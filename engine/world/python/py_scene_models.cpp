// world.scene: finding the scene's models, picking and ray and box queries.
#include <Python.h>

#include <iterator>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene.h"
#include "engine/world/python/script_vector.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::KeywordTargetFunction;

constexpr uint8_t kScriptPickTarget = 0xFF;
// CollectHit enforces this limit on the stored hits. The help texts of the two hit_models rows say
// ten as well and have to change with it.
constexpr size_t kMostRayHits = 10;

// Keeps the models it is shown.
class ModelList final : public IObjectQuery {
public:
    // Returning true asks the query to go on, so objects of other kinds are passed over without
    // ending it. The list holds plain pointers and takes no reference, so it is read straight
    // after the query.
    bool Test(ISpaceObject* object) override {
        if (object->GetType() == kModelObject)
            models.push_back(object);
        return true;
    }
    std::vector<ISpaceObject*> models;
};

// One stored hit of hit_models_by_ray(_ex). The plain form reads just the model; the _ex form
// hands out all four fields in this order.
struct RayHit {
    float t;
    ISpaceObject* model;
    int32_t part;
    int32_t subPart;
};

// The ten nearest hits, by t; a hit goes behind every stored hit of equal or smaller t.
void CollectHit(ISpaceObject* model, float t, void* userData, int32_t part, int32_t subPart) {
    auto& hits = *static_cast<std::vector<RayHit>*>(userData);
    auto place = hits.begin();
    // With stored t of 0.2, 0.5 and 0.5, a new 0.3 lands at index 1 and a new 0.5 at index 3, so
    // equal hits stay in the order they were reported.
    while (place != hits.end() && place->t <= t)
        ++place;
    // A full list turns away a hit that is no nearer than its last one. A nearer hit is inserted
    // first, making eleven for a moment, and the farthest is then popped.
    if (place == hits.end() && hits.size() >= kMostRayHits)
        return;
    hits.insert(place, RayHit{t, model, part, subPart});
    if (hits.size() > kMostRayHits)
        hits.pop_back();
}

// What KeepNearest narrows down during one query. As t starts at 1, a hit beyond the end of the
// ray's direction vector is ignored, while one at exactly 1 still counts. A null model after the
// query means that nothing was hit.
struct NearestHit {
    float t = 1.0f;
    ISpaceObject* model = nullptr;
};

// Among equal distances the last one reported wins.
void KeepNearest(ISpaceObject* model, float t, void* userData, int32_t, int32_t) {
    auto& nearest = *static_cast<NearestHit*>(userData);
    if (t <= nearest.t) {
        nearest.t = t;
        nearest.model = model;
    }
}

// A miss is a normal answer and not an error. The tuple has three slots like the hits of pick and
// pick_ray, so a script can unpack the result before it knows whether there was a hit.
PyObject* NoHit() { return Py_BuildValue("(OOO)", Py_None, Py_None, Py_None); }

// The optional picker scale: true with `scale` null for None or absent; false with the error raised for
// anything but a vector.
bool ScaleArgument(PyObject* object, Vector3& value, const Vector3*& scale) {
    // On success with a vector, scale points into the caller's value, so that variable must live
    // until the scene call is over. The callers keep both in the same stack frame.
    scale = nullptr;
    if (object == nullptr || object == Py_None)
        return true;
    if (!IsScriptVector(object)) {
        PyErr_SetString(PyExc_TypeError, "invalid parameter for picker scale");
        return false;
    }
    value = ScriptVectorValue(object);
    scale = &value;
    return true;
}

// The ray p0 + dir x t; false with the error raised when either is not a vector.
bool RayArguments(PyObject* start, PyObject* direction, render::Ray& ray) {
    if (!IsScriptVector(start) || !IsScriptVector(direction)) {
        PyErr_SetString(PyExc_TypeError, "two math3d.vector is required!");
        return false;
    }
    // The direction is taken as given and not normalised, so t counts in lengths of dir: from (0,
    // 0, 0) with dir (0, 0, 100), a t of 0.25 is the point (0, 0, 25).
    ray = {ScriptVectorValue(start), ScriptVectorValue(direction)};
    return true;
}

PyObject* Pick(Scene& scene, float x, float y, PyObject* groupObject, unsigned int type, PyObject* scaleObject,
               PyObject* includeInvisible) {
    Vector3 scaleValue;
    const Vector3* scale = nullptr;
    if (!ScaleArgument(scaleObject, scaleValue, scale))
        return nullptr;
    const Vector2 screen{x, y};
    // Anything but a byte string, None included, means no group filter here; hit_models_by_ray
    // raises a TypeError for such a value instead.
    const char* group = PyString_Check(groupObject) ? PyString_AsString(groupObject) : nullptr;
    // A group the scene does not have gives a miss at once, without picking and without an error.
    if (group != nullptr && scene.GetObjectGroup(group, false) == nullptr)
        return NoHit();
    // Left out, invisible models count; only False itself leaves them out.
    const bool includeHidden = includeInvisible != Py_False;
    // Type 0 leaves the whole pick to the scene, which fills in the hit point and the part. Type 1
    // builds the ray from the active camera and keeps the nearest model itself, so it has neither
    // to report.
    if (type == 0) {
        Vector3 hit;
        int32_t part = -1;
        ISpaceObject* model = scene.Pick(screen, &hit, &part, group, includeHidden, scale);
        if (model == nullptr)
            return NoHit();
        PyObject* wrapper = WrapFoundModel(model);
        // Each step runs only if the one before gave an object; a failure leaves result null.
        // Py_BuildValue takes its own references for "O", so both local ones are dropped whatever
        // the outcome.
        PyObject* point = wrapper != nullptr ? NewScriptVector(hit) : nullptr;
        PyObject* result = point != nullptr ? Py_BuildValue("(OOi)", wrapper, point, part) : nullptr;
        Py_XDECREF(wrapper);
        Py_XDECREF(point);
        return result;
    }
    if (type != 1) {
        PyErr_SetString(PyExc_TypeError, "Invalid pick type!");
        return nullptr;
    }
    // Needed for type 1 alone, to turn the screen point into a ray. Without a camera the script
    // gets an exception and not a miss.
    ICamera* camera = scene.GetActiveCamera();
    if (camera == nullptr) {
        PyErr_SetString(PyExc_TypeError, "No camera in scene, can't convert screen coord to ray!");
        return nullptr;
    }
    render::Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    camera->ScreenToWorld(screen, ray, kScriptPickTarget);
    NearestHit nearest;
    // KeepNearest writes through the pointer to nearest, so the callback and the type of the user
    // data must be changed together; CollectHit casts the same pointer to a vector of hits.
    scene.HitModelsByRay(ray, KeepNearest, false, group, &nearest, true, includeHidden, scale);
    if (nearest.model == nullptr)
        return NoHit();
    PyObject* wrapper = WrapFoundModel(nearest.model);
    PyObject* result = wrapper != nullptr ? Py_BuildValue("(OOO)", wrapper, Py_None, Py_None) : nullptr;
    Py_XDECREF(wrapper);
    return result;
}

PyObject* PickRay(Scene& scene, PyObject* start, PyObject* direction, const char* group, PyObject* includeInvisible,
                  PyObject* includeUnpickable, PyObject* scaleObject) {
    render::Ray ray;
    Vector3 scaleValue;
    const Vector3* scale = nullptr;
    if (!RayArguments(start, direction, ray) || !ScaleArgument(scaleObject, scaleValue, scale))
        return nullptr;
    // An empty name means no group filter, the same as None.
    if (group != nullptr && group[0] == '\0')
        group = nullptr;
    float t = 1.0f;
    int32_t part = -1;
    // The two flags count only when they are True itself: 1, or the default None, leaves them off.
    // This is the reverse of pick, where hidden models are in unless the argument is False itself.
    ISpaceObject* model =
        scene.PickRay(ray, t, &part, group, includeInvisible == Py_True, includeUnpickable == Py_True, scale);
    if (model == nullptr)
        return NoHit();
    PyObject* wrapper = WrapFoundModel(model);
    PyObject* result = wrapper != nullptr ? Py_BuildValue("(Ofi)", wrapper, static_cast<double>(t), part) : nullptr;
    Py_XDECREF(wrapper);
    return result;
}

// The hits of hit_models_by_ray(_ex), nearest first, each a model or a (model, t, part, sub-part) tuple.
template <bool Detailed>
PyObject* HitModels(Scene& scene, PyObject* start, PyObject* direction, unsigned char testFaces, PyObject* groupObject,
                    unsigned char pickable, PyObject* scaleObject) {
    render::Ray ray;
    Vector3 scaleValue;
    const Vector3* scale = nullptr;
    if (!RayArguments(start, direction, ray) || !ScaleArgument(scaleObject, scaleValue, scale))
        return nullptr;
    // None stands for all groups. The type is checked before the query, so PyString_AsString below
    // gets a real string and cannot fail on its type.
    if (groupObject != Py_None && !PyString_Check(groupObject)) {
        PyErr_SetString(PyExc_TypeError, "a string is required!");
        return nullptr;
    }
    const char* group = groupObject != Py_None ? PyString_AsString(groupObject) : nullptr;
    std::vector<RayHit> hits;
    // The fixed true is the include-invisible argument: these two methods take hidden models in,
    // and scripts have no argument to change that.
    scene.HitModelsByRay(ray, CollectHit, testFaces != 0, group, &hits, pickable != 0, true, scale);
    PyObject* list = PyList_New(0);
    // Clearing the list is also the failure flag. Once it is null, the remaining rounds wrap
    // nothing and fall through, and the null returned at the end passes the exception on to the
    // script.
    for (const RayHit& hit : hits) {
        PyObject* wrapper = list != nullptr ? WrapFoundModel(hit.model) : nullptr;
        PyObject* item = wrapper;
        if (Detailed && wrapper != nullptr) {
            item = Py_BuildValue("(Ofii)", wrapper, static_cast<double>(hit.t), hit.part, hit.subPart);
            // The tuple holds its own reference to the wrapper, so ours goes here. In the plain
            // form item is the wrapper itself, and its one reference is released at the end of the
            // round.
            Py_DECREF(wrapper);
        }
        if (item == nullptr || PyList_Append(list, item) < 0)
            Py_CLEAR(list);
        // PyList_Append takes its own reference, so ours is dropped after a successful append as
        // well as after a failed one.
        Py_XDECREF(item);
    }
    return list;
}

PyObject* AabbCast(Scene& scene, PyObject* maxObject, PyObject* minObject, const char* group) {
    // The larger corner comes first, in the order of the keyword names. The order is not checked,
    // so callers must keep to it for the half extents to be positive.
    if (!IsScriptVector(maxObject) || !IsScriptVector(minObject)) {
        PyErr_SetString(PyExc_TypeError, "invalid parameter!");
        return nullptr;
    }
    math3d::BoundingBox box;
    box.max = ScriptVectorValue(maxObject);
    box.min = ScriptVectorValue(minObject);
    // The box carries its half extents beside its corners, so they are worked out here from the
    // same two: max (4, 2, 6) and min (0, 0, 2) give (2, 1, 2).
    box.halfExtents = (box.max - box.min) * 0.5f;
    ModelList found;
    scene.AabbCast(box, found, group);
    PyObject* list = PyList_New(0);
    for (ISpaceObject* model : found.models) {
        PyObject* wrapper = list != nullptr ? WrapFoundModel(model) : nullptr;
        if (wrapper == nullptr || PyList_Append(list, wrapper) < 0)
            Py_CLEAR(list);
        Py_XDECREF(wrapper);
    }
    return list;
}

// Each name array follows the order of its row's format letters and of the function's parameters,
// and ends with a null. Here "ff|OIOO" has six letters for six names.
constexpr const char* kPickNames[] = {"x", "y", "group_name", "type", "local_scale", "include_invisible", nullptr};
constexpr const char* kPickRayNames[] = {"p0",          "dir",  "group_name", "include_invisible", "include_unpickable",
                                         "local_scale", nullptr};
constexpr const char* kHitNames[] = {"p0", "dir", "test_faces", "group_name", "pickable", "local_scale", nullptr};
constexpr const char* kAabbNames[] = {"ab_max", "ab_min", "group_name", nullptr};

// A row's trailing template values are the defaults of its optional arguments, in order. The
// default of include_invisible in pick is null, which differs from Py_False and so keeps hidden
// models in.
const PyMethodDef kSceneModelMethods[] = {
    KeywordTargetFunction<"pick", "ff|OIOO", SceneOwner, &Pick, kPickNames, Py_None, 0u, Py_None, nullptr>(
        "pick(x, y, group_name=None, type=0, local_scale=None, include_invisible=True): type 0 gives (model, hit "
        "point, sub-model index), type 1 (model, None, None); (None, None, None) without a hit."),
    KeywordTargetFunction<"pick_ray", "OO|zOOO", SceneOwner, &PickRay, kPickRayNames, nullptr, Py_None, Py_None,
                          Py_None>(
        "pick_ray(p0, dir, group_name=None, include_invisible=False, include_unpickable=False, local_scale=None): "
        "(model, t, sub-model index) of the nearest model on p0 + dir * t, or (None, None, None)."),
    KeywordTargetFunction<"hit_models_by_ray", "OO|bObO", SceneOwner, &HitModels<false>, kHitNames, 1, Py_None, 1,
                          Py_None>(
        "hit_models_by_ray(p0, dir, test_faces=True, group_name=None, pickable=True, local_scale=None): the ten "
        "nearest models the ray hits, nearest first."),
    KeywordTargetFunction<"hit_models_by_ray_ex", "OO|bObO", SceneOwner, &HitModels<true>, kHitNames, 1, Py_None, 1,
                          Py_None>(
        "hit_models_by_ray_ex(...): as hit_models_by_ray, each hit a tuple (model, t, sub-model index, triangle "
        "index)."),
    KeywordTargetFunction<"aabb_cast", "OO|z", SceneOwner, &AabbCast, kAabbNames, nullptr>(
        "aabb_cast(ab_max, ab_min, group_name=None): the models whose bounds meet the box."),
    kEndOfTable,
};

}  // namespace

const PyMethodDef* SceneModelMethods() { return kSceneModelMethods; }

}  // namespace zubo::world
