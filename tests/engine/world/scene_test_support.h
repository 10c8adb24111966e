#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/world/space/i_object_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/simple_mgr.h"
#include "engine/world/space/space_object.h"
#include "tests/engine/world/node_test_support.h"

namespace zubo::world::testing {

// An object of a chosen kind that notes its moves, updates and release.
class KindObject final : public SpaceObject<ISpaceObject> {
public:
    KindObject(Journal& journal, int32_t kind, const char* objectName, bool updates = false)
        : journal(journal), kind(kind), updates(updates) {
        SetName(objectName);
    }
    int32_t GetType() const override { return kind; }
    bool NeedsUpdate() const override { return updates; }
    void NotifyMoved() override { journal.push_back(GetName() + " moved"); }
    void Update() override {
        journal.push_back(GetName() + " updated");
        if (onUpdate)
            onUpdate();
    }
    void Release() override {
        journal.push_back(GetName() + " released");
        SpaceObject::Release();
    }

    // Run after the update is noted.
    std::function<void()> onUpdate;

private:
    Journal& journal;
    int32_t kind;
    bool updates;
};

// A manager of one kind that notes its calls, refuses what it is told to and reports its teardown.
class RecordingMgr final : public SimpleMgr {
public:
    RecordingMgr(Journal& journal, const char* type) : SimpleMgr(type), journal(journal) {}
    bool Add(ISpaceObject* object) override {
        journal.push_back(std::string(GetObjType()) + " add " + object->GetName());
        return !refuse && SimpleMgr::Add(object);
    }
    bool Remove(ISpaceObject* object) override {
        journal.push_back(std::string(GetObjType()) + " remove " + object->GetName());
        return SimpleMgr::Remove(object);
    }
    void Release() override {
        journal.push_back(std::string(GetObjType()) + " mgr released");
        SimpleMgr::Release();
    }

    bool refuse = false;

private:
    Journal& journal;
};

// Collects the objects a manager visits.
class CollectingQuery final : public IObjectQuery {
public:
    bool Test(ISpaceObject* object) override {
        seen.push_back(object);
        return seen.size() < limit;
    }
    std::vector<ISpaceObject*> seen;
    size_t limit = 1000;
};

}  // namespace zubo::world::testing
