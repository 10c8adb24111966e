// `ccui.Helper`: the toolkit's widget helpers, and two name searches of the scripts' own.
#include <Python.h>

#include <cstdint>
#include <deque>
#include <string>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Node;
using mirel2d::ui::Helper;

// Depth first, but a node's direct child of the name wins over any deeper match.
Node* SeekByNameDirectChildFirst(Node* root, const std::string& name) {
    // Ends the search on an empty root, and also covers a null child handed down by the loop
    // below.
    if (root == nullptr) {
        return nullptr;
    }
    if (root->getName() == name) {
        return root;
    }
    // With children A and B, where A holds a node "ok" and B is itself named "ok", a plain
    // depth-first walk would return the one under A; this step returns B.
    if (Node* child = root->getChildByName(name)) {
        return child;
    }
    // The preference for direct children holds per subtree, not for the whole tree: a match three
    // levels down under the first child still wins over one two levels down under the second.
    for (Node* child : root->getChildren()) {
        if (Node* found = SeekByNameDirectChildFirst(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Breadth first: the shallowest match, the first in child order at its depth.
Node* SeekByNameBreadthFirst(Node* root, const std::string& name) {
    // One return serves both cases, since a null root is also the answer "not found". The null
    // test must stay first, as getName needs a node.
    if (root == nullptr || root->getName() == name) {
        return root;
    }
    // Starts with the root's children because the root's own name has just been tested. The queue
    // holds plain pointers and owns no node.
    std::deque<Node*> queue(root->getChildren().begin(), root->getChildren().end());
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        // A null entry is dropped before its name or children are read.
        if (node == nullptr) {
            continue;
        }
        if (node->getName() == name) {
            return node;
        }
        // Appending at the back finishes one depth before the next begins. With root > A > X > ok
        // and root > B > ok, the queue runs [A, B], [B, X], [X, B's ok], [B's ok, X's ok], so the
        // one under B is returned.
        queue.insert(queue.end(), node->getChildren().begin(), node->getChildren().end());
    }
    return nullptr;
}

// The scripts count in 32-bit unsigned ints.
std::string SubString(const std::string& text, uint32_t start, uint32_t length) {
    // Both counts widen to the string's size type; the row's declaration still shows the engine's
    // own types.
    return Helper::getSubStringOfUTF8String(text, start, length);
}

// The helpers are called on the type, without an instance, hence the fixed "_static" ending and
// the true flag.
#define H(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_Helper_" #NAME "_static", FN>, true, kDeclared < DECL> }

// Three name searches share one signature but may return different nodes when a name occurs twice:
// seekNodeByName is the engine's own, the Ex and BFS forms are the two functions above.
const Row kHelperRows[] = {
    H(changeLayoutSystemActiveState, &Helper::changeLayoutSystemActiveState,
      "static void changeLayoutSystemActiveState(bool bActive);"),
    H(doAdjustNode, &Helper::doAdjustNode, "static void doAdjustNode(Node* node);"),
    H(doLayout, &Helper::doLayout, "static void doLayout(Node* rootNode);"),
    H(getSubStringOfUTF8String, &SubString,
      "static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start, "
      "std::string::size_type length);"),
    H(restrictCapInsetRect, &Helper::restrictCapInsetRect,
      "static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);"),
    H(seekActionWidgetByActionTag, &Helper::seekActionWidgetByActionTag,
      "static Widget* seekActionWidgetByActionTag(Widget* root, int tag);"),
    H(seekNodeByName, &Helper::seekNodeByName, "static Node* seekNodeByName(Node* root, const std::string& name);"),
    H(seekNodeByNameEx, &SeekByNameDirectChildFirst,
      "static Node* seekNodeByNameEx(Node* root, const std::string& name);"),
    H(seekNodeByNameUsingBFS, &SeekByNameBreadthFirst,
      "static Node* seekNodeByNameUsingBFS(Node* root, const std::string& name);"),
    H(seekNodeByTag, &Helper::seekNodeByTag, "static Node* seekNodeByTag(Node* root, int tag);"),
    H(seekWidgetByName, &Helper::seekWidgetByName,
      "static Widget* seekWidgetByName(Widget* root, const std::string& name);"),
    H(seekWidgetByTag, &Helper::seekWidgetByTag, "static Widget* seekWidgetByTag(Widget* root, int tag);"),
};

#undef H

// Helper is a kPlain type with no base in kCcuiTypes, so these rows are what it offers.
const CcTypeMethods kHelpers[] = {
    {"Helper", kHelperRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> HelperMethods() { return kHelpers; }

}  // namespace zubo::pymirel
