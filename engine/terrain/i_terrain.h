#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

typedef struct _object PyObject;

namespace zubo::terrain {

// A terrain's ray: the direction is not normalised, its length is the segment tested; a hit at t
// lies at origin + direction * t with 0 <= t < 1.
struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// A scene's terrain as its scripts and the other modules ask it.
class ITerrain {
public:
    // Receives triangles as three world points and their vertex attributes; false stops the search.
    class IntersectCallback {
    public:
        virtual bool OnTriangle(const float points[9], const uint32_t attributes[3]) = 0;

    protected:
        ~IntersectCallback() = default;
    };

    // Detaches the terrain from its scene and deletes it.
    virtual void Release() = 0;
    virtual bool GetHeight(const float xz[2], float* height, float* normal, float* attribute) = 0;
    virtual bool GetWaterHeight(const float xz[2], float* height) = 0;
    virtual float GetUnit() = 0;
    virtual int32_t GetDimension() = 0;
    virtual void InWhichChunk(const float xz[2], int32_t& column, int32_t& row) = 0;
    virtual bool HitByRay(const Ray& ray, float& t, Vector3* normal, uint32_t* userData) = 0;
    virtual bool HitWaterByRay(const Ray& ray, float& t) = 0;
    virtual bool GetRange(int32_t& columnBegin, int32_t& columnEnd, int32_t& rowBegin, int32_t& rowEnd) = 0;
    virtual bool GetViewRange(int32_t& columnBegin, int32_t& columnEnd, int32_t& rowBegin, int32_t& rowEnd) = 0;
    virtual void SetGlobalTexture(int32_t index, const char* name) = 0;
    virtual const char* PickTexture(const Ray& ray) = 0;
    virtual const char* GetTexture(float x, float z) = 0;
    virtual bool IsChunkLoaded(int32_t column, int32_t row) = 0;
    // The terrain's one script object, which the terrain detaches before it goes.
    virtual void SetScriptObject(PyObject* object) = 0;
    virtual PyObject* GetScriptObject() = 0;

protected:
    ~ITerrain() = default;
};

}  // namespace zubo::terrain
