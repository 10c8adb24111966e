/*
 * Reads an animation-tree XML document, and the documents it refers to, into one AnimationTreeInfo
 * of plain values. ReadDocument first joins a document's parameters, trees and state machines into
 * tables shared by the whole read, then finds the element its root names; from there
 * ParseRegistered, ParseNode, ParseElement and ParseKind call each other down the tree. An element
 * that cannot be read gives null and its parent goes on without it. Loops back are refused through
 * the sets of what is currently open, and the total work is bounded by counters that Spend and
 * ParseElement check.
 */
#include "engine/world/anim/anim_tree_reader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {
namespace {

// Text that holds no number gives 0, and whatever follows a number is ignored.
float FloatOf(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

// atoi without its overflow: out-of-range text saturates.
int32_t IntOf(const std::string& text) {
    // Parsed in a wider type so the clamp sees the real value: "3000000000" becomes 2147483647
    // instead of wrapping to a negative number.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast matters because tolower is undefined for a negative char, which bytes above 127
        // can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // A non-blank character was found above, so the backward search cannot fail. For " ab " the
    // first is 1 and the last 2, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Each character of separators cuts on its own, and empty items are kept: "a,,b" at "," gives "a",
// "" and "b", and an empty text gives one empty item. Callers that test the number of parts rely
// on this.
std::vector<std::string> Split(const std::string& text, const char* separators) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find_first_of(separators, start);
        items.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return items;
        }
        start = at + 1;
    }
}

// StateMachine is not listed, although its description derives from the blend one, because
// ParseKind has a case of its own for it.
bool IsBlendFamily(const std::string& operation) {
    return operation == "Blend" || operation == "Select" || operation == "Random" || operation == "SyncSelect" ||
           operation == "Layer";
}

bool IsTwist(const std::string& operation) {
    return operation == "TwistSimple" || operation == "TwistToDir" || operation == "TwistToPos";
}

// One read of one tree: the documents joined so far, their registered trees and machines and
// the path references resolve against.
class TreeReader {
public:
    TreeReader(const std::string& path, ITreeDocumentSource& source) : source(source), documentPath(path) {}

    std::unique_ptr<AnimationTreeInfo> Read() {
        const std::string path = documentPath;
        // The top document counts as open too, so a reference that leads back to it is refused
        // like any other loop.
        openDocuments.push_back(path);
        utils::IXmlDoc* top = ReadDocument(path);
        if (top == nullptr) {
            return nullptr;
        }
        auto info = std::make_unique<AnimationTreeInfo>();
        info->path = path;
        info->top = ParseRegistered(top);
        if (info->top == nullptr) {
            common::LogError("[AnimationTreeLoader] No top node in %s", path.c_str());
            return nullptr;
        }
        // Moved out only after the parse, since documents reached through references add their
        // parameters while the tree is being walked.
        info->parameters = std::move(parameters);
        return info;
    }

private:
    // The attribute's text, charged to the read's text budget.
    std::string Text(utils::IXmlDoc& element, const char* name) {
        std::string value;
        element.GetAttrString(nullptr, name, &value, "");
        // Attribute values are read through here, so the sum covers them all. Going over the limit
        // is not noticed here but at the next call of Spend.
        textBytes += value.size();
        return value;
    }

    float FloatAttr(utils::IXmlDoc& element, const char* name, float fallback) {
        const std::string text = Text(element, name);
        // The fallback stands in for missing text only: a value that is no number gives 0.
        return text.empty() ? fallback : FloatOf(text);
    }

    int32_t IntAttr(utils::IXmlDoc& element, const char* name, int32_t fallback) {
        const std::string text = Text(element, name);
        return text.empty() ? fallback : IntOf(text);
    }

    // "true" in any case; an absent or empty value gives the fallback.
    bool BoolAttr(utils::IXmlDoc& element, const char* name, bool fallback) {
        const std::string text = Text(element, name);
        // Text other than "true" is false even where the fallback is true, so "1" and "yes" read
        // as false.
        return text.empty() ? fallback : Lower(text) == "true";
    }

    // "(x,y,z)"; anything else keeps the fallback.
    Vector3 VectorAttr(utils::IXmlDoc& element, const char* name, const Vector3& fallback) {
        const std::string text = Text(element, name);
        // Keeps the length below from wrapping around for text of fewer than two characters.
        if (text.size() < 2) {
            return fallback;
        }
        // Takes off the first and the last character: "(1,0,0)" becomes "1,0,0" and splits into
        // three items, while "()" leaves one empty item and so the fallback.
        const std::vector<std::string> items = Split(text.substr(1, text.size() - 2), ",");
        if (items.size() != 3) {
            return fallback;
        }
        return {FloatOf(items[0]), FloatOf(items[1]), FloatOf(items[2])};
    }

    // name1, name2, ... up to the first missing or empty one, at most the limit; each an entry.
    std::vector<std::string> NumberedAttrs(utils::IXmlDoc& element, const char* stem) {
        std::vector<std::string> values;
        for (int i = 1; i <= TreeReadLimits::kMaxNumberedAttributes; ++i) {
            std::string value = Text(element, (stem + std::to_string(i)).c_str());
            // A gap ends the list: with parameter1 and parameter3 present, only the first is read.
            if (value.empty() || !Spend(1)) {
                break;
            }
            values.push_back(std::move(value));
        }
        return values;
    }

    // The document's top node element; null when the document cannot be read or names none.
    utils::IXmlDoc* ReadDocument(const std::string& path) {
        // Joining comes before the root is looked at, because the root names its tree or machine
        // by an id that must already be in the tables.
        utils::IXmlDoc* document = source.GetDocument(path);
        if (document == nullptr) {
            common::LogError("[AnimationTreeLoader] Cannot read %s", path.c_str());
            return nullptr;
        }
        // A document referred to twice declares its parameters once.
        Join(*document, joined.insert(path).second);
        XmlView root(document->GetNode("Root"));
        if (root == nullptr) {
            return nullptr;
        }
        const std::string type = Text(*root, "type");
        if (type == "Tree") {
            // The lookup covers the ids joined from earlier documents as well as this one's. The
            // pointer handed back belongs to a view kept in held, so it outlives the local views
            // here.
            return Registered(trees, Text(*root, "tree_id"));
        }
        if (type == "StateMachine") {
            return Registered(machines, Text(*root, "machine_id"));
        }
        return nullptr;
    }

    // A later registration of an id replaces the earlier one; every view stays alive for the read.
    void Join(utils::IXmlDoc& document, bool withParameters) {
        if (XmlView section{withParameters ? document.GetNode("Parameters") : nullptr}) {
            const int count = section->GetChildCount(nullptr);
            // The charge stands in the loop condition, so an entry is paid for before it is read
            // and the loop ends as soon as the read is over its limits.
            for (int i = 0; i < count && Spend(1); ++i) {
                if (XmlView declaration{section->GetChild(nullptr, i)}) {
                    parameters.push_back(
                        {Text(*declaration, "name"), Text(*declaration, "type"), Text(*declaration, "default")});
                }
            }
        }
        if (XmlView section{document.GetNode("Trees")}) {
            const int count = section->GetChildCount(nullptr);
            for (int i = 0; i < count && Spend(1); ++i) {
                XmlView tree(section->GetChild(nullptr, i));
                if (tree != nullptr) {
                    // The tree's inner Node element is registered, not the tree element, so
                    // parsing can start on it directly. A tree without one is skipped, and an
                    // earlier tree of the same id then stays.
                    if (XmlView node{tree->GetNode("Node")}) {
                        trees[Text(*tree, "id")] = node.get();
                        held.push_back(std::move(node));
                    }
                }
            }
        }
        if (XmlView section{document.GetNode("StateMachines")}) {
            const int count = section->GetChildCount(nullptr);
            for (int i = 0; i < count && Spend(1); ++i) {
                XmlView machine(section->GetChild(nullptr, i));
                if (machine != nullptr) {
                    // A machine is registered as the whole element, since its states are direct
                    // children and its start is an attribute on it.
                    machines[Text(*machine, "id")] = machine.get();
                    held.push_back(std::move(machine));
                }
            }
        }
    }

    static utils::IXmlDoc* Registered(const std::map<std::string, utils::IXmlDoc*>& table, const std::string& id) {
        // Uses find because an unknown id must give null without adding an entry to the table.
        const auto found = table.find(id);
        return found != table.end() ? found->second : nullptr;
    }

    // A node element, or the top node of the document it refers to.
    std::unique_ptr<NodeInfo> ParseNode(utils::IXmlDoc& element) {
        const std::string href = Text(element, "href");
        if (href.empty()) {
            return ParseElement(element);
        }
        // A reference is not counted as a node itself, so it pays one entry here; otherwise chains
        // of references would cost nothing.
        if (!Spend(1)) {
            LogLimit();
            return nullptr;
        }
        const std::string path = ResolveTreeReference(documentPath, href);
        // The list holds the chain of documents from the top one down to this reference, so a
        // document may be used twice side by side but not inside itself. Paths are compared as
        // text; a loop that spells its path differently each time is ended by the depth bound.
        if (std::find(openDocuments.begin(), openDocuments.end(), path) != openDocuments.end() ||
            openDocuments.size() >= TreeReadLimits::kMaxReferenceDepth) {
            common::LogError("[AnimationTreeLoader] Refused reference to %s: it refers back or nests too deep",
                             path.c_str());
            return nullptr;
        }
        const std::string saved = documentPath;
        // Switched before the document is read, so that references inside it resolve against its
        // own folder and messages name it.
        documentPath = path;
        openDocuments.push_back(path);
        utils::IXmlDoc* top = ReadDocument(path);
        std::unique_ptr<NodeInfo> info = ParseRegistered(top);
        // Undone on failure as well: a document that could not be read gives a null element, which
        // ParseRegistered turns into a null description before control comes back here.
        openDocuments.pop_back();
        documentPath = saved;
        return info;
    }

    // A registered tree or machine, unless it is being read already.
    std::unique_ptr<NodeInfo> ParseRegistered(utils::IXmlDoc* element) {
        if (element == nullptr) {
            return nullptr;
        }
        // The set holds the elements on the way down to this one. A tree that reaches its own
        // element again would recurse without end, so that inner use is refused and the outer one
        // goes on.
        if (!expanding.insert(element).second) {
            common::LogError("[AnimationTreeLoader] A tree of %s holds itself", documentPath.c_str());
            return nullptr;
        }
        std::unique_ptr<NodeInfo> info = ParseNode(*element);
        // Taken out again so that siblings may use the same tree; each use is parsed anew into a
        // description of its own.
        expanding.erase(element);
        return info;
    }

    std::unique_ptr<NodeInfo> ParseElement(utils::IXmlDoc& element) {
        // Three bounds meet here: the nesting, which protects the call stack, the total number of
        // nodes, and the entries and text, tested by charging 0.
        if (depth >= TreeReadLimits::kMaxNodeDepth || nodeCount >= TreeReadLimits::kMaxNodes || !Spend(0)) {
            LogLimit();
            return nullptr;
        }
        ++nodeCount;
        // The depth falls again on the way back up while the node count only grows, so a wide tree
        // uses up the count and a deep one the depth.
        ++depth;
        std::unique_ptr<NodeInfo> info = ParseKind(element);
        --depth;
        return info;
    }

    // Charges entries to the read; false once it is over its entries or text.
    bool Spend(size_t count) {
        // The sum never goes down, so once it is over the limit every later call fails too and the
        // loops still open further up end one after another. Reaching the limit exactly is still
        // allowed.
        entries += count;
        return entries <= TreeReadLimits::kMaxEntries && textBytes <= TreeReadLimits::kMaxTextBytes;
    }

    void LogLimit() {
        // Nodes refused after the first would each repeat the message, so it is logged once for a
        // read.
        if (!limitLogged) {
            common::LogError("[AnimationTreeLoader] Too many or too deeply nested nodes in %s", documentPath.c_str());
            limitLogged = true;
        }
    }

    std::unique_ptr<NodeInfo> ParseKind(utils::IXmlDoc& element) {
        const std::string operation = Text(element, "Operation");
        std::unique_ptr<NodeInfo> info;
        if (IsBlendFamily(operation)) {
            auto blend = std::make_unique<BlendNodeInfo>();
            ReadCommon(*blend, element);
            ReadBlend(*blend, element);
            info = std::move(blend);
        } else if (operation == "StateMachine") {
            // Does its own reading of the common values, because part of what it needs sits on
            // another element.
            info = ParseStateMachine(element);
        } else if (operation == "Source") {
            auto node = std::make_unique<SourceNodeInfo>();
            ReadCommon(*node, element);
            ReadSource(*node, element);
            info = std::move(node);
        } else if (operation == "Dummy") {
            info = std::make_unique<NodeInfo>();
            ReadCommon(*info, element);
        } else if (IsTwist(operation)) {
            info = ParseTwist(operation, element);
        } else {
            // The description is still null at this point, so the caller leaves the node out and
            // reads on.
            common::LogError("[AnimationTreeLoader] Unknown node operation '%s' in %s", operation.c_str(),
                             documentPath.c_str());
        }
        return info;
    }

    void ReadCommon(NodeInfo& info, utils::IXmlDoc& element) {
        info.operation = Text(element, "Operation");
        info.title = Text(element, "Title");
        info.yaw = FloatAttr(element, "yaw", 0.0f);
        info.timeScale = FloatAttr(element, "timeScale", 1.0f);
        // The -1 is kept as the mark for no mode given; the tree builder skips negative modes.
        info.blendingMode = IntAttr(element, "blendingMode", -1);
        const std::string positions = Text(element, "parameterPosition");
        if (!positions.empty()) {
            for (const std::string& item : Split(positions, ", ")) {
                if (!Spend(1)) {
                    break;
                }
                info.parameterPositions.push_back(FloatOf(item));
            }
        }
        for (const std::string& entry : NumberedAttrs(element, "subtreeWeight")) {
            const std::vector<std::string> parts = Split(entry, ",");
            // "Spine, 0.5" gives the bone "Spine" and the weight 0.5. An entry that does not split
            // into exactly two parts is dropped without a message.
            if (parts.size() == 2) {
                info.subtreeWeights.emplace_back(Trim(parts[0]), FloatOf(Trim(parts[1])));
            }
        }
        for (const std::string& entry : NumberedAttrs(element, "parameter")) {
            const std::vector<std::string> parts = Split(entry, ",");
            // Of a pair only the first part is used: "speed, 1" gives "speed". An entry of any
            // other shape is taken whole and untrimmed.
            info.parameters.push_back(parts.size() == 2 ? Trim(parts[0]) : entry);
        }
    }

    void ReadBlend(BlendNodeInfo& info, utils::IXmlDoc& element, bool withChildren = true) {
        info.blendType = Text(element, "blendType");
        info.sync = BoolAttr(element, "sync", false);
        info.smoothWeightsDuration = FloatAttr(element, "smoothWeightsDuration", 0.0f);
        info.deactivateZeroWeightChild = BoolAttr(element, "deactivateZeroWeightChild", true);
        const int count = withChildren ? element.GetChildCount(nullptr) : 0;
        // Nothing is charged in this loop because ParseNode accounts for each child, as a node or
        // as a reference.
        for (int i = 0; i < count; ++i) {
            // The view lasts for one pass only, which is enough because the description copies its
            // values out of the element.
            XmlView child(element.GetChild(nullptr, i));
            if (child == nullptr) {
                continue;
            }
            if (std::unique_ptr<NodeInfo> node = ParseNode(*child)) {
                info.children.push_back(std::move(node));
            }
        }
    }

    void ReadSource(SourceNodeInfo& info, utils::IXmlDoc& element) {
        info.allowMissingAsset = BoolAttr(element, "allowMissingAsset", false);
        info.clipName = Text(element, "clipName");
        info.loop = BoolAttr(element, "loop", false);
        // The default of -1 tells the tree builder to leave the time scale alone.
        info.duration = FloatAttr(element, "duration", -1.0f);
        info.ignoreEvent = BoolAttr(element, "ignoreEvent", false);
        info.eventBindings = NumberedAttrs(element, "eventBinding");
    }

    std::unique_ptr<NodeInfo> ParseStateMachine(utils::IXmlDoc& element) {
        const std::string id = Text(element, "machine_id");
        // Two elements may be involved: the node element gives the title, weights and blend
        // settings, the registered machine gives the start and the states. Several nodes can thus
        // share one machine and still differ in their own settings.
        utils::IXmlDoc* machine = Registered(machines, id);
        if (machine == nullptr) {
            common::LogError("[AnimationTreeLoader] No state machine '%s' in %s", id.c_str(), documentPath.c_str());
            return nullptr;
        }
        auto info = std::make_unique<StateMachineInfo>();
        ReadCommon(*info, element);
        // A machine element that is its own node element holds states, not children.
        ReadBlend(*info, element, &element != machine);
        info->smoothTransitDuration = FloatAttr(element, "smoothTransitDuration", 0.0f);
        // This set is kept apart from the one in ParseRegistered: when a document's root is a
        // machine, its element has already been entered there, and with a single set the machine
        // would be refused as holding itself.
        if (!expandingMachines.insert(machine).second) {
            common::LogError("[AnimationTreeLoader] State machine '%s' holds itself", id.c_str());
            return nullptr;
        }
        info->start = IntAttr(*machine, "Start", -1);
        info->absoluteTransitDuration = Text(*machine, "absoluteTransitDuration");
        const int count = machine->GetChildCount(nullptr);
        for (int i = 0; i < count && Spend(1); ++i) {
            if (XmlView state{machine->GetChild(nullptr, i)}) {
                info->states.push_back(ParseState(*state));
            }
        }
        // The loop above ends in the same way when the states run out and when the limit is hit;
        // charging 0 tells the two apart, so that a cut machine is reported.
        if (!Spend(0)) {
            LogLimit();
        }
        expandingMachines.erase(machine);
        return info;
    }

    StateInfo ParseState(utils::IXmlDoc& element) {
        StateInfo state;
        state.name = Text(element, "id");
        // The id text serves as the name and as the number: "7" gives the name "7" and the id 7,
        // and text without a number gives the id 0.
        state.id = IntOf(state.name);
        state.finishSignal = Text(element, "finishSignal");
        const std::string operation = Text(element, "Operation");
        // For these two operations the state element is itself the node element. That works
        // because neither reads child elements, which here are the transitions. Other operations
        // name a registered tree by tree_id.
        if (operation == "Source" || operation == "Dummy") {
            state.node = ParseNode(element);
        } else if (!operation.empty()) {
            state.node = ParseRegistered(Registered(trees, Text(element, "tree_id")));
        }
        const int count = element.GetChildCount(nullptr);
        for (int i = 0; i < count && Spend(1); ++i) {
            XmlView transition(element.GetChild(nullptr, i));
            if (transition == nullptr) {
                continue;
            }
            TransitionInfo info;
            info.dstState = IntAttr(*transition, "DstState", 0);
            info.exitTime = FloatAttr(*transition, "ExitTime", -1.0f);
            // An exit time of 0 or barely above it counts as none: 0 becomes -1, while 0.5 stays.
            if (info.exitTime <= 1e-5f) {
                info.exitTime = -1.0f;
            }
            // Left at -1 when absent, which the tree builder replaces with the machine's
            // smoothTransitDuration.
            info.duration = FloatAttr(*transition, "smoothTransitDuration", -1.0f);
            const int conditions = transition->GetChildCount(nullptr);
            // Conditions are charged one by one besides their transition, so a transition with
            // three conditions costs four entries.
            for (int c = 0; c < conditions && Spend(1); ++c) {
                if (XmlView condition{transition->GetChild(nullptr, c)}) {
                    info.conditions.push_back(
                        {Text(*condition, "Mode"), Text(*condition, "Event"), Text(*condition, "Value")});
                }
            }
            state.transitions.push_back(std::move(info));
        }
        return state;
    }

    std::unique_ptr<NodeInfo> ParseTwist(const std::string& operation, utils::IXmlDoc& element) {
        std::unique_ptr<TwistNodeInfo> info;
        if (operation == "TwistSimple") {
            auto simple = std::make_unique<SimpleTwistNodeInfo>();
            simple->twistAngle = FloatAttr(element, "twistAngle", 0.0f);
            simple->twistAngleParameter = Text(element, "twistAngleParameter");
            simple->coordinate = IntAttr(element, "coordinate", 0);
            simple->isAdditive = BoolAttr(element, "isAdditive", true);
            simple->twistAxis = VectorAttr(element, "twistAxis", Vector3(1.0f, 0.0f, 0.0f));
            simple->smoothDuration = FloatAttr(element, "smoothDuration", -1.0f);
            info = std::move(simple);
        } else {
            // ParseKind comes here for the three twist operations only, so this branch has just
            // the direction and the position variant to tell apart. They share their fields and
            // differ in the base bone.
            std::unique_ptr<FaceToWorldTwistNodeInfo> face;
            if (operation == "TwistToDir") {
                auto dir = std::make_unique<FaceToWorldDirTwistNodeInfo>();
                dir->baseBone = Text(element, "baseBone");
                face = std::move(dir);
            } else {
                face = std::make_unique<FaceToWorldPosTwistNodeInfo>();
            }
            face->pointingBone = Text(element, "pointingBone");
            face->direction = VectorAttr(element, "direction", Vector3(0.0f, 0.0f, 0.0f));
            face->axis = VectorAttr(element, "axis", Vector3(0.0f, 0.0f, 0.0f));
            face->maxAngle = FloatAttr(element, "maxAngle", 0.0f);
            face->minAngle = FloatAttr(element, "minAngle", 0.0f);
            info = std::move(face);
        }
        // The values common to the variants are read once, after the concrete type was chosen,
        // through the base pointer.
        ReadCommon(*info, element);
        info->startBone = Text(element, "startBone");
        info->endBone = Text(element, "endBone");
        info->setAngleMethod = IntAttr(element, "setAngleMethod", -1);
        info->halfLife = FloatAttr(element, "halfLife", 0.0f);
        // A twist takes a single input from its Node child; without one, or when it cannot be
        // read, input stays null.
        if (XmlView input{element.GetNode("Node")}) {
            info->input = ParseNode(*input);
        }
        return info;
    }

    // Held by reference, so the source has to outlive the read.
    ITreeDocumentSource& source;
    // The document being read at the moment; ParseNode swaps it while it follows a reference.
    std::string documentPath;
    // Used as a stack: a path is pushed before its document is read and popped after its tree is
    // parsed.
    std::vector<std::string> openDocuments;
    std::set<std::string> joined;
    std::set<const utils::IXmlDoc*> expanding;
    std::set<const utils::IXmlDoc*> expandingMachines;
    // Owns the views behind the raw pointers in trees and machines. Nothing is removed during the
    // read, so a pointer stays valid even after its id was registered again.
    std::vector<XmlView> held;
    std::map<std::string, utils::IXmlDoc*> trees;
    std::map<std::string, utils::IXmlDoc*> machines;
    std::vector<ParameterDeclaration> parameters;
    size_t depth = 0;
    size_t nodeCount = 0;
    size_t entries = 0;
    size_t textBytes = 0;
    bool limitLogged = false;
};

}  // namespace

// Replaces the last part of the document's path: "anim/hero/top.xml" with "walk.xml" gives
// "anim/hero/walk.xml". Without a folder, or with the only slash at the start, the reference is
// used as it stands. The parts are joined as text and ".." is not folded.
std::string ResolveTreeReference(const std::string& documentPath, const std::string& href) {
    const size_t slash = documentPath.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return href;
    }
    return documentPath.substr(0, slash) + "/" + href;
}

std::unique_ptr<AnimationTreeInfo> ReadTreeInfo(const std::string& path, ITreeDocumentSource& source) {
    // A new reader for each call, so tables, limits and open documents start empty and nothing
    // carries over between reads.
    return TreeReader(path, source).Read();
}

}  // namespace zubo::world
