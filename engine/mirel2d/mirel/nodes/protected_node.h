#pragma once

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

// A node with a second child list for its own parts: the ordinary child queries and removals
// never see them, while life cycle, colour and opacity reach them like ordinary children.
class ProtectedNode : public Node {
public:
    static ProtectedNode* create();

    ~ProtectedNode() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

    virtual void addProtectedChild(Node* child, int32_t localZOrder, int32_t tag);
    virtual void addProtectedChild(Node* child, int32_t localZOrder);
    virtual void addProtectedChild(Node* child);
    virtual Node* getProtectedChildByTag(int32_t tag) const;
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int32_t tag, bool cleanup = true);
    virtual void removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int32_t localZOrder);
    virtual void sortAllProtectedChildren();
    const Vector<Node*>& getProtectedChildren() const { return protectedChildren; }

protected:
    ProtectedNode();
    const Vector<Node*>* sortedProtectedChildren() override {
        sortAllProtectedChildren();
        return &protectedChildren;
    }

private:
    // Each of the protected children, walked over a retained copy.
    template <class Step>
    void forEachProtected(Step step) {
        Vector<Node*> walking = protectedChildren;
        for (Node* child : walking) {
            step(child);
        }
    }

    Vector<Node*> protectedChildren;
    bool reorderProtectedChildDirty = false;
};

}  // namespace mirel2d
