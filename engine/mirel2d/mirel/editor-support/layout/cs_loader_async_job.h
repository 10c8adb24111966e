#pragma once

#include <map>
#include <string>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"

namespace mirelstudio::csb {
struct NodeTree;
}

namespace mirel2d {

// A layout loaded in the background: execute reads the file and every layout nested in it into
// the job's own map on a worker (walking only verified bytes); finish, on the main thread, hands
// the bytes to the loader's cache, builds the tree and timeline and calls back.
class CSLoaderAsyncJob : public hal::AsyncJob {
public:
    // resRoot is where relative names are read from; absolute ones are read where they point.
    CSLoaderAsyncJob(std::string filename, bool loadTimeline, CSLoader::AsyncCallback callback, std::string resRoot);

    void execute() override;
    void finish() override;

    // The bytes read so far, keyed by the path they were read from.
    const std::map<std::string, Data>& getDataCache() const { return dataCache; }

private:
    void preloadCsbData(const std::string& name, int depth);
    void preloadNestedFiles(const mirelstudio::csb::NodeTree* entry, int depth);
    // Where a name is read from: an absolute one as it stands, else below the root.
    std::string pathOf(const std::string& name) const;

    std::string filename;
    bool loadTimeline;
    CSLoader::AsyncCallback callback;
    std::map<std::string, Data> dataCache;
    std::string resRoot;
};

}  // namespace mirel2d
