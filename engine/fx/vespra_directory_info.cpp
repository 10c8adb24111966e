/*
 * Answers queries about one folder of a zip archive. Count and Select filter the folder's own
 * entry list, while ListWithPrefix searches the names of the whole archive.
 */
#include "engine/fx/vespra_directory_info.h"

#include "engine/fx/vespra_zip_archive.h"

namespace Vespra {

size_t DirectoryInfoImpl::Count(const Predicate& predicate) const {
    if (!predicate) {
        return entries.size();
    }
    size_t count = 0;
    for (const std::string& entry : entries) {
        count += predicate(entry) ? 1 : 0;
    }
    return count;
}

std::vector<std::string> DirectoryInfoImpl::Select(const Predicate& predicate) const {
    std::vector<std::string> selected;
    for (const std::string& entry : entries) {
        if (!predicate || predicate(entry)) {
            selected.push_back(entry);
        }
    }
    return selected;
}

std::vector<std::string> DirectoryInfoImpl::ListWithPrefix() const {
    const std::string prefix = name + "/";
    std::vector<std::string> listed;
    // The lock keeps the archive alive while its names are walked.
    const std::shared_ptr<const ZipArchive> owner = archive.lock();
    if (owner == nullptr) {
        return listed;
    }
    for (const std::string& entry : owner->EntryNames()) {
        // For folder fx, the entry fx/a/b.bin is listed as a/b.bin. The strict size test leaves
        // out an entry that is just fx/.
        if (entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0) {
            listed.push_back(entry.substr(prefix.size()));
        }
    }
    return listed;
}

}  // namespace Vespra
