/*
 * Keeps attachments in one ordered map keyed by slot index and name together, so one name can
 * stand under several slots. Lookups lend raw pointers, which the map's entries keep alive.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/mirel2d/spine/attachment.h"

namespace spine {

// Attachments by slot index and name. Owns them.
class Skin {
public:
    explicit Skin(std::string name) : name(std::move(name)) {}

    const std::string& getName() const { return name; }
    void addAttachment(int slot, const std::string& attachmentName, std::unique_ptr<Attachment> attachment) {
        // A second attachment under the same key replaces and destroys the first, so pointers lent
        // for it dangle.
        attachments[{slot, attachmentName}] = std::move(attachment);
    }
    Attachment* getAttachment(int slot, const std::string& attachmentName) const {
        const auto found = attachments.find({slot, attachmentName});
        return found == attachments.end() ? nullptr : found->second.get();
    }
    const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>>& getAttachments() const {
        return attachments;
    }

private:
    std::string name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> attachments;
};

}  // namespace spine
