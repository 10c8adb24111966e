#pragma once

#include <Python.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/data/bindict_nodes.h"

namespace zubo::data::bindict {

// Turns one tree of script values (or one buffer) into shared nodes, lays out the struct
// families and writes the buffer. One builder per call; it owns every node it makes.
class TreeBuilder {
public:
    explicit TreeBuilder(uint32_t maxStructLength);
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // False when a value cannot be represented (a script error may be left set).
    bool BuildFromObject(PyObject* object);
    // False when the buffer cannot be read.
    bool BuildFromBuffer(const uint8_t* data, size_t size);
    // Flags, struct families and definitions, reference counts and statistics.
    void RunPasses();
    // String pool and body; false when a write fails or an offset would pass 32 bits.
    bool Serialize(std::string& out, uint64_t bodyLimit = UINT32_MAX);

private:
    template <typename Node, typename... Args>
    Node* Make(Args&&... args) {
        nodes_.push_back(std::make_unique<Node>(std::forward<Args>(args)...));
        return static_cast<Node*>(nodes_.back().get());
    }
    // The one node of this content: an equal container built before replaces the new one.
    BaseNode* Share(BaseNode* node);
    StringNode* String(const char* bytes, size_t size);

    BaseNode* Build(PyObject* value, bool root, uint32_t depth);
    BaseNode* BuildMap(PyObject* value, bool root, uint32_t depth);
    BaseNode* BuildSequence(PyObject* value, uint32_t depth);
    BaseNode* BuildSet(PyObject* value, uint32_t depth);
    BaseNode* BuildScalar(PyObject* value);

    // Struct families: definitions per run of alike maps and their field masks.
    void LayOutStructs();
    // Splits one family's maps, sorted by mask, into runs that each get one definition.
    void SplitFamily(std::vector<MapNode*>& maps, std::vector<std::vector<uint8_t>>& masks,
                     const std::vector<StructDefNode::Field>& fields);
    void AssignDefinition(const std::vector<MapNode*>& maps, size_t begin, size_t end, StructDefNode* definition);
    void ComputeFlags();
    void CountReferences();
    void ComputeStatistics();

    uint32_t maxStructLength_;
    std::vector<std::unique_ptr<BaseNode>> nodes_;
    std::unordered_map<std::string, StringNode*> strings_;
    std::vector<StringNode*> stringOrder_;
    std::unordered_multimap<uint32_t, BaseNode*> distinct_;
    std::vector<BaseNode*> containers_;  // distinct containers in the order they were made
    std::vector<StructDefNode*> definitions_;
    // Script containers already built, held until the builder ends so no address is reused.
    std::unordered_map<PyObject*, BaseNode*> built_;
    std::unordered_set<PyObject*> building_;
    BaseNode* root_ = nullptr;

    friend class BufferNodeReader;
};

}  // namespace zubo::data::bindict
