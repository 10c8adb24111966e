#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/world/anim/anim_tree_info.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// Where the reader gets its documents from; the source keeps them (and may cache them).
class ITreeDocumentSource {
public:
    // The document's root element, held by the source; null when it cannot be read or parsed.
    virtual utils::IXmlDoc* GetDocument(const std::string& path) = 0;

protected:
    ~ITreeDocumentSource() = default;
};

// Bounds that keep a small document from costing far more than its size.
struct TreeReadLimits {
    // Numbered attributes ("parameterN", "subtreeWeightN", "eventBindingN") read per node.
    static constexpr int kMaxNumberedAttributes = 255;
    // Documents open at once through "href" references.
    static constexpr size_t kMaxReferenceDepth = 16;
    // Node elements nested inside one another, across references and ids.
    static constexpr size_t kMaxNodeDepth = 128;
    // Node descriptions of one tree, so shared ids cannot multiply it.
    static constexpr size_t kMaxNodes = 65536;
    // States, transitions, conditions, numbered attributes, parameter positions, references and
    // registered ids of one tree: a shared machine or document is copied or joined again each
    // time it is used.
    static constexpr size_t kMaxEntries = 65536;
    // Attribute text read for one tree, so a long value used many times cannot multiply it.
    static constexpr size_t kMaxTextBytes = size_t{16} << 20;
};

// Reads the document at path and the documents it refers to into a description; null (logged)
// when the document cannot be read or has no top node.
std::unique_ptr<AnimationTreeInfo> ReadTreeInfo(const std::string& path, ITreeDocumentSource& source);

// The path of a reference made in the document at documentPath: beside that document when its
// path has a '/' after the first character, else the reference as written.
std::string ResolveTreeReference(const std::string& documentPath, const std::string& href);

}  // namespace zubo::world
