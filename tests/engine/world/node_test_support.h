#pragma once

#include <Python.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/space_object.h"

namespace zubo::world::testing {

using Journal = std::vector<std::string>;

// Lets a journal line be built for a missing parent too, as in "box linked under null".
inline std::string NameOf(const ISpaceNode* node) { return node != nullptr ? node->GetName() : "null"; }

// A scene that notes every call a node makes of it and keeps the changed nodes queued once each.
class RecordingNodeScene : public INodeScene {
public:
    explicit RecordingNodeScene(Journal& journal) : journal(journal) {}
    // Frees the entries that were never handed back through RemoveSpatialEntry.
    ~RecordingNodeScene() {
        for (SpatialEntry* entry : entries)
            delete entry;
    }

    void QueueChangedNode(SpaceNode* node) override {
        // The node itself stores its slot in changed, and a negative index means it is not queued.
        // Queuing it twice therefore keeps the first slot and writes no second line.
        if (node->GetChangedListIndex() >= 0)
            return;
        node->SetChangedListIndex(static_cast<int32_t>(changed.size()));
        changed.push_back(node);
        if (noteQueues)
            journal.push_back("queue " + node->GetName());
    }
    void RemoveChangedNode(SpaceNode* node) override {
        const int32_t index = node->GetChangedListIndex();
        if (index < 0)
            return;
        // The slot is emptied, not erased, because erasing would shift later nodes away from their
        // stored indices. With A, B and C in slots 0, 1 and 2, removing B leaves A, null, C: C
        // still finds itself at 2 and QueuedCount gives 2.
        changed[index] = nullptr;
        node->SetChangedListIndex(-1);
    }
    bool AddSceneObject(ISpaceObject* object) override {
        objects.insert(object);
        journal.push_back("scene add " + object->GetName());
        return true;
    }
    bool DropSceneObject(ISpaceObject* object) override {
        journal.push_back("scene remove " + object->GetName());
        // The erase runs first in either case. With forgetObjects set, the answer is true even for
        // an object the scene never held.
        return objects.erase(object) != 0 || forgetObjects;
    }
    SpatialEntry* CreateSpatialEntry(SpaceNode* node, IVisibleObject*) override {
        journal.push_back("entry for " + node->GetName());
        // The set keeps ownership and the caller gets a bare pointer, to be given back through
        // RemoveSpatialEntry or left to the destructor.
        return *entries.insert(new SpatialEntry).first;
    }
    void RemoveSpatialEntry(SpatialEntry* entry) override {
        journal.push_back("entry removed");
        // Taken out of the set before it is deleted, so the destructor does not delete it again.
        entries.erase(entry);
        delete entry;
    }
    void AddAutoMovingNode(SpaceNode* node) override { journal.push_back("moving " + node->GetName()); }
    void RemoveAutoMovingNode(SpaceNode* node) override { journal.push_back("stopped " + node->GetName()); }
    void AddTrackedNode(SpaceNode* node) override { journal.push_back("tracked " + node->GetName()); }
    void RemoveTrackedNode(SpaceNode* node) override { journal.push_back("untracked " + node->GetName()); }
    IModel* FindModel(const char*) override { return nullptr; }
    // No membership is kept: the object is only noted, and the answer says whether the test listed
    // the group number in groups.
    bool RemoveFromObjectGroup(uint32_t group, ISpaceObject* object) override {
        journal.push_back("group " + std::to_string(group) + " drops " + object->GetName());
        return groups.count(group) != 0;
    }

    // Flushes the queued nodes shallower depths first, as the scene's frame update does.
    size_t FlushAll() {
        // Sorting a copy leaves the slots of changed matching the indices the nodes hold while
        // they are flushed.
        std::vector<SpaceNode*> queued;
        for (SpaceNode* node : changed) {
            if (node != nullptr)
                queued.push_back(node);
        }
        // The stable sort keeps queue order among equal depths: A, B, C, D at depths 2, 0, 1, 0
        // flush as B, D, C, A.
        std::stable_sort(queued.begin(), queued.end(),
                         [](SpaceNode* a, SpaceNode* b) { return a->GetDepth() < b->GetDepth(); });
        // Counts the nodes whose Flush returned true, which can be fewer than were queued.
        size_t moved = 0;
        for (SpaceNode* node : queued)
            moved += node->Flush() ? 1 : 0;
        changed.clear();
        return moved;
    }
    size_t QueuedCount() const {
        return std::count_if(changed.begin(), changed.end(), [](SpaceNode* node) { return node != nullptr; });
    }

    Journal& journal;
    std::set<ISpaceObject*> objects;
    std::set<SpatialEntry*> entries;
    std::set<uint32_t> groups;
    std::vector<SpaceNode*> changed;
    // Off by default, so queuing stays out of the journals of tests that do not look at it.
    bool noteQueues = false;
    bool forgetObjects = false;
};

// A node that stands as the root of a recording scene.
class SceneRootStandIn {
public:
    // The node is given the scene's address and is released only in the destructor, so the scene
    // must be declared first and outlive this object.
    explicit SceneRootStandIn(INodeScene& scene) : root(SpaceNode::Create("root")) { root->SetScene(&scene); }
    ~SceneRootStandIn() { root->Release(); }
    SpaceNode* operator->() const { return root; }
    SpaceNode* get() const { return root; }

private:
    SpaceNode* root;
};

// A drawn object that notes what it is told.
class RecordingObject final : public VisibleObject<IVisibleObject> {
public:
    RecordingObject(Journal& journal, const char* objectName) : journal(journal) { SetName(objectName); }

    void OnEnterScene(INodeScene* scene) override {
        // Noted before the base class acts, so this line comes ahead of any the base call causes.
        journal.push_back(GetName() + " enters");
        VisibleObject::OnEnterScene(scene);
    }
    void OnLeaveScene(INodeScene* scene) override {
        journal.push_back(GetName() + " leaves");
        VisibleObject::OnLeaveScene(scene);
    }
    // Unlike entering and leaving, this is only noted and not passed on to the base class; the
    // same holds for OnTeleport and NotifyMoved.
    void OnPreLeaveScene(INodeScene*) override { journal.push_back(GetName() + " pre-leaves"); }
    void OnNodeAttached(ISpaceNode* parent) override {
        journal.push_back(GetName() + " linked under " + NameOf(parent));
        VisibleObject::OnNodeAttached(parent);
    }
    void OnNodeDetached(ISpaceNode* parent) override {
        journal.push_back(GetName() + " unlinked from " + NameOf(parent));
        VisibleObject::OnNodeDetached(parent);
    }
    // The flag prints as a digit, for example "box teleport 1".
    void OnTeleport(bool teleport) override { journal.push_back(GetName() + " teleport " + std::to_string(teleport)); }
    void NotifyMoved() override { journal.push_back(GetName() + " moved"); }
    void Release() override {
        // Must come before the base call, after which the object and its name may be gone.
        journal.push_back(GetName() + " released");
        VisibleObject::Release();
    }

private:
    Journal& journal;
};

// A script wrapper stand-in: a counted header whose type's deallocator and release hook note their
// calls (the interpreter's decrement needs no running interpreter).
class CountedStandIn {
public:
    // Static because the type's hooks are plain function pointers, whose lambdas cannot capture a
    // journal. A test points it at its own journal and resets it before that journal goes; while
    // null, nothing is noted.
    static inline Journal* journal = nullptr;

    static PyTypeObject* Type() {
        // Built once on first use and shared by every wrapper made here.
        static PyTypeObject type = [] {
            PyTypeObject t{};
            t.tp_name = "counted_stand_in";
            t.tp_basicsize = sizeof(AttachCounter);
            t.tp_dealloc = [](PyObject* self) {
                if (journal != nullptr)
                    journal->push_back("wrapper freed");
                ::operator delete(self);
            };
            return t;
        }();
        return &type;
    }
    static AttachCounter* Make() {
        // The memory comes from the global operator new because tp_dealloc gives it back with the
        // matching operator delete.
        return new (::operator new(sizeof(AttachCounter))) AttachCounter(Type(), [](PyObject*) {
            if (journal != nullptr)
                journal->push_back("release hook");
        });
    }
};

}  // namespace zubo::world::testing
