#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

// A node whose content size follows another node's (node kind 6): once told the followed size has
// changed, its next visit takes that size. It retains the node it follows.
class SizeFollowerNode : public Node {
public:
    static constexpr uint8_t kNodeKind = 6;

    static SizeFollowerNode* create(Node* followed);
    ~SizeFollowerNode() override;
    SizeFollowerNode(const SizeFollowerNode&) = delete;
    SizeFollowerNode& operator=(const SizeFollowerNode&) = delete;

    void setFollowed(Node* node);
    Node* getFollowed() const { return followed; }
    void setSizeDirty() { sizeDirty = true; }
    bool isSizeDirty() const { return sizeDirty; }
    void visitHelper_preVisit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    SizeFollowerNode();

private:
    Node* followed = nullptr;
    bool sizeDirty = false;
};

}  // namespace mirel2d
