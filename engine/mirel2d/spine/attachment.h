#pragma once

#include <memory>
#include <string>

namespace spine {

// The kinds of attachment, numbered as the skeleton nodes test them.
enum class AttachmentType : int {
    kRegion = 0,
    kBoundingBox = 1,
    kMesh = 2,
    kLinkedMesh = 3,
    kPath = 4,
    kPoint = 5,
    kClipping = 6
};

// What a drawing layer hangs on an attachment (its texture and prepared vertices); the attachment
// owns it.
class RendererObject {
public:
    virtual ~RendererObject() = default;
};

// Something a slot shows: a picture, a mesh, a clipping polygon or a bounding box. Owned by its skin.
class Attachment {
public:
    Attachment(AttachmentType type, std::string name) : type(type), name(std::move(name)) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentType getType() const { return type; }
    const std::string& getName() const { return name; }
    RendererObject* getRendererObject() const { return rendererObject.get(); }
    void setRendererObject(std::unique_ptr<RendererObject> object) { rendererObject = std::move(object); }

private:
    AttachmentType type;
    std::string name;
    std::unique_ptr<RendererObject> rendererObject;
};

}  // namespace spine
