#include <Python.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/python/python.h"
#include "engine/python/python_options.h"
#include "engine/utils/task.h"
#include "engine/utils/task_group.h"
#include "engine/utils/worker_thread_pool.h"
#include "engine/world/anim/anim_script_ref.h"
#include "engine/world/anim/machine_state.h"
#include "engine/world/anim/state_machine_node.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/world/anim/anim_tree_support.h"

namespace zubo::world {
namespace {

// A tree whose children swap weights every frame, with script callables on their activation and
// deactivation and an exit time each, updated on workers.
struct ThreadTree {
    Animator* animator = nullptr;
    BlendNode* root = nullptr;
    std::vector<testing::FixedPoseNode*> leaves;
};

long CountOf(const char* name) {
    PyObject* list = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name);
    return list != nullptr ? static_cast<long>(PyList_Size(list)) : -1;
}

// Script callables run on the workers under the interpreter lock while the main thread, which
// holds none, waits for the group; exit-time callbacks wait for the main thread's late update.
TEST(AnimatorThreads, TreesWithScriptCallablesUpdateOnWorkers) {
    python::ThreadEnableOption().value = true;
    {
        python::testing::HostHarness harness;
        ASSERT_TRUE(harness.Start());
        ASSERT_TRUE(python::Python::Instance().AreThreadsEnabled());
        FrameTimeControl clock;
        clock.SetFixedFrameTime(100.0f);
        constexpr int kTrees = 6;
        std::vector<ThreadTree> trees(kTrees);
        {
            ScriptLockScope lock;
            PyRun_SimpleString(
                "switches = []\nexits = []\n"
                "def switch():\n    switches.append(1)\n"
                "def exit():\n    exits.append(1)\n");
            PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
            for (ThreadTree& tree : trees) {
                tree.animator = new Animator(&clock);
                tree.root = static_cast<BlendNode*>(tree.animator->CreateNode("Blend", "root"));
                for (int i = 0; i < 2; ++i) {
                    auto* leaf = new testing::FixedPoseNode(tree.animator);
                    leaf->phaseStep = 0.3f;
                    leaf->SetOnActivateCallback(PyDict_GetItemString(globals, "switch"));
                    leaf->SetOnDeactivateCallback(PyDict_GetItemString(globals, "switch"));
                    leaf->SetExitTimeCallback(0.45f, PyDict_GetItemString(globals, "exit"));
                    tree.root->AddChild(leaf);
                    tree.leaves.push_back(leaf);
                }
                tree.animator->SetAnimationTree(tree.root, true);
            }
        }
        utils::WorkerThreadPool pool(3);
        for (int frame = 0; frame < 10; ++frame) {
            auto group = utils::TaskGroup::Create();
            for (ThreadTree& tree : trees) {
                tree.root->children[frame % 2]->SetTargetWeight(1.0f);
                tree.root->children[1 - frame % 2]->SetTargetWeight(0.0f);
                Animator* animator = tree.animator;
                group->Add(utils::CreateTask([animator] { animator->Update(true); }));
            }
            ASSERT_TRUE(utils::TaskGroup::Run(group, 0, pool));
            group->Wait();
            for (ThreadTree& tree : trees) {
                tree.animator->InvokePendingCallbacks();
            }
        }
        {
            ScriptLockScope lock;
            // One activation on the first frame, then one in and one out on every later one.
            EXPECT_EQ(CountOf("switches"), kTrees * (1 + 9 * 2));
            // Each leaf runs five frames: 0.3, 0.6, 0.9, 0.2, 0.5 pass 0.45 twice.
            EXPECT_EQ(CountOf("exits"), kTrees * 4);
            for (ThreadTree& tree : trees) {
                EXPECT_TRUE(tree.animator->pendingCallbacks.empty());
                Animator::Release(tree.animator);
                for (testing::FixedPoseNode* leaf : tree.leaves) {
                    leaf->DecRef();
                }
            }
        }
        harness.Shutdown();
    }
    python::ThreadEnableOption().value = false;
}

// State machines that swap their two states at each wrap of the playing state's cycle, on
// workers; the leave signals wait for the main thread and reach the script there.
TEST(AnimatorThreads, StateMachinesTransitOnWorkers) {
    python::ThreadEnableOption().value = true;
    {
        python::testing::HostHarness harness;
        ASSERT_TRUE(harness.Start());
        FrameTimeControl clock;
        clock.SetFixedFrameTime(100.0f);
        constexpr int kTrees = 6;
        std::vector<Animator*> animators;
        std::vector<testing::FixedPoseNode*> leaves;
        {
            ScriptLockScope lock;
            PyRun_SimpleString("left = []\n");
            PyObject* left = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "left");
            PyObject* append = PyObject_GetAttrString(left, "append");
            for (int t = 0; t < kTrees; ++t) {
                auto* animator = new Animator(&clock);
                animator->SetStateLeaveCallable(append);
                auto* machine = static_cast<StateMachineNode*>(animator->CreateNode("StateMachine", "legs"));
                for (int id = 1; id <= 2; ++id) {
                    auto* leaf = new testing::FixedPoseNode(animator);
                    leaf->phaseStep = 0.5f;
                    leaves.push_back(leaf);
                    MachineState* state = machine->AddState(id, "s", leaf);
                    state->BindFinishSignal(id == 1 ? "one" : "two");
                    state->AddTransition(3 - id, 0.0f, 1.0f);
                }
                machine->SetStartState(1);
                machine->Initialize();
                animator->SetAnimationTree(machine, true);
                animators.push_back(animator);
            }
            Py_DECREF(append);
        }
        utils::WorkerThreadPool pool(3);
        for (int frame = 0; frame < 10; ++frame) {
            auto group = utils::TaskGroup::Create();
            for (Animator* animator : animators) {
                group->Add(utils::CreateTask([animator] { animator->Update(true); }));
            }
            ASSERT_TRUE(utils::TaskGroup::Run(group, 0, pool));
            group->Wait();
            for (Animator* animator : animators) {
                animator->InvokePendingCallbacks();
            }
        }
        {
            ScriptLockScope lock;
            // A state plays two frames (0.5, then the wrap) after the frame its weight rises in,
            // so each machine swaps on frames 2, 4, 6, 8 and 10.
            EXPECT_EQ(CountOf("left"), kTrees * 5);
            for (Animator* animator : animators) {
                EXPECT_TRUE(animator->pendingCallbacks.empty());
                Animator::Release(animator);
            }
            for (testing::FixedPoseNode* leaf : leaves) {
                leaf->DecRef();
            }
        }
        harness.Shutdown();
    }
    python::ThreadEnableOption().value = false;
}

}  // namespace
}  // namespace zubo::world
