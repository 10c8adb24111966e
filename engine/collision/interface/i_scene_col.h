#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::collision {

class IColObject;

// How a query value b judges a candidate's value a (masks and groups, and triangle colours).
enum class FilterType : int32_t {
    // Rejects when a and b share no bit.
    kInclude = 0,
    // Rejects when they share a bit.
    kExclude = 1,
    // Rejects when a equals b.
    kInequal = 2,
    // Rejects when a differs from b.
    kEqual = 3,
};

// The answer of a scene world's query: one object a world, reused by every query, which clears the
// flag, the colour and the objects. The point, normal and fraction keep the last values set.
class IColResult {
public:
    virtual bool IsHit() const = 0;
    // Engine coordinates.
    virtual Vector3 GetHitPoint() const = 0;
    virtual Vector3 GetHitNormal() const = 0;
    virtual uint32_t GetHitColor() const = 0;
    virtual int32_t GetObjectCount() const = 0;
    // Null outside 0 .. count - 1; no reference is held.
    virtual IColObject* GetObject(int32_t index) const = 0;
    virtual float GetHitFraction() const = 0;

protected:
    virtual ~IColResult() = default;
};

// The physics world of one scene: its objects, queries and commands. Changes and queries are refused
// while the world steps ("Physics is simulating!", "Physics is updating! can not do any query!").
class ISceneCol {
public:
    // Runs the queued commands once, takes every object out and leaves the collision system.
    virtual void Destroy() = 0;
    virtual void RemoveAllObjects() = 0;
    // Runs the queued commands, then steps the library world by dt seconds (substeps of 1/60 s).
    virtual void Step(float dt) = 0;
    // After a finished step: records the contacts of the objects of interest.
    virtual void PostStep() = 0;
    // The world takes a reference; false for an object without shape or already in.
    virtual bool AddObject(IColObject* object) = 0;
    virtual bool RemoveObject(IColObject* object) = 0;
    virtual int32_t GetObjectCount() const = 0;
    // Null outside 0 .. count - 1.
    virtual IColObject* GetObject(int32_t index) const = 0;
    // Engine coordinates.
    virtual void SetGravity(const Vector3& gravity) = 0;
    virtual Vector3 GetGravity() const = 0;
    // The closest hit on the segment; the colour filters triangle meshes' triangles and stays set for
    // every later cast.
    virtual IColResult& HitByRay(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                                 FilterType filter) = 0;
    // The closest hit of the convex object moved from..to.
    virtual IColResult& SweepTest(IColObject& object, const Vector3& from, const Vector3& to, uint16_t mask,
                                  uint16_t group, uint32_t colour, FilterType filter) = 0;
    // Every hit of the convex object moved from..to, nearest first.
    virtual IColResult& SweepIntersect(IColObject& object, const Vector3& from, const Vector3& to, uint16_t mask,
                                       uint16_t group, FilterType filter) = 0;
    // The objects touching the object where it is.
    virtual IColResult& StaticTest(IColObject& object, uint16_t mask, uint16_t group, FilterType filter) = 0;
    // Queued for the start of the next step: a central impulse on the bodies in the box.
    virtual void ApplyImpulse(const Vector3& centre, const Vector3& halfExtents, const Vector3& impulse) = 0;
    // Queued for the start of the next step: bodies whose centre is within the radius are thrown outward.
    virtual void Explode(const Vector3& centre, float radius, float strength) = 0;
    // The bodies in the library world.
    virtual int32_t GetWorldObjectCount() const = 0;
    // An estimate in bytes.
    virtual int32_t GetMemorySize() const = 0;
    // Contacts of an id of interest are recorded at each post-step.
    virtual void AddInterestId(uint16_t id) = 0;
    virtual void DelInterestId(uint16_t id) = 0;
    // Appends the ids of the objects touching the object of that id at the last post-step.
    virtual void GetInterestContacts(uint16_t id, std::vector<uint32_t>& out) const = 0;
    // Appends pairs of (other id, contact manifold index).
    virtual void GetInterestContactInfos(uint16_t id, std::vector<uint32_t>& out) const = 0;
    // The listed object of that id, or null.
    virtual IColObject* FindObjectById(uint16_t id) const = 0;
    // Writes the triangle-mesh objects to a collision file, after what the file holds when appending; a world
    // without objects leaves the file alone. False when the file cannot be written, which then stays as it was.
    virtual bool Save(const char* path, bool append) = 0;
    // Adds the meshes of a collision file (through the resource file system), moved by the offset; while the
    // meshes of an earlier load of the path live, they are shared and the file is not read again.
    virtual void Load(const char* path, const Vector3& offset) = 0;
    // With drawing on and a renderer, the bodies and constraints within the drawing radius of the drawing
    // centre as lines; nothing otherwise.
    virtual void DebugDraw() = 0;
    // On makes the debug drawer when a renderer exists; off removes it.
    virtual void SetDrawing(bool on) = 0;
    virtual bool IsDrawing() const = 0;
    // Kept by the drawer: without one they change nothing and the area reads unchanged.
    virtual void SetDrawingCenter(const Vector3& centre) = 0;
    virtual void SetDrawingRadius(float radius) = 0;
    virtual void GetDrawingArea(Vector3& centre, float& radius) const = 0;

protected:
    virtual ~ISceneCol() = default;
};

}  // namespace zubo::collision
