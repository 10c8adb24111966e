// The tree builder's passes after building: container flags, struct families with their
// definitions and field masks, reference counts and the statistics that order the layout.
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <numeric>
#include <set>

#include "engine/data/bindict_format.h"
#include "engine/data/bindict_tree_builder.h"

namespace zubo::data::bindict {
namespace {

// Definitions cost this much per field against the bits masks would spend.
constexpr uint64_t kDefinitionFieldCost = 32;

using FieldKey = std::pair<const BaseNode*, uint8_t>;  // (name, type byte)

// The type byte every node shares, or 0. None gets no common type, so that every element
// takes a byte and readers never meet elements that take none.
template <typename Nodes, typename Pick>
uint8_t CommonType(const Nodes& nodes, Pick pick) {
    if (nodes.empty()) {
        return 0;
    }
    const uint8_t type = pick(nodes.front())->TypeByte();
    for (const auto& node : nodes) {
        if (pick(node)->TypeByte() != type) {
            return 0;
        }
    }
    return type == kNone ? 0 : type;
}

size_t Bits(const std::vector<uint8_t>& bytes) {
    size_t bits = 0;
    for (uint8_t byte : bytes) {
        bits += static_cast<size_t>(std::popcount(byte));
    }
    return bits;
}

bool HasBit(const std::vector<uint8_t>& bytes, size_t bit) { return (bytes[bit / 8] >> (bit % 8) & 1) != 0; }

void SetBit(std::vector<uint8_t>& bytes, size_t bit) { bytes[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8)); }

// The (name, type) pairs of a struct map, sorted.
std::vector<FieldKey> FieldsOf(const MapNode& map) {
    std::vector<FieldKey> fields;
    fields.reserve(map.pairs.size());
    for (const auto& [key, value] : map.pairs) {
        fields.emplace_back(key, value->TypeByte());
    }
    // The order is by node address and then type byte, not by name text. AssignDefinition's binary
    // search depends on exactly this order.
    std::sort(fields.begin(), fields.end());
    return fields;
}

// Costs of the runs masks[0..k] (forward) or masks[k..n-1] (backward) for every k.
std::vector<uint64_t> RunCosts(const std::vector<const std::vector<uint8_t>*>& masks, bool forward,
                               std::vector<uint8_t>* wholeOr) {
    const size_t n = masks.size();
    std::vector<uint64_t> costs(n);
    std::vector<uint8_t> any(masks.front()->size(), 0);
    std::vector<uint8_t> all(masks.front()->size(), 0xFF);
    for (size_t step = 0; step < n; ++step) {
        const size_t k = forward ? step : n - 1 - step;
        for (size_t i = 0; i < any.size(); ++i) {
            any[i] |= (*masks[k])[i];
            all[i] &= (*masks[k])[i];
        }
        // A field costs one bit per map only if it varies, that is, if it is in any but not in
        // all. For the masks 011, 001 and 101, any is 111 and all is 001: two varying bits over
        // three masks cost 6.
        costs[k] = (Bits(any) - Bits(all)) * (step + 1);
    }
    if (wholeOr != nullptr) {
        *wholeOr = any;
    }
    return costs;
}

// A node used twice is listed twice: CountReferences needs this to count each use, while
// ComputeStatistics drops the repeats itself.
std::vector<BaseNode*> Children(BaseNode* node) {
    std::vector<BaseNode*> children;
    if (node->kind == kMap) {
        auto* map = static_cast<MapNode*>(node);
        for (const auto& [key, value] : map->pairs) {
            children.push_back(key);
            children.push_back(value);
        }
        if (map->definition != nullptr) {
            children.push_back(map->definition);
        }
        if (map->mask != nullptr) {
            children.push_back(map->mask);
        }
    } else if (node->kind == kArray || node->kind == kSet) {
        const auto& elements = static_cast<ArrayNode*>(node)->elements;
        children.assign(elements.begin(), elements.end());
    } else if (node->kind == kStructDef) {
        for (const auto& field : static_cast<StructDefNode*>(node)->fields) {
            children.push_back(field.name);
        }
    }
    return children;
}

}  // namespace

// Records in the flags whether the keys, values or elements of a container share one type. Struct
// maps are passed over, as their field types are kept in the definition.
void TreeBuilder::ComputeFlags() {
    for (BaseNode* node : containers_) {
        if (node->kind == kMap) {
            auto* map = static_cast<MapNode*>(node);
            if (map->IsStruct()) {
                continue;
            }
            // An empty map keeps only its tag.
            map->flags &= kTableOrTaggedFlag;
            map->flags |= CommonType(map->pairs, [](const auto& pair) { return pair.first; }) != 0 ? kKeyTypeFlag : 0;
            map->flags |=
                CommonType(map->pairs, [](const auto& pair) { return pair.second; }) != 0 ? kValueTypeFlag : 0;
        } else {
            const auto& elements = static_cast<ArrayNode*>(node)->elements;
            const uint8_t common = CommonType(elements, [](BaseNode* element) { return element; });
            // The list or frozen bit was set when the node was built and must survive; the other
            // bits are dropped and derived anew from the elements.
            node->flags = (node->flags & kListOrFrozenFlag) | (common != 0 ? kElementTypeFlag : 0);
        }
    }
}

// Groups struct maps into families, gives each map a bit mask over its family's fields, and sorts
// by mask so that maps with like fields become neighbours. SplitFamily then cuts that order into
// runs with one definition each.
void TreeBuilder::LayOutStructs() {
    std::vector<MapNode*> maps;
    for (BaseNode* node : containers_) {
        if (node->kind == kMap && static_cast<MapNode*>(node)->IsStruct()) {
            maps.push_back(static_cast<MapNode*>(node));
        }
    }
    // Families: maps linked, directly or through others, by a field of the same name and type.
    std::vector<size_t> parent(maps.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto findRoot = [&parent](size_t i) {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    std::map<FieldKey, size_t> firstWithField;
    for (size_t i = 0; i < maps.size(); ++i) {
        for (const FieldKey& field : FieldsOf(*maps[i])) {
            // The first map with a field stands for it, and later maps with that field join its
            // group. With A{x,y}, B{y,z} and C{z} of matching types, B joins A through y and C
            // joins B through z, so the three are one family though A and C share nothing.
            const auto [known, inserted] = firstWithField.emplace(field, i);
            if (!inserted) {
                parent[findRoot(i)] = findRoot(known->second);
            }
        }
    }
    std::map<size_t, std::vector<MapNode*>> families;
    for (size_t i = 0; i < maps.size(); ++i) {
        families[findRoot(i)].push_back(maps[i]);
    }
    for (auto& [unused, family] : families) {
        StructDefNode all;
        std::set<FieldKey> seen;
        for (MapNode* map : family) {
            for (const FieldKey& field : FieldsOf(*map)) {
                if (seen.insert(field).second) {
                    // Every field goes in as optional (the 1), so that each has a bit in the
                    // family mask.
                    all.fields.push_back(
                        {static_cast<StringNode*>(const_cast<BaseNode*>(field.first)), 0, field.second, 1});
                }
            }
        }
        all.Sort();
        std::map<FieldKey, size_t> bitOf;
        for (const auto& field : all.fields) {
            bitOf[{field.name, field.type}] = field.index;
        }
        std::vector<std::pair<std::vector<uint8_t>, MapNode*>> sorted;
        for (MapNode* map : family) {
            std::vector<uint8_t> mask(all.MaskBytes(), 0);
            for (const FieldKey& field : FieldsOf(*map)) {
                SetBit(mask, bitOf[field]);
            }
            sorted.emplace_back(std::move(mask), map);
        }
        // Masks of one family have one length: byte order is the unsigned lexicographic order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            // The sort is stable, so maps with equal masks keep the order they had in containers_.
            return !a.first.empty() && std::memcmp(a.first.data(), b.first.data(), a.first.size()) < 0;
        });
        std::vector<MapNode*> ordered;
        std::vector<std::vector<uint8_t>> masks;
        for (auto& [mask, map] : sorted) {
            ordered.push_back(map);
            masks.push_back(std::move(mask));
        }
        SplitFamily(ordered, masks, all.fields);
    }
}

// Splits repeatedly with an explicit stack. A run is never empty: a cut is taken only if it beats
// the cost of the whole run, so it falls before the last map. A run of one map costs 0 and is not
// split, which ends the loop.
void TreeBuilder::SplitFamily(std::vector<MapNode*>& maps, std::vector<std::vector<uint8_t>>& masks,
                              const std::vector<StructDefNode::Field>& fields) {
    // Runs still to judge; a run is split in two at its cheapest cut while that pays.
    std::vector<std::pair<size_t, size_t>> runs = {{0, maps.size()}};
    while (!runs.empty()) {
        const auto [begin, end] = runs.back();
        runs.pop_back();
        std::vector<const std::vector<uint8_t>*> run;
        for (size_t i = begin; i < end; ++i) {
            run.push_back(&masks[i]);
        }
        std::vector<uint8_t> any;
        const std::vector<uint64_t> prefix = RunCosts(run, true, &any);
        const std::vector<uint64_t> suffix = RunCosts(run, false, nullptr);
        const size_t n = run.size();
        size_t cut = n - 1;
        uint64_t best = prefix[n - 1];
        for (size_t k = 0; k + 1 < n; ++k) {
            // prefix[k] covers the masks up to and including k and suffix[k + 1] the rest, so
            // their sum is the cost of cutting after k. On a tie the earliest cut stays.
            if (prefix[k] + suffix[k + 1] < best) {
                best = prefix[k] + suffix[k + 1];
                cut = k;
            }
        }
        // A cut has to save more than the price of a further definition. Take 50 maps with field a
        // and 50 with a, b and c: the whole costs 2 * 100 = 200, the best cut 0, and the bar is 32
        // * (3 + 1) = 128, so the run is split. With 20 of each the cost is 80 and they stay
        // together.
        if (prefix[n - 1] <= best + kDefinitionFieldCost * (Bits(any) + 1)) {
            std::vector<uint8_t> every(any.size(), 0xFF);
            for (const auto* mask : run) {
                for (size_t i = 0; i < every.size(); ++i) {
                    every[i] &= (*mask)[i];
                }
            }
            StructDefNode* definition = Make<StructDefNode>();
            for (const auto& field : fields) {
                // Fields that no map of the run has are left out; those that every map has become
                // required and take no mask bit. The index used here is the family's, not the new
                // definition's.
                if (HasBit(any, field.index)) {
                    definition->fields.push_back(
                        {field.name, 0, field.type, static_cast<uint8_t>(HasBit(every, field.index) ? 0 : 1)});
                }
            }
            definition->Sort();
            definitions_.push_back(definition);
            AssignDefinition(maps, begin, end, definition);
            continue;
        }
        // The right part is pushed first, so the left one is popped next and definitions are made
        // from left to right.
        runs.emplace_back(begin + cut + 1, end);
        runs.emplace_back(begin, begin + cut + 1);
    }
}

void TreeBuilder::AssignDefinition(const std::vector<MapNode*>& maps, size_t begin, size_t end,
                                   StructDefNode* definition) {
    for (size_t i = begin; i < end; ++i) {
        const std::vector<FieldKey> present = FieldsOf(*maps[i]);
        FieldMaskNode* mask = Make<FieldMaskNode>();
        mask->bytes.assign(definition->MaskBytes(), 0);
        // Optional fields come first after Sort, so the bit number is also the position in fields.
        for (uint32_t bit = 0; bit < definition->optionalCount; ++bit) {
            const auto& field = definition->fields[bit];
            if (std::binary_search(present.begin(), present.end(), FieldKey(field.name, field.type))) {
                SetBit(mask->bytes, bit);
            }
        }
        // Share may destroy the new mask and return an equal one made earlier, so only the
        // returned pointer can be used from here on. It can discard only the newest node, hence no
        // Make in between.
        auto* shared = static_cast<FieldMaskNode*>(Share(mask));
        ++shared->referenceCount;
        maps[i]->definition = definition;
        maps[i]->mask = shared;
    }
}

// Counts uses, not distinct users: a list that holds one string twice adds 2. A shared container
// adds its children's uses once, as containers_ lists it once. Definitions and masks must already
// be attached to their maps, or their uses would be missed.
void TreeBuilder::CountReferences() {
    if (root_ != nullptr && root_->IsShared()) {
        ++root_->referenceCount;
    }
    std::vector<BaseNode*> referring(containers_.begin(), containers_.end());
    referring.insert(referring.end(), definitions_.begin(), definitions_.end());
    for (BaseNode* node : referring) {
        for (BaseNode* child : Children(node)) {
            if (child->IsShared()) {
                ++child->referenceCount;
            }
        }
    }
}

// Measures the subtree under each container that is an element of an array or set, counting a node
// once however many paths lead to it. For the element ['a', 'a', ['a']], itself used once, the
// node count is 3 and the reference sum 1 + 3 + 1 = 5, from the element, the string and the inner
// list.
void TreeBuilder::ComputeStatistics() {
    uint32_t walk = 0;
    for (BaseNode* node : containers_) {
        if (node->kind != kArray && node->kind != kSet) {
            continue;
        }
        for (BaseNode* element : static_cast<ArrayNode*>(node)->elements) {
            if (!IsContainerKind(element->kind) || element->subtreeNodeCount != 0) {
                continue;
            }
            // A fresh number per walk makes old marks stale without clearing them; it starts at 1
            // because unvisited nodes hold 0.
            ++walk;
            std::vector<BaseNode*> pending = {element};
            element->visitMark = walk;
            while (!pending.empty()) {
                BaseNode* current = pending.back();
                pending.pop_back();
                ++element->subtreeNodeCount;
                if (current->kind == kString || IsContainerKind(current->kind)) {
                    element->subtreeReferenceSum += current->referenceCount;
                }
                for (BaseNode* child : Children(current)) {
                    if (child->visitMark != walk) {
                        child->visitMark = walk;
                        pending.push_back(child);
                    }
                }
            }
        }
    }
}

}  // namespace zubo::data::bindict
