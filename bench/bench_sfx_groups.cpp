// Creating, updating and releasing 1,000 effect groups of 10 members: the real groups with their pooled
// objects and nodes, and the allocation of the same objects alone through the effects' block pools,
// boost::object_pool and plain new.
#include <benchmark/benchmark.h>

#include <boost/pool/object_pool.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/block_pool.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/effects/sfx_track_link.h"
#include "engine/world/space/space_node.h"

namespace {

using namespace zubo::world;

// Times the life of whole effect groups, then isolates the allocator's share by passing raw blocks
// of matching sizes through one shared routine. That routine takes a make and a free function and
// tells them apart by a kind number: 0 for a group, 1 for a member, 2 for a link. All objects of
// an iteration are alive together before the first is freed, so each allocator has to carry the
// full population. Rates count groups, not single objects.
constexpr int kGroups = 1000;
constexpr int kMembers = 10;

std::unique_ptr<FxGroupData> Description() {
    std::string text = "<Effect FxLifeSpan=\"5\">";
    // The index is the single digit after the point, so the ten start times run from 0.0 to 0.9.
    for (int i = 0; i < kMembers; ++i)
        text +=
            "<Dummy Name=\"m" + std::to_string(i) + "\" FxStartTime=\"0." + std::to_string(i) + "\" FxLifeSpan=\"2\"/>";
    text += "</Effect>";
    zubo::utils::XmlDocHandle doc;
    doc.LoadBuffer(text.data(), text.size());
    auto data = std::make_unique<FxGroupData>();
    data->ReadNode(doc.Get());
    return data;
}

void EffectGroups(benchmark::State& state) {
    // Parsed once and owned here for the whole run, since every group is initialised from this raw
    // pointer; reading the XML stays out of the timing.
    const std::unique_ptr<FxGroupData> data = Description();
    std::vector<SpaceNode*> nodes(kGroups);
    for (auto _ : state) {
        for (SpaceNode*& node : nodes) {
            FxGroup* group = FxGroup::Create();
            node = SpaceNode::Create("fx");
            // The group is attached before it is initialised. From here on it is reached through
            // its node, and the loop at the end releases only the node.
            node->AttachObject(group);
            group->InitFromFile(nullptr, data.get(), 0, false);
        }
        for (SpaceNode* node : nodes)
            static_cast<FxGroup*>(node->GetObject())->Update();
        for (SpaceNode* node : nodes)
            node->Release();
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(EffectGroups);

// Objects of the sizes of a group, a member effect and a link.
template <size_t Size>
struct Payload {
    // Plain bytes, so no effect constructor or destructor runs and allocation alone is measured.
    // The alignment may round the size up: where it is 16, a class of 100 bytes would take 112.
    alignas(std::max_align_t) std::byte bytes[Size];
};
using GroupBytes = Payload<sizeof(FxGroup)>;
using MemberBytes = Payload<sizeof(FxDummy)>;
using LinkBytes = Payload<sizeof(SfxTrackLink)>;

// Make receives a kind and returns a block; free receives the block with the same kind, which it
// needs to cast back to the right type.
template <typename Make, typename Free>
void Allocate(benchmark::State& state, Make make, Free free) {
    std::vector<void*> objects;
    // Room for 21 pointers a group, 21,000 in all, so the vector does not grow inside the timed
    // loop; clear keeps this capacity for the next iteration.
    objects.reserve(kGroups * (1 + 2 * kMembers));
    for (auto _ : state) {
        for (int g = 0; g < kGroups; ++g) {
            objects.push_back(make(0));
            for (int m = 0; m < kMembers; ++m) {
                objects.push_back(make(1));
                objects.push_back(make(2));
            }
        }
        benchmark::DoNotOptimize(objects.data());
        // The kind is recovered from the position within each run of 21: remainder 0 is the group,
        // odd ones are members and even ones links. Index 21 is thus a group again, 22 a member
        // and 23 a link. A change to the order of the make calls must be matched here.
        for (size_t i = 0; i < objects.size(); ++i)
            free(objects[i], i % (1 + 2 * kMembers) == 0 ? 0 : ((i % (1 + 2 * kMembers)) % 2 == 1 ? 1 : 2));
        objects.clear();
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}

void BlockPools(benchmark::State& state) {
    auto& groups = zubo::BlockPool<GroupBytes, 2048>::Instance();
    auto& members = zubo::BlockPool<MemberBytes, 256>::Instance();
    auto& links = zubo::BlockPool<LinkBytes, 2048>::Instance();
    Allocate(
        state,
        [&](int kind) -> void* {
            // The three pools return unrelated pointer types, so each branch is cast to void* to
            // give the conditional one type.
            return kind == 0   ? static_cast<void*>(groups.New())
                   : kind == 1 ? static_cast<void*>(members.New())
                               : static_cast<void*>(links.New());
        },
        [&](void* object, int kind) {
            if (kind == 0)
                groups.Delete(static_cast<GroupBytes*>(object));
            else if (kind == 1)
                members.Delete(static_cast<MemberBytes*>(object));
            else
                links.Delete(static_cast<LinkBytes*>(object));
        });
}
BENCHMARK(BlockPools);

void BoostObjectPools(benchmark::State& state) {
    // These pools are local, so they start empty in each call and give their memory back after the
    // timed loop has ended. They keep free blocks in address order, so destroy has to search for
    // the place of each block.
    boost::object_pool<GroupBytes> groups;
    boost::object_pool<MemberBytes> members;
    boost::object_pool<LinkBytes> links;
    Allocate(
        state,
        [&](int kind) -> void* {
            return kind == 0   ? static_cast<void*>(groups.construct())
                   : kind == 1 ? static_cast<void*>(members.construct())
                               : static_cast<void*>(links.construct());
        },
        [&](void* object, int kind) {
            if (kind == 0)
                groups.destroy(static_cast<GroupBytes*>(object));
            else if (kind == 1)
                members.destroy(static_cast<MemberBytes*>(object));
            else
                links.destroy(static_cast<LinkBytes*>(object));
        });
}
BENCHMARK(BoostObjectPools);

void PlainNew(benchmark::State& state) {
    Allocate(
        state,
        [](int kind) -> void* {
            // Without parentheses, new leaves the bytes unwritten, so no time goes into filling
            // them.
            return kind == 0   ? static_cast<void*>(new GroupBytes)
                   : kind == 1 ? static_cast<void*>(new MemberBytes)
                               : static_cast<void*>(new LinkBytes);
        },
        [](void* object, int kind) {
            if (kind == 0)
                delete static_cast<GroupBytes*>(object);
            else if (kind == 1)
                delete static_cast<MemberBytes*>(object);
            else
                delete static_cast<LinkBytes*>(object);
        });
}
BENCHMARK(PlainNew);

}  // namespace

BENCHMARK_MAIN();
