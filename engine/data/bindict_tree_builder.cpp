/*
 * Turns Python values, or an already encoded buffer, into a graph of nodes and writes that graph
 * as a string pool followed by a body. Build recurses through containers, remembers them by object
 * address, and lets Share merge those of equal content. The calls go in order: a BuildFrom
 * function that succeeds, then RunPasses, then Serialize, which relies on the reference counts and
 * flags set by the passes. Failure travels up as null or false, and only some failures leave a
 * Python error set.
 */
#include "engine/data/bindict_tree_builder.h"

#include <algorithm>

#include "engine/data/bindict_buffer_node_reader.h"
#include "engine/data/bindict_format.h"
#include "engine/data/bindict_key_hash.h"
#include "engine/data/bindict_string_pool.h"
#include "engine/data/bindict_writer.h"
#include "engine/data/tagged_dict.h"

namespace zubo::data::bindict {
namespace {

bool IsContainerNode(const BaseNode* node) { return IsContainerKind(node->kind); }

// A mapping is a tagged dictionary when it says so through __tagged_dict__.
bool IsTaggedMapping(PyObject* value) {
    if (PyDict_Check(value)) {
        return false;
    }
    if (PyObject_TypeCheck(value, TaggedDictType())) {
        return true;
    }
    PyObject* answer = PyObject_CallMethod(value, const_cast<char*>("__tagged_dict__"), nullptr);
    if (answer == nullptr) {
        // A mapping that lacks the method, or whose method raises, counts as untagged. The error
        // is cleared so that a later PyErr_Occurred, as in BuildSet, does not mistake it for its
        // own.
        PyErr_Clear();
        return false;
    }
    const bool tagged = answer == Py_True;
    Py_DECREF(answer);
    return tagged;
}

bool LookupHash(PyObject* key, uint32_t& hash) {
    const KeyHashResult result = KeyHash(key, hash);
    if (result == KeyHashResult::kUnhashable) {
        PyErr_Format(PyExc_TypeError, "unhashable type: '%.200s'", Py_TYPE(key)->tp_name);
    }
    return result == KeyHashResult::kHashed;
}

// The mapping's (key, value) pairs, each with new references; false with the error set.
bool MappingPairs(PyObject* value, std::vector<std::pair<PyObject*, PyObject*>>& pairs) {
    // A dict subclass may override items(), so just an exact dict is read directly. PyDict_Next
    // lends its references; new ones are taken because building a value may run script code that
    // changes the dict.
    if (PyDict_CheckExact(value)) {
        Py_ssize_t position = 0;
        PyObject* key = nullptr;
        PyObject* item = nullptr;
        while (PyDict_Next(value, &position, &key, &item)) {
            Py_INCREF(key);
            Py_INCREF(item);
            pairs.emplace_back(key, item);
        }
        return true;
    }
    PyObject* items = PyMapping_Items(value);
    PyObject* fast = items != nullptr ? PySequence_Fast(items, "items() must give a sequence") : nullptr;
    Py_XDECREF(items);
    bool read = fast != nullptr;
    for (Py_ssize_t i = 0; read && i < PySequence_Fast_GET_SIZE(fast); ++i) {
        PyObject* key = nullptr;
        PyObject* item = nullptr;
        read = PyArg_UnpackTuple(PySequence_Fast_GET_ITEM(fast, i), "items", 2, 2, &key, &item);
        if (read) {
            Py_INCREF(key);
            Py_INCREF(item);
            pairs.emplace_back(key, item);
        }
    }
    Py_XDECREF(fast);
    return read;
}

}  // namespace

TreeBuilder::TreeBuilder(uint32_t maxStructLength) : maxStructLength_(maxStructLength) {}

TreeBuilder::~TreeBuilder() {
    for (auto& entry : built_) {
        Py_DECREF(entry.first);
    }
}

// Looks for an equal node by hash, then kind, then content. Callers must go on with the returned
// pointer, as the node passed in may be destroyed.
BaseNode* TreeBuilder::Share(BaseNode* node) {
    const uint32_t hash = node->Hash();
    const auto range = distinct_.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->kind == node->kind && it->second->Equals(*node, 0)) {
            // The newcomer was the last node made: its children were made before it.
            if (!nodes_.empty() && nodes_.back().get() == node) {
                nodes_.pop_back();
            }
            return it->second;
        }
    }
    distinct_.emplace(hash, node);
    if (IsContainerNode(node)) {
        containers_.push_back(node);
    }
    return node;
}

StringNode* TreeBuilder::String(const char* bytes, size_t size) {
    std::string text(bytes, size);
    const auto found = strings_.find(text);
    if (found != strings_.end()) {
        return found->second;
    }
    StringNode* node = Make<StringNode>(text);
    strings_.emplace(std::move(text), node);
    stringOrder_.push_back(node);
    return node;
}

bool TreeBuilder::BuildFromObject(PyObject* object) {
    root_ = Build(object, true, 0);
    return root_ != nullptr;
}

bool TreeBuilder::BuildFromBuffer(const uint8_t* data, size_t size) {
    StringPool pool;
    if (!pool.Read(data, size)) {
        return false;
    }
    std::vector<StringNode*> strings;
    for (uint32_t i = 0; i < pool.Count(); ++i) {
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        // Read checked every offset in its default mode, so String cannot fail for an index below
        // Count().
        pool.String(i, bytes, length);
        strings.push_back(Make<StringNode>(std::string(reinterpret_cast<const char*>(bytes), length)));
        stringOrder_.push_back(strings.back());
    }
    BufferNodeReader reader(*this, data + pool.ByteSize(), size - pool.ByteSize(), std::move(strings));
    root_ = reader.ReadRoot();
    return root_ != nullptr;
}

BaseNode* TreeBuilder::Build(PyObject* value, bool root, uint32_t depth) {
    const bool container =
        PyMapping_Check(value) || PyList_Check(value) || PyTuple_Check(value) || PyAnySet_Check(value);
    if (!container) {
        return BuildScalar(value);
    }
    const auto known = built_.find(value);
    if (known != built_.end()) {
        return known->second;
    }
    // A value that contains itself, or nests past the bound, cannot be written.
    if (depth >= kMaxNesting || !building_.insert(value).second) {
        return nullptr;
    }
    BaseNode* node = nullptr;
    if (PyMapping_Check(value)) {
        node = BuildMap(value, root, depth);
    } else if (PyList_Check(value) || PyTuple_Check(value)) {
        node = BuildSequence(value, depth);
    } else if (!PyFrozenSet_Check(value) || PyFrozenSet_CheckExact(value)) {
        // Sets and their subclasses come here, but for a frozenset subclass node stays null and
        // the build fails.
        node = BuildSet(value, depth);
    }
    // building_ holds just the containers on the current path, so a value may occur twice side by
    // side but not inside itself.
    building_.erase(value);
    if (node != nullptr) {
        Py_INCREF(value);
        built_.emplace(value, node);
    }
    return node;
}

BaseNode* TreeBuilder::BuildMap(PyObject* value, bool root, uint32_t depth) {
    std::vector<std::pair<PyObject*, PyObject*>> items;
    bool built = MappingPairs(value, items);
    std::vector<std::pair<BaseNode*, BaseNode*>> pairs;
    bool stringKeys = true;
    for (const auto& [key, item] : items) {
        uint32_t hash = 0;
        // After the first failure built stays false and nothing more is built, but the loop below
        // still releases the references of every item.
        BaseNode* keyNode = built && LookupHash(key, hash) ? Build(key, false, depth + 1) : nullptr;
        BaseNode* valueNode = keyNode != nullptr ? Build(item, false, depth + 1) : nullptr;
        built = valueNode != nullptr;
        if (built) {
            keyNode->lookupHash = hash;
            stringKeys = stringKeys && PyString_CheckExact(key);
            pairs.emplace_back(keyNode, valueNode);
        }
    }
    for (const auto& [key, item] : items) {
        Py_DECREF(key);
        Py_DECREF(item);
    }
    if (!built) {
        return nullptr;
    }
    const bool tagged = IsTaggedMapping(value);
    // Made only once the children exist, with no other node made between here and Share, which can
    // discard only the newest one.
    MapNode* map = Make<MapNode>();
    for (const auto& [key, item] : pairs) {
        map->Add(key, item);
    }
    // A struct needs one to maxStructLength_ pairs, exact str keys and a place below the root.
    // With a limit of 8, {'x': 1} inside a list is a struct, while {} and {1: 2} are plain maps,
    // as is {'x': 1} at the root.
    if (!root && !pairs.empty() && pairs.size() <= maxStructLength_ && stringKeys) {
        map->flags = kStructFlag | (tagged ? kStructTaggedFlag : 0);
    } else {
        map->flags = tagged ? kTableOrTaggedFlag : 0;
    }
    return Share(map);
}

BaseNode* TreeBuilder::BuildSequence(PyObject* value, uint32_t depth) {
    std::vector<BaseNode*> elements;
    // Building an element may run script code that changes a list: its size is read anew.
    for (Py_ssize_t i = 0; i < PySequence_Size(value); ++i) {
        PyObject* item = PySequence_GetItem(value, i);
        BaseNode* element = item != nullptr ? Build(item, false, depth + 1) : nullptr;
        Py_XDECREF(item);
        if (element == nullptr) {
            return nullptr;
        }
        elements.push_back(element);
    }
    ArrayNode* array = Make<ArrayNode>();
    array->flags = PyList_CheckExact(value) ? kListOrFrozenFlag : 0;
    for (BaseNode* element : elements) {
        array->Add(element);
    }
    return Share(array);
}

BaseNode* TreeBuilder::BuildSet(PyObject* value, uint32_t depth) {
    PyObject* iterator = PyObject_GetIter(value);
    if (iterator == nullptr) {
        return nullptr;
    }
    std::vector<BaseNode*> elements;
    bool built = true;
    while (PyObject* item = PyIter_Next(iterator)) {
        uint32_t hash = 0;
        BaseNode* element = LookupHash(item, hash) ? Build(item, false, depth + 1) : nullptr;
        Py_DECREF(item);
        built = element != nullptr;
        if (!built) {
            break;
        }
        element->lookupHash = hash;
        elements.push_back(element);
    }
    Py_DECREF(iterator);
    // PyIter_Next returns null both at the end and on an error, so PyErr_Occurred has to tell a
    // finished set from a broken one.
    if (!built || PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    SetNode* set = Make<SetNode>();
    set->flags = PyFrozenSet_CheckExact(value) ? kListOrFrozenFlag : 0;
    for (BaseNode* element : elements) {
        set->Add(element);
    }
    return Share(set);
}

BaseNode* TreeBuilder::BuildScalar(PyObject* value) {
    // The exact check leaves True and False, which are ints to Python, for the bool case below.
    if (PyInt_CheckExact(value)) {
        return Make<IntNode>(PyInt_AS_LONG(value));
    }
    if (PyLong_CheckExact(value)) {
        int overflow = 0;
        const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
        // An int beyond 64 bits fails here without a Python error. A result of -1 may be the value
        // itself or an error, hence the extra test.
        return overflow == 0 && !(number == -1 && PyErr_Occurred()) ? Make<IntNode>(number) : nullptr;
    }
    if (PyFloat_CheckExact(value)) {
        return Make<FloatNode>(PyFloat_AS_DOUBLE(value));
    }
    if (PyBool_Check(value)) {
        return Make<BoolNode>(value == Py_True);
    }
    if (value == Py_None) {
        return Make<NoneNode>();
    }
    if (PyString_Check(value)) {
        return String(PyString_AS_STRING(value), static_cast<size_t>(PyString_GET_SIZE(value)));
    }
    return nullptr;
}

// The order matters: LayOutStructs adds the definitions and masks that CountReferences counts, and
// ComputeStatistics sums those counts. The root's flag comes last because ComputeFlags rebuilds an
// array's flags and would clear it.
void TreeBuilder::RunPasses() {
    ComputeFlags();
    LayOutStructs();
    CountReferences();
    ComputeStatistics();
    if (root_ != nullptr && root_->kind == kMap && !static_cast<MapNode*>(root_)->IsStruct()) {
        root_->flags |= kTableOrTaggedFlag;
    } else if (root_ != nullptr && root_->kind == kArray) {
        root_->flags |= kElementTableFlag;
    }
}

bool TreeBuilder::Serialize(std::string& out, uint64_t bodyLimit) {
    // The strings used most get the lowest pool indices, and ties keep the order of stringOrder_.
    // The indices are set before the body is written.
    std::vector<StringNode*> pool = stringOrder_;
    std::stable_sort(pool.begin(), pool.end(),
                     [](const StringNode* a, const StringNode* b) { return a->referenceCount > b->referenceCount; });
    MemoryWriter header(UINT32_MAX);
    std::string data;
    bool written = WriteU32(header, static_cast<uint32_t>(pool.size()));
    for (size_t i = 0; written && i < pool.size(); ++i) {
        pool[i]->offset = static_cast<int64_t>(i);
        // Each offset is where its string starts, and one more after the loop closes the last:
        // 'ab' and 'c' give 0, 2, 3. The size is tested before the cast, so an offset beyond 32
        // bits fails and does not wrap.
        written = data.size() <= UINT32_MAX && WriteU32(header, static_cast<uint32_t>(data.size()));
        data += pool[i]->bytes;
    }
    if (!written || data.size() > UINT32_MAX || !WriteU32(header, static_cast<uint32_t>(data.size()))) {
        return false;
    }
    MemoryWriter body(bodyLimit);
    if (IsContainerNode(root_)) {
        // The root's offset is known only after it is written, so a zero holds its place and Seek
        // goes back to fill it in.
        written = WriteU32(body, 0) && root_->Write(body, true) && body.Seek(0, 0) &&
                  WriteU32(body, static_cast<uint32_t>(root_->offset));
    } else {
        // A scalar root has a marker in place of an offset, with its type byte and payload
        // directly after.
        written = WriteU32(body, kScalarRootOffset) && WriteU8(body, root_->TypeByte()) && root_->Write(body, true);
    }
    if (!written) {
        return false;
    }
    // out is assigned only here, so it keeps its old content when a step fails.
    out = header.Bytes() + data + body.Bytes();
    return true;
}

}  // namespace zubo::data::bindict
