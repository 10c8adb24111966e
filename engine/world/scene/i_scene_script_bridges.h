#pragma once

typedef struct _object PyObject;

namespace zubo::world {

class ILoadingUnit;
class INavigationObject;

// The optional modules' bridges for a scene handle's landscape and navigation objects, looked up as
// "LandscapePython_0_1" and "IPyDetour_1_0" (the terrain's is the terrain module's, i_terrain_module.h).
// Each makes the script object of its part of one scene (a new reference, null with the interpreter's
// error), which begins as the scene handle does (SceneScriptHead, scene_script.h): the handle calls that
// invalidate hook when it dies. Main thread, under the interpreter lock.
class ILandscapePython {
public:
    virtual PyObject* WrapLandscape(ILoadingUnit* landscape) = 0;

protected:
    ~ILandscapePython() = default;
};

class IDetourPython {
public:
    virtual PyObject* WrapSceneDetour(INavigationObject* navigation) = 0;

protected:
    ~IDetourPython() = default;
};

}  // namespace zubo::world
