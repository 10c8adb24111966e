#pragma once

typedef struct _object PyObject;

namespace zubo::world {

class ILoadingUnit;
class INavigationObject;
class ISceneTerrain;

// The script modules' bridges for a scene handle's sub-module objects, published by their modules as
// "TerrainPython_1_0", "LandscapePython_0_1" and "IPyDetour_1_0". Each makes the script object of its
// part of one scene (a new reference, null with the interpreter's error), which begins as the scene
// handle does (SceneScriptHead, scene_script.h): the handle calls that invalidate hook when it dies.
// Main thread, under the interpreter lock.
class ITerrainPython {
public:
    virtual PyObject* WrapTerrain(ISceneTerrain* terrain) = 0;

protected:
    ~ITerrainPython() = default;
};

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
