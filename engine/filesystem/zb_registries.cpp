/*
 * Keeps two process-wide tables, one of openers and one of loader creators, each looked up by tag
 * under its own lock. Openers() and Creators() build their table on the first call and put the
 * built-in items in through the same Add that the Register functions use. Because registering
 * calls them first, the built-in tags are taken before an outside item can claim them.
 */
#include "engine/filesystem/zb_registries.h"

#include <map>
#include <mutex>

#include "engine/filesystem/zb_discrete_file_loader.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_indexed_discrete_file_loader.h"
#include "engine/filesystem/zb_package_loaders.h"
#include "engine/filesystem/zb_real_file_opener_os.h"

namespace zubo::filesystem {
namespace {

// Maps tags to shared items. T needs a GetTag() whose result converts to std::string; it is asked
// once, on Add, and the item stays under that tag.
template <typename T>
struct Registry {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<T>> byTag;

    // takenMessage is a format with one %s for the tag, while nullMessage is printed as plain
    // text.
    bool Add(std::shared_ptr<T> item, const char* nullMessage, const char* takenMessage) {
        if (!item) {
            FsError("%s", nullMessage);
            return false;
        }
        // Copied before the item is moved into the map, because the message below still needs it.
        const std::string tag = item->GetTag();
        std::lock_guard<std::mutex> guard(lock);
        // emplace does not replace, so the first item registered under a tag stays and a later one
        // is refused.
        if (!byTag.emplace(tag, std::move(item)).second) {
            FsError(takenMessage, tag.c_str());
            return false;
        }
        return true;
    }

    std::shared_ptr<T> Find(const std::string& tag) {
        std::lock_guard<std::mutex> guard(lock);
        const auto found = byTag.find(tag);
        return found == byTag.end() ? nullptr : found->second;
    }
};

constexpr const char* kOpenerTaken = "ZBRealFileOpener with tag %s has already been registered!";
constexpr const char* kCreatorTaken = "ZBFileLoaderCreator with tag %s has already been registered!";

Registry<ZBRealFileOpener>& Openers() {
    // A local static is initialized once even when several threads arrive together. The table is
    // allocated and not deleted, so it can still be used while other static objects are being
    // destroyed at exit.
    static Registry<ZBRealFileOpener>* registry = [] {
        auto* made = new Registry<ZBRealFileOpener>();
        const std::shared_ptr<ZBRealFileOpener> openers[] = {std::make_shared<ZBRealFileOpenerCFile>(),
                                                             std::make_shared<ZBRealFileOpenerMMap>(),
                                                             std::make_shared<ZBRealFileOpenerSys>()};
        for (const auto& opener : openers) {
            made->Add(opener, "Cannot register null opener!", kOpenerTaken);
        }
        return made;
    }();
    return *registry;
}

Registry<ZBFileLoaderCreator>& Creators() {
    static Registry<ZBFileLoaderCreator>* registry = [] {
        auto* made = new Registry<ZBFileLoaderCreator>();
        const std::shared_ptr<ZBFileLoaderCreator> creators[] = {
            ZBDiscreteFileLoaderCreator::Instance(), ZBIndexedDiscreteFileLoaderCreator::Instance(),
            ZBZpkLoaderCreator::Instance(),          ZBQvtLoaderCreator::Instance(),
            ZBZipLoaderCreator::Instance(),          ZBPpkLoaderCreator::Instance()};
        for (const auto& creator : creators) {
            made->Add(creator, "Cannot register null creator!", kCreatorTaken);
        }
        return made;
    }();
    return *registry;
}

}  // namespace

bool RegisterOpener(std::shared_ptr<ZBRealFileOpener> opener) {
    return Openers().Add(std::move(opener), "Cannot register null opener!", kOpenerTaken);
}

bool RegisterLoaderCreator(std::shared_ptr<ZBFileLoaderCreator> creator) {
    return Creators().Add(std::move(creator), "Cannot register null creator!", kCreatorTaken);
}

std::shared_ptr<ZBRealFileOpener> FindOpener(const std::string& tag) {
    if (tag == "os") {
        // Files opened through this object carry the tag "cfile", since that is what its GetTag
        // returns.
        return std::make_shared<ZBRealFileOpenerCFile>();
    }
    return Openers().Find(tag);
}

std::shared_ptr<ZBFileLoaderCreator> FindLoaderCreator(const std::string& tag) { return Creators().Find(tag); }

}  // namespace zubo::filesystem
