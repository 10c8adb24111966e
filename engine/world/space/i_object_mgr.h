#pragma once

#include <cstdint>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class ISpaceObject;

// A visitor over a manager's objects.
class IObjectQuery {
public:
    // False ends the walk.
    virtual bool Test(ISpaceObject* object) = 0;

protected:
    ~IObjectQuery() = default;
};

// The manager that holds a scene's objects of one kind, found by the kind bit of its type name. Objects
// are found by name; several may share one. Main thread.
class IObjectMgr {
public:
    // The type name of the kind ("Model", "Light", ...).
    virtual const char* GetObjType() const = 0;
    // The first object of that name; null for a null name or none.
    virtual ISpaceObject* FindByName(const char* name) = 0;
    virtual int32_t GetCount() const = 0;
    virtual void Update() = 0;
    // False refuses the object.
    virtual bool Add(ISpaceObject* object) = 0;
    // False when the manager does not hold that very object.
    virtual bool Remove(ISpaceObject* object) = 0;
    // Destroys the manager.
    virtual void Release() = 0;
    // With a name, the objects of that name, else every object; stops at the first false Test.
    virtual void ForEach(IObjectQuery& query, const char* name) = 0;
    // Writes the manager's statistics under the element; most managers have none to write.
    virtual void DumpStatistics(utils::IXmlDoc& parent) {}

protected:
    virtual ~IObjectMgr() = default;
};

}  // namespace zubo::world
